// Registration of the dialect's SQL functions on a connection, from one table.
// Overloads of SQLite's own UPPER, LOWER, SUBSTR, INSTR, LENGTH, REPLACE, ROUND, TRIM take
// precedence over the built-ins of the same name and argument count.
#include "db/sqlite/Functions.h"

#include "db/sqlite/FunctionList.h"

#include <QByteArray>

namespace db::sqlite {

namespace {

struct FunctionDef {
    const char* name;
    int args;             // -1: any number
    fn::Impl impl;
    bool perSession;      // reads the session state: not deterministic
};

const FunctionDef functions[] = {
    {"DECODE", -1, fn::decode, false},   {"ORA_DECODE_DIGITS", -1, fn::decodeDigits, false},
    {"TRUNC", 1, fn::trunc, false},       {"TRUNC", 2, fn::trunc, false},
    {"ROUND", 1, fn::round, false},       {"ROUND", 2, fn::round, false},
    {"MOD", 2, fn::mod, false},
    {"ORA_ARITHMETIC", -1, fn::arithmetic, false}, {"ORA_ARITHMETIC_DIGITS", -1, fn::arithmeticDigits, false},
    {"ORA_COMPARE", 2, fn::compare, false}, {"ORA_IN", -1, fn::in, false},
    {"GREATEST", -1, fn::greatest, false}, {"LEAST", -1, fn::least, false},
    {"ORA_GREATEST_DIGITS", -1, fn::greatestDigits, false}, {"ORA_LEAST_DIGITS", -1, fn::leastDigits, false},
    {"CEIL", 1, fn::ceil, false},         {"FLOOR", 1, fn::floor, false},
    {"ORA_CEIL_DIGITS", 1, fn::ceilDigits, false}, {"ORA_FLOOR_DIGITS", 1, fn::floorDigits, false},
    {"ORA_TRUNC_DIGITS", 1, fn::truncDigits, false}, {"ORA_TRUNC_DIGITS", 2, fn::truncDigits, false},
    {"ORA_ROUND_DIGITS", 1, fn::roundDigits, false}, {"ORA_ROUND_DIGITS", 2, fn::roundDigits, false},
    {"ORA_MOD_DIGITS", 2, fn::modDigits, false},
    {"ORA_NUMBER_TEXT", 1, fn::numberAsText, false}, {"ORA_NUMBER_KEY", 1, fn::numberKey, false},
    {"TO_NUMBER", 1, fn::toNumber, false}, {"TO_NUMBER", 2, fn::toNumber, false},
    {"ORA_NUMBER_DIGITS", 1, fn::toNumberDigits, false},
    {"NVL2", 3, fn::nvl2, false},        {"ORA_NVL", -1, fn::nvl, false},
    {"UPPER", 1, fn::upper, false},       {"LOWER", 1, fn::lower, false},
    {"SUBSTR", 2, fn::substr, false},     {"SUBSTR", 3, fn::substr, false},
    {"INSTR", 2, fn::instr, false},       {"INSTR", 3, fn::instr, false}, {"INSTR", 4, fn::instr, false},
    {"LENGTH", 1, fn::length, false},
    {"REPLACE", 2, fn::replace, false},   {"REPLACE", 3, fn::replace, false},
    {"LPAD", 2, fn::lpad, false},         {"LPAD", 3, fn::lpad, false},
    {"RPAD", 2, fn::rpad, false},         {"RPAD", 3, fn::rpad, false},
    {"TRIM", 1, fn::trim, false},         {"LTRIM", 1, fn::ltrim, false}, {"LTRIM", 2, fn::ltrim, false},
    {"RTRIM", 1, fn::rtrim, false},       {"RTRIM", 2, fn::rtrim, false},
    {"CHR", 1, fn::chr, false},           {"INITCAP", 1, fn::initcap, false},
    {"CONCAT", 2, fn::concat, false},     {"ORA_CONCAT", -1, fn::concat, false},
    {"TO_CHAR", 1, fn::toChar, false},    {"TO_CHAR", 2, fn::toChar, false}, {"TO_CHAR", 3, fn::toChar, false},
    {"TO_DATE", 1, fn::toDate, false},    {"TO_DATE", 2, fn::toDate, false}, {"TO_DATE", 3, fn::toDate, false},
    {"ADD_MONTHS", 2, fn::addMonths, false}, {"LAST_DAY", 1, fn::lastDay, false},
    {"ORA_SECONDS", 1, fn::wholeSeconds, false}, {"ORA_MOVED_DATE", 3, fn::movedDate, false},
    {"ORA_SYSDATE", 0, fn::sysdate, true}, {"ORA_USER", 0, fn::user, true},
};

} // namespace

void registerDialectFunctions(sqlite3* db, SessionState* session) {
    for (const FunctionDef& f : functions) {
        const int flags = SQLITE_UTF8 | (f.perSession ? 0 : SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS);
        sqlite3_create_function_v2(db, f.name, f.args, flags, f.perSession ? session : nullptr, f.impl, nullptr, nullptr, nullptr);
    }
    sqlite3_create_collation_v2(db, "ORA_NUMBER", SQLITE_UTF8, nullptr, fn::compareNumberKeys, nullptr);
}

} // namespace db::sqlite
