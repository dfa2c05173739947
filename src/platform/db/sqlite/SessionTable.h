// Tables whose rows belong to the session that wrote them, as the ERP's global temporary
// tables: every session sees, changes and clears only its own rows, and they end with it.
//
// A schema file declares such a table as a virtual table of this module
// (sessionTableStatement). Its name stays where the statements look for it
// (VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO), so every statement, the dialect's and the
// native ones of the package bodies, reaches it unchanged; each connection keeps the rows
// in a table of its own temporary schema, which SQLite drops with the connection, also
// when the process dies. They take part in the connection's transactions.
#pragma once

#include <QString>

struct sqlite3;

namespace db::sqlite {

// The statement that declares `table` (run on its schema file, name unqualified) as a
// session table with `columns`, column definitions separated by commas.
QString sessionTableStatement(const QString& table, const QString& columns);

// Makes session tables usable on `db` (every connection that reads their schema file
// needs it). Throws db::Error.
void registerSessionTables(sqlite3* db);

} // namespace db::sqlite
