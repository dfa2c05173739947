// The ERP database stand-in on a PostgreSQL server: its schemas (velso, velso_fis,
// velso_mat, velso_ven) with the same tables, views, indexes and seed rows as the
// embedded database folder, the package routines as server functions, the session
// tables, and the users and roles as the server's own roles.
#pragma once

#include <QString>

#include <functional>

namespace erp {
class RowWriter;
}

namespace erp::server {

// Creates every schema with its objects and seed rows on the empty database that `uri`
// names, then lets `fill` write its data (a ServerWriter on the same connection); all in
// one transaction, so a failure leaves the database as it was. The band table stays
// empty. Refuses, with db::Error, a database that already holds any of the schemas.
// `password` empty: libpq's usual sources (PGPASSWORD, the password file, ...).
void createDatabase(const QString& uri, const std::function<void(RowWriter&)>& fill = {},
                    const QString& password = {});

} // namespace erp::server
