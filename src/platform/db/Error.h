// The one error type of the data access layer. Drivers turn every native failure into it,
// and it keeps each thing that was said as a field of its own:
//   message, nativeCode        the database's text in the Oracle style, and its number, that
//                              the error window translates: "ORA-00942: table or view does
//                              not exist", 942 (0 when the text has no number);
//   driverCode, driverMessage  what the driver itself said, untranslated: for SQLite the
//                              extended result code and sqlite3_errmsg (0 and empty for an
//                              error that did not come from the driver);
//   statement                  the statement that failed, when there is one;
//   category                   what kind of failure it is, for callers that act on it
//                              (a busy resource is tried again, say) whatever the number.
// It never carries a password: texts and statements pass through db::maskSecrets first.
#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// Connection: the session could not be made or was lost; Statement: the statement is
// wrong (syntax, names, types, binds); Constraint: the data would break a rule; Busy:
// another session holds what is needed; Denied: the user may not do it, or the database
// is read-only; Other: anything else (an error raised by a routine, say).
enum class ErrorCategory { Connection, Statement, Constraint, Busy, Denied, Other };

// The category of an Oracle error number.
ErrorCategory categoryOf(int oracleCode);

class Error : public std::runtime_error {
public:
    Error(const QString& message, int nativeCode = 0, const QString& statement = {}, int driverCode = 0,
          const QString& driverMessage = {})
        : std::runtime_error(message.toStdString()),
          m_message(message), m_nativeCode(nativeCode), m_statement(statement),
          m_driverCode(driverCode), m_driverMessage(driverMessage) {}

    const QString& message() const { return m_message; }
    int nativeCode() const { return m_nativeCode; }
    const QString& statement() const { return m_statement; }
    int driverCode() const { return m_driverCode; }
    ErrorCategory category() const { return categoryOf(m_nativeCode); }
    const QString& driverMessage() const { return m_driverMessage; }

private:
    QString m_message;
    int m_nativeCode;
    QString m_statement;
    int m_driverCode;
    QString m_driverMessage;
};

} // namespace db
