// The server's catalogue as the dialect's front end asks for it: the columns of a table
// or view with their Oracle types, read once per table and connection and forgotten
// after DDL; and the routines the database holds, as dotted Oracle names.
#pragma once

#include "db/dialect/Catalog.h"
#include "db/dialect/Routines.h"

#include <QHash>
#include <libpq-fe.h>

namespace db::postgres {

class PgCatalog : public dialect::Catalog {
public:
    explicit PgCatalog(PGconn* conn) : m_conn(conn) {}
    std::vector<dialect::Column> columns(const QStringList& table) const override;
    void forget() { m_tables.clear(); }

    // Declares every function of the database's own schemas: schema.package__routine
    // is SCHEMA.PACKAGE.ROUTINE, schema.routine SCHEMA.ROUTINE.
    void declareRoutines(dialect::RoutineSet& routines) const;

private:
    PGconn* m_conn;
    mutable QHash<QString, std::vector<dialect::Column>> m_tables;
};

// Oracle's type of a server type as format_type writes it.
dialect::Type oracleType(const QString& serverType);

} // namespace db::postgres
