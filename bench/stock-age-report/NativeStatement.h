// A hand-written equivalent of the stock age statement in plain SQLite SQL (no Oracle
// dialect, no translation): the floor that the embedded engine sets for the statement.
// Same rows and columns as the statement for the given filters and bands.
#pragma once

#include "reports/Q_Relatorio.h"

#include <QString>

struct sqlite3;

namespace bench {

QString nativeStockAgeSql();
// Runs it to the last row on `db` for the filters, with `today` as the day count of the
// server's date; returns the number of rows.
int runNativeStockAge(sqlite3* db, const reports::FiltrosIdadeEstoque& filtros, double today);

} // namespace bench
