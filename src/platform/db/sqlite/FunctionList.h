// Implementations of the dialect's SQL functions, grouped by file; Functions.cpp
// registers them (name, argument count, determinism) from one table.
#pragma once

#include <sqlite3.h>

namespace db::sqlite::fn {

using Impl = void (*)(sqlite3_context*, int, sqlite3_value**);

// NumericFunctions.cpp
void decode(sqlite3_context*, int, sqlite3_value**);
void decodeDigits(sqlite3_context*, int, sqlite3_value**);
void trunc(sqlite3_context*, int, sqlite3_value**);
void round(sqlite3_context*, int, sqlite3_value**);
void mod(sqlite3_context*, int, sqlite3_value**);
void greatest(sqlite3_context*, int, sqlite3_value**);
void least(sqlite3_context*, int, sqlite3_value**);
void greatestDigits(sqlite3_context*, int, sqlite3_value**);
void leastDigits(sqlite3_context*, int, sqlite3_value**);
void ceil(sqlite3_context*, int, sqlite3_value**);
void floor(sqlite3_context*, int, sqlite3_value**);
void ceilDigits(sqlite3_context*, int, sqlite3_value**);
void truncDigits(sqlite3_context*, int, sqlite3_value**);
void roundDigits(sqlite3_context*, int, sqlite3_value**);
void modDigits(sqlite3_context*, int, sqlite3_value**);
void floorDigits(sqlite3_context*, int, sqlite3_value**);
void toNumber(sqlite3_context*, int, sqlite3_value**);
void toNumberDigits(sqlite3_context*, int, sqlite3_value**);
void nvl2(sqlite3_context*, int, sqlite3_value**);
void nvl(sqlite3_context*, int, sqlite3_value**);
void numberAsText(sqlite3_context*, int, sqlite3_value**);
void numberKey(sqlite3_context*, int, sqlite3_value**);
int compareNumberKeys(void*, int, const void*, int, const void*);

// ArithmeticFunctions.cpp
void arithmetic(sqlite3_context*, int, sqlite3_value**);
void arithmeticDigits(sqlite3_context*, int, sqlite3_value**);

// TextFunctions.cpp
void upper(sqlite3_context*, int, sqlite3_value**);
void lower(sqlite3_context*, int, sqlite3_value**);
void substr(sqlite3_context*, int, sqlite3_value**);
void instr(sqlite3_context*, int, sqlite3_value**);
void length(sqlite3_context*, int, sqlite3_value**);
void replace(sqlite3_context*, int, sqlite3_value**);
void lpad(sqlite3_context*, int, sqlite3_value**);
void rpad(sqlite3_context*, int, sqlite3_value**);
void concat(sqlite3_context*, int, sqlite3_value**);
void trim(sqlite3_context*, int, sqlite3_value**);
void ltrim(sqlite3_context*, int, sqlite3_value**);
void rtrim(sqlite3_context*, int, sqlite3_value**);
void chr(sqlite3_context*, int, sqlite3_value**);
void initcap(sqlite3_context*, int, sqlite3_value**);

// DateFunctions.cpp
void toChar(sqlite3_context*, int, sqlite3_value**);
void toDate(sqlite3_context*, int, sqlite3_value**);
void addMonths(sqlite3_context*, int, sqlite3_value**);
void wholeSeconds(sqlite3_context*, int, sqlite3_value**);
void movedDate(sqlite3_context*, int, sqlite3_value**);
void compare(sqlite3_context*, int, sqlite3_value**);
void in(sqlite3_context*, int, sqlite3_value**);
void lastDay(sqlite3_context*, int, sqlite3_value**);
void sysdate(sqlite3_context*, int, sqlite3_value**);
void user(sqlite3_context*, int, sqlite3_value**);

} // namespace db::sqlite::fn
