// A result of the server that frees itself, and the one-shot statements the back end
// runs for itself (catalogue reads, session commands). Failures throw db::Error.
#pragma once

#include <QString>
#include <QStringList>
#include <libpq-fe.h>
#include <memory>

namespace db::postgres {

struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultFree>;

// Runs `sql` with text parameters; a result that is neither rows nor done throws.
Result run(PGconn* conn, const QString& sql, const QStringList& params = {}, const QString& statement = {});

} // namespace db::postgres
