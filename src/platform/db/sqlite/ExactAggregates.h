// SUM and AVG with the meaning of the ERP's database over NUMBER values: exact decimal
// results (ExactDecimal.h), the same whatever the order of the rows, so a multi-threaded
// sort or another plan gives the same digits byte for byte.
//
// Registered on each connection under the names sum and avg, they take the place of
// SQLite's own, for aggregates and window functions alike, and statements keep their text.
//   - NULLs are skipped; no value (or only NULLs) gives NULL.
//   - All values integers: the sum is an integer (a double when beyond 64 bits).
//   - Text is read as a number; text that is not one raises ORA-01722.
//   - AVG is the exact sum divided by the count, rounded to 38 significant digits, then
//     given as the nearest double.
//   - Beyond NUMBER's range: ORA-01426.
// ORA_SUM_DIGITS and ORA_AVG_DIGITS are the same for a value that arithmetic, MOD or a
// conversion to text reads on: one of more than 15 digits comes as its exact text. So do
// ORA_MAX_DIGITS and ORA_MIN_DIGITS, MAX and MIN of such values compared exactly.
#pragma once

struct sqlite3;

namespace db::sqlite {

void registerExactAggregates(sqlite3* db);

} // namespace db::sqlite
