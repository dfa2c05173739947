// The SQL that creates the stand-in's schemas on a PostgreSQL server: the same tables,
// views, indexes and seed rows as the embedded database's schema files (ErpSchemaSql.h),
// in the server's types (DATE timestamp(0), NUMBER numeric, VARCHAR2 varchar, BLOB
// bytea), with unquoted, hence lower-case, names; the session tables; and the package
// routines as PL/pgSQL functions.
#pragma once

#include <QString>
#include <QStringList>

namespace erp::server {

// Schemas the creation makes: velso, velso_fis, velso_mat, velso_ven, and the one that
// holds pgcrypto for the role passwords.
const QStringList& serverSchemaNames();

// Every statement, separated by ';', to run once on an empty database.
QString serverSchemaSql();

// The server function of a dotted routine name: "A.B.C" is a.b__c, "A.B" is a.b.
QString serverFunctionName(const QString& routine);

} // namespace erp::server
