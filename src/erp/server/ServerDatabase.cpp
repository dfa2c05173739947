// Creation of the stand-in on a server; see ServerDatabase.h.
#include "erp/server/ServerDatabase.h"

#include "db/Driver.h"
#include "erp/server/PgConnection.h"
#include "erp/server/ServerSchemaSql.h"
#include "erp/server/ServerWriter.h"

#include "db/Error.h"


namespace erp::server {

void createDatabase(const QString& uri, const std::function<void(RowWriter&)>& fill, const QString& password) {
    Connection connection(uri, password);
    Transaction transaction(connection);
    QStringList quoted;
    for (const QString& schema : serverSchemaNames()) quoted << connection.literal(schema);
    const Result existing = connection.query(QStringLiteral(
        "SELECT string_agg(nspname, ', ' ORDER BY nspname) FROM pg_namespace WHERE nspname IN (%1)")
        .arg(quoted.join(QStringLiteral(", "))));
    if (!existing.isNull(0, 0))
        throw db::Error(QStringLiteral("The database %1 already holds the ERP schemas (%2); they are created only on "
                                       "an empty database.").arg(db::shownLocation(uri), existing.text(0, 0)));
    connection.exec(serverSchemaSql());
    ServerWriter writer(connection);
    if (fill) fill(writer);
    writer.commit();
    transaction.commit();
}

} // namespace erp::server
