// libpq helpers; see PgConnection.h.
#include "erp/server/PgConnection.h"

#include "db/Error.h"

#include <libpq-fe.h>

#include <QRegularExpression>

namespace erp::server {
namespace {

// The server's primary message with its detail; libpq's own text for client failures.
QString errorText(PGconn* conn, const PGresult* result) {
    if (result) {
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        if (primary) {
            QString text = QString::fromUtf8(primary);
            if (const char* detail = PQresultErrorField(result, PG_DIAG_MESSAGE_DETAIL))
                text += QStringLiteral(" (") + QString::fromUtf8(detail) + QLatin1Char(')');
            return text;
        }
        const QString resultText = QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
        if (!resultText.isEmpty()) return resultText;
    }
    return QString::fromUtf8(PQerrorMessage(conn)).trimmed();
}

bool succeeded(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK || status == PGRES_COPY_IN;
}

} // namespace

Result::Result(PGresult* result) : m_result(result) {}
Result::~Result() { PQclear(m_result); }
Result::Result(Result&& other) noexcept : m_result(other.m_result) { other.m_result = nullptr; }
int Result::rows() const { return PQntuples(m_result); }
int Result::columns() const { return PQnfields(m_result); }
bool Result::isNull(int row, int column) const { return PQgetisnull(m_result, row, column) != 0; }
QString Result::text(int row, int column) const { return QString::fromUtf8(PQgetvalue(m_result, row, column)); }
qint64 Result::integer(int row, int column) const { return QByteArray(PQgetvalue(m_result, row, column)).toLongLong(); }

Connection::Connection(const QString& uri, const QString& password) {
    const QByteArray target = uri.toUtf8();
    const QByteArray secret = password.toUtf8();
    const char* keywords[] = {"dbname", "client_encoding", "application_name", password.isEmpty() ? nullptr : "password",
                              nullptr};
    const char* values[] = {target.constData(), "UTF8", "velso-erp", secret.constData(), nullptr};
    m_conn = PQconnectdbParams(keywords, values, /*expand_dbname=*/1);
    if (!m_conn) throw db::Error(QStringLiteral("Cannot connect to the database server: out of memory."));
    if (PQstatus(m_conn) != CONNECTION_OK) {
        const QString text = QString::fromUtf8(PQerrorMessage(m_conn)).trimmed();
        PQfinish(m_conn);
        m_conn = nullptr;
        throw db::Error(QStringLiteral("Cannot connect to the database server: %1").arg(text));
    }
    // Notices (such as "does not exist, skipping") are not for the user.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
}

Connection::~Connection() { PQfinish(m_conn); }

// An "ORA-nnnnn: ..." text raised by the stand-in's functions keeps its number.
void Connection::fail(const QString& what, const QString& statement) {
    static const QRegularExpression oraCode(QStringLiteral("^ORA-(\\d{5})"));
    const QRegularExpressionMatch match = oraCode.match(what);
    throw db::Error(what, match.hasMatch() ? match.captured(1).toInt() : 0, statement);
}

void Connection::exec(const QString& sql) {
    Result result(PQexec(m_conn, sql.toUtf8().constData()));
    if (!succeeded(result.get())) fail(errorText(m_conn, result.get()), sql);
}

Result Connection::query(const QString& sql, const std::vector<Value>& params) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Value& value : params) values.push_back(value ? value->constData() : nullptr);
    Result result(PQexecParams(m_conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr,
                               nullptr, 0));
    if (!succeeded(result.get())) fail(errorText(m_conn, result.get()), sql);
    return result;
}

void Connection::copyStart(const QString& copyStatement) {
    Result result(PQexec(m_conn, copyStatement.toUtf8().constData()));
    if (PQresultStatus(result.get()) != PGRES_COPY_IN) fail(errorText(m_conn, result.get()), copyStatement);
}

void Connection::copySend(const QByteArray& data) {
    if (PQputCopyData(m_conn, data.constData(), int(data.size())) != 1) fail(errorText(m_conn, nullptr));
}

void Connection::copyEnd() {
    if (PQputCopyEnd(m_conn, nullptr) != 1) fail(errorText(m_conn, nullptr));
    // The COPY's outcome, then the end of the command.
    QString failure;
    while (PGresult* raw = PQgetResult(m_conn)) {
        Result result(raw);
        if (failure.isEmpty() && !succeeded(raw)) failure = errorText(m_conn, raw);
    }
    if (!failure.isEmpty()) fail(failure);
}

QString Connection::identifier(const QString& name) {
    const QByteArray utf8 = name.toUtf8();
    char* quoted = PQescapeIdentifier(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!quoted) fail(errorText(m_conn, nullptr));
    const QString text = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return text;
}

QString Connection::literal(const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    char* quoted = PQescapeLiteral(m_conn, utf8.constData(), size_t(utf8.size()));
    if (!quoted) fail(errorText(m_conn, nullptr));
    const QString text = QString::fromUtf8(quoted);
    PQfreemem(quoted);
    return text;
}

QString Connection::passwordVerifier(const QString& role, const QString& password) {
    char* verifier = PQencryptPasswordConn(m_conn, password.toUtf8().constData(), role.toUtf8().constData(),
                                           "scram-sha-256");
    if (!verifier) fail(QStringLiteral("Cannot encrypt a password: %1").arg(errorText(m_conn, nullptr)));
    const QString text = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return text;
}

Transaction::Transaction(Connection& connection) : m_connection(connection) {
    m_connection.exec(QStringLiteral("BEGIN"));
}

Transaction::~Transaction() {
    if (!m_open) return;
    try {
        m_connection.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {             // the connection is lost: the server rolls back itself
    }
}

void Transaction::commit() {
    m_connection.exec(QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace erp::server
