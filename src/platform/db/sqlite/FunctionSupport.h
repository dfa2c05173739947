// Small helpers shared by the dialect's SQL functions: reading arguments as numbers or
// Oracle text without going through QString on the number paths, and setting results.
#pragma once

#include "db/dialect/DateFormat.h"
#include "db/dialect/NumberText.h"
#include "db/sqlite/ExactDecimal.h"

#include <QString>
#include <sqlite3.h>
#include <string>

namespace db::sqlite::fn {

// The dialect's number and date format models, which these functions apply.
using namespace db::dialect;

enum class Arg { Null, Ok, Error };

inline void invalidNumber(sqlite3_context* ctx) { sqlite3_result_error(ctx, "ORA-01722: invalid number", -1); }

// Whether a text that no double holds is a number's text all the same (digits, a point,
// an exponent), too large for one.
inline bool numberBeyondRange(const char* s, int n) {
    int i = 0;
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
    int digits = 0;
    bool point = false;
    for (; i < n && ((s[i] >= '0' && s[i] <= '9') || s[i] == '.'); ++i) {
        if (s[i] == '.') {
            if (point) return false;
            point = true;
        } else {
            ++digits;
        }
    }
    if (digits == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) ++i;
        const int start = i;
        while (i < n && s[i] >= '0' && s[i] <= '9') ++i;
        if (i == start) return false;
    }
    return i == n;
}

// The argument as a number; an error result is already set when it returns Error.
inline Arg number(sqlite3_context* ctx, sqlite3_value* v, double& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return Arg::Null;
    case SQLITE_INTEGER: out = double(sqlite3_value_int64(v)); return Arg::Ok;
    case SQLITE_FLOAT: out = sqlite3_value_double(v); return Arg::Ok;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (parseNumber(s, sqlite3_value_bytes(v), out)) return Arg::Ok;
        // a number's text beyond any double: beyond a NUMBER's range too
        ExactDecimal probe;
        if (!ExactDecimal::fromText(s, sqlite3_value_bytes(v), probe) && numberBeyondRange(s, sqlite3_value_bytes(v)))
            sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        else
            invalidNumber(ctx);
        return Arg::Error;
    }
    }
}

// The argument's exact decimal, `x` being its value as number() read it: an integer as it
// is, a text (a run's or an aggregate's digits, a number written as text) digit by digit, a
// double as its shortest decimal. False when it has none (a value not finite).
inline bool exactNumber(sqlite3_value* v, double x, ExactDecimal& out) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: out = ExactDecimal::fromInteger(sqlite3_value_int64(v)); return true;
    case SQLITE_TEXT:
        if (ExactDecimal::fromText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), out))
            return true;
        break;
    default: break;
    }
    return ExactDecimal::fromDouble(x, out);
}

// The exact order of two numbers: below zero, zero or above as a is below, equal to or
// above b.
inline int compareExact(const ExactDecimal& a, const ExactDecimal& b) {
    const auto sign = [](const ExactDecimal& d) { return (d.coefficient() > 0) - (d.coefficient() < 0); };
    if (sign(a) != sign(b)) return sign(a) - sign(b);
    // of one sign, the difference is smaller than either (no overflow), and of the right sign
    // even where the finer digits of the smaller one are rounded away
    ExactDecimal difference = a;
    return difference.subtract(b) ? sign(difference) : sign(a);
}

inline bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

inline void resultNumber(sqlite3_context* ctx, double x) {
    if (x > -9e15 && x < 9e15 && x == double(sqlite3_int64(x))) sqlite3_result_int64(ctx, sqlite3_int64(x));
    else sqlite3_result_double(ctx, x);
}

// An exact value as a result: an integer when it is a whole one, else the nearest double.
inline void resultExact(sqlite3_context* ctx, const ExactDecimal& v) {
    std::int64_t whole;
    if (v.toInt64(whole)) return sqlite3_result_int64(ctx, whole);
    resultNumber(ctx, v.toDouble());
}

// For a value that the next reader takes digit by digit (ORA_ARITHMETIC, MOD, TRUNC, ROUND,
// ORA_NUMBER_TEXT): one of more digits than a double holds is given as its text. False,
// with no result set, for a value a double holds.
inline bool resultDigits(sqlite3_context* ctx, const ExactDecimal& v) {
    if (v.digits() <= 15) return false;
    const std::string text = v.text();
    sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
    return true;
}

// The argument as Oracle text (numbers written as Oracle does); empty for NULL.
inline std::string text(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    default: return std::string(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
    }
}

inline QString qtext(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
    return QString::fromStdString(text(v));
}

inline void resultText(sqlite3_context* ctx, const std::string& s) {
    if (s.empty()) sqlite3_result_null(ctx);
    else sqlite3_result_text(ctx, s.data(), int(s.size()), SQLITE_TRANSIENT);
}

inline void resultText(sqlite3_context* ctx, const QString& s) { resultText(ctx, s.toStdString()); }

inline bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

} // namespace db::sqlite::fn
