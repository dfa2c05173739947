// The PostgreSQL back end's driver. Its databases name the server in "SERVER NAME" as a
// connection URI (postgresql://user@host:port/dbname) or key=value string; "USER NAME"
// and "PASSWORD", when given, override the login; otherwise libpq's own sources apply
// (PGPASSWORD, ~/.pgpass, a service file).
#pragma once

#include "db/Driver.h"

#include <libpq-fe.h>

namespace db::postgres {

class PgDriver : public Driver {
public:
    std::unique_ptr<Connection> connect(const ParamLookup& params) override;
};

// The server session of a connection of this back end, or null.
PGconn* nativeHandle(Connection& connection);

} // namespace db::postgres
