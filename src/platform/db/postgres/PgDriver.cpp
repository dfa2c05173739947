// The PostgreSQL driver: see PgDriver.h.
#include "db/postgres/PgDriver.h"

#include "db/postgres/PgConnection.h"

namespace db::postgres {

std::unique_ptr<Connection> PgDriver::connect(const ParamLookup& params) {
    const QString user = params(QStringLiteral("USER NAME")).trimmed();
    return PgConnection::open(params(QStringLiteral("SERVER NAME")), user, user.isEmpty() ? QString() : params(QStringLiteral("PASSWORD")));
}

PGconn* nativeHandle(Connection& connection) {
    auto* c = dynamic_cast<PgConnection*>(&connection);
    return c ? c->handle() : nullptr;
}

namespace {

const bool registered = [] {
    registerBackEnd({{QStringLiteral("POSTGRESQL"), QStringLiteral("POSTGRES")},
                     [] { return std::unique_ptr<Driver>(new PgDriver); },
                     [](Owner) {}});
    return true;
}();

} // namespace

} // namespace db::postgres
