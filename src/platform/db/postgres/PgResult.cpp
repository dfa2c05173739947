// One-shot statements of the back end: see PgResult.h.
#include "db/postgres/PgResult.h"

#include "db/postgres/PgErrors.h"

#include <vector>

namespace db::postgres {

Result run(PGconn* conn, const QString& sql, const QStringList& params, const QString& statement) {
    std::vector<QByteArray> bytes;
    std::vector<const char*> values;
    for (const QString& p : params) bytes.push_back(p.toUtf8());
    for (const QByteArray& b : bytes) values.push_back(b.constData());
    Result r(PQexecParams(conn, sql.toUtf8().constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    if (!r) throw connectionError(conn, statement);
    const ExecStatusType s = PQresultStatus(r.get());
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        if (PQstatus(conn) == CONNECTION_BAD) throw connectionError(conn, statement);
        throw resultError(r.get(), statement);
    }
    return r;
}

} // namespace db::postgres
