// Hand-written equivalents of the stock age statement in plain SQLite SQL (no Oracle
// dialect, no translation, no functions of ours), with the same rows and numbers as the
// statement for the same filters and bands (the benchmark checks it):
//   SameShape  the statement itself written for SQLite: the same levels, joins and
//              grouping keys in the same order, SQLite's own expressions in place of the
//              dialect's functions. The floor that the engine sets for this statement:
//              what is left above it is the cost of the dialect and the data layer.
//   Rewritten  what SQLite can do with a different statement: the boxes grouped by
//              whole-number keys first (line, product, age), the bands and texts put on
//              the few thousand groups afterwards. The gap to it is the cost of the
//              statement's own shape (its sort keys), which the engine keeps as written.
#pragma once

#include "StockAgeTotals.h"

#include "reports/Q_Relatorio.h"

#include <QString>
#include <vector>

struct sqlite3;

namespace bench {

enum class NativeForm { SameShape, Rewritten };

QString nativeStockAgeSql(NativeForm form);
// Runs it to the last row on `db` for the filters, with `today` as the day count of the
// server's date, reading every column as a client would; returns the rows' numbers.
std::vector<ProductTotals> runNativeStockAge(sqlite3* db, NativeForm form, const reports::FiltrosIdadeEstoque& filtros,
                                             double today);

} // namespace bench
