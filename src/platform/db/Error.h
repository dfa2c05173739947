// The one error type of the data access layer: what the database said, its native
// code and the statement that failed. Drivers turn every native failure into it.
// It never carries a password: statements that hold one are masked before they get here.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

class Error : public std::runtime_error {
public:
    // message: the database's own text, e.g. "ORA-00942: table or view does not exist".
    // nativeCode: the number of that text (942), or 0 when there is none.
    Error(const QString& message, int nativeCode = 0, const QString& statement = {})
        : std::runtime_error(message.toStdString()),
          m_message(message), m_nativeCode(nativeCode), m_statement(statement) {}

    const QString& message() const { return m_message; }
    int nativeCode() const { return m_nativeCode; }
    const QString& statement() const { return m_statement; }

private:
    QString m_message;
    int m_nativeCode;
    QString m_statement;
};

} // namespace db
