// Turns a SQLite failure into db::Error with an Oracle-style text and native code, so
// that the database's message translation can work on it: "no such table" becomes
// "ORA-00942: table or view does not exist (no such table: X)". A function error that
// already reads "ORA-nnnnn: ..." keeps its text and code. Every error also keeps SQLite's
// extended result code and its message as the driver's own (db::Error::driverCode and
// driverMessage); constraint failures are told apart by those codes.
#pragma once

#include "db/Error.h"

#include <sqlite3.h>

namespace db::sqlite {

// `statement`: the Oracle text as the caller gave it, already masked; `sqliteSql`: the
// translated statement that failed, when there is one (it tells a DELETE from an INSERT).
Error oracleError(sqlite3* db, int rc, const QString& statement, const QString& sqliteSql = {});
Error oracleError(const QString& sqliteMessage, int rc, const QString& statement, const QString& sqliteSql = {});

// The number of an "ORA-nnnnn:" text at the start of `message`, or 0.
int oracleCode(const QString& message);

} // namespace db::sqlite
