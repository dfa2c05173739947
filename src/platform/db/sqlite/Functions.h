// The SQL functions of the Oracle dialect, registered on each SQLite connection:
// DECODE, TRUNC, ROUND, MOD, TO_NUMBER, TO_CHAR, TO_DATE, SUBSTR, INSTR, LENGTH, REPLACE,
// UPPER/LOWER (all Unicode letters), LPAD/RPAD, NVL2, ORA_NVL (an NVL that evaluates
// every argument), GREATEST/LEAST, CEIL/FLOOR,
// ADD_MONTHS, LAST_DAY, CONCAT, ORA_CONCAT (the || operator), ORA_ARITHMETIC and
// ORA_ARITHMETIC_DIGITS (+ - * / on numbers, in decimal), ORA_SYSDATE, ORA_USER; for values
// read digit by digit next ORA_DECODE_DIGITS, ORA_GREATEST_DIGITS, ORA_LEAST_DIGITS and
// ORA_NUMBER_DIGITS (TO_NUMBER); ORA_NUMBER_KEY and the collation ORA_NUMBER, which compare
// numbers of the result exactly.
// Contract common to all: a NULL argument gives NULL unless Oracle says otherwise
// (DECODE, NVL2, ORA_NVL, CONCAT); '' is NULL; numbers that hold a whole value come back as
// INTEGER so that SQLite compares them with text columns as Oracle would; a bad number
// raises "ORA-01722: invalid number".
#pragma once

#include <QByteArray>

struct sqlite3;

namespace db::sqlite {

// Per-connection state read by ORA_SYSDATE and ORA_USER (DDL and triggers; statements
// get the same values through the reserved binds of Translator.h).
struct SessionState {
    double sysdate = 0.0;       // stamped at the start of each execution
    bool stamped = false;
    QByteArray user;            // UTF-8
};

// The server clock as a day count: local time to the second plus the clock offset.
double serverClockDays();

// Registers every dialect function on `db`; `session` must outlive the connection.
void registerDialectFunctions(sqlite3* db, SessionState* session);

} // namespace db::sqlite
