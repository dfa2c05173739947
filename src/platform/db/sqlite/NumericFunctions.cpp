// Numeric functions of the dialect and DECODE: see Functions.h for the common contract.
#include "db/dialect/DateFormat.h"
#include "db/sqlite/FunctionList.h"
#include "db/sqlite/ExactDecimal.h"
#include "db/sqlite/FunctionSupport.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace db::sqlite::fn {

namespace {

// The digit count of ROUND and TRUNC as a whole number: beyond a NUMBER's 126 places each
// way every count gives the same result (every digit kept, or none).
int digitCount(double digits) { return std::isnan(digits) ? 0 : int(std::clamp(std::trunc(digits), -130.0, 130.0)); }

// One side of a DECODE comparison, read once.
struct Operand {
    bool null = true;
    double number = 0;
    std::string ownText;
    const char* text = nullptr;
    int bytes = 0;
};

bool readOperand(sqlite3_context* ctx, sqlite3_value* v, bool numeric, Operand& o) {
    o.null = sqlite3_value_type(v) == SQLITE_NULL;
    if (o.null) return true;
    if (numeric) return number(ctx, v, o.number) == Arg::Ok;
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        o.text = reinterpret_cast<const char*>(sqlite3_value_text(v));
        o.bytes = sqlite3_value_bytes(v);
    } else {
        o.ownText = fn::text(v);
        o.text = o.ownText.data();
        o.bytes = int(o.ownText.size());
    }
    return true;
}

bool sameOperand(const Operand& a, const Operand& b, bool numeric) {
    if (a.null || b.null) return a.null && b.null;
    if (numeric) return a.number == b.number;
    return a.bytes == b.bytes && std::memcmp(a.text, b.text, size_t(a.bytes)) == 0;
}

// The chosen result takes the type of the first result when that one is text.
void decodeResult(sqlite3_context* ctx, sqlite3_value* first, sqlite3_value* chosen) {
    if (sqlite3_value_type(first) == SQLITE_TEXT && isNumeric(chosen)) resultText(ctx, text(chosen));
    else sqlite3_result_value(ctx, chosen);
}

void extreme(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const bool numeric = isNumeric(argv[0]);
    int best = 0;
    Operand bestOp;
    if (!readOperand(ctx, argv[0], numeric, bestOp)) return;
    for (int i = 1; i < argc; ++i) {
        Operand o;
        if (!readOperand(ctx, argv[i], numeric, o)) return;
        int cmp;
        if (numeric) cmp = o.number < bestOp.number ? -1 : (o.number > bestOp.number ? 1 : 0);
        else {
            const int c = std::memcmp(o.text, bestOp.text, size_t(std::min(o.bytes, bestOp.bytes)));
            cmp = c != 0 ? c : o.bytes - bestOp.bytes;
        }
        if (cmp * sign > 0) {
            best = i;
            bestOp = o;
            if (!o.ownText.empty()) bestOp.text = bestOp.ownText.data();
        }
    }
    // of the first argument's type, as Oracle gives it: a number chosen among texts is text,
    // a text chosen among numbers a number
    if (numeric && sqlite3_value_type(argv[best]) == SQLITE_TEXT) return resultNumber(ctx, bestOp.number);
    decodeResult(ctx, argv[0], argv[best]);
}

// The argument that DECODE(expr, s1, r1, ..., [default]) gives: NULL matches NULL; s1's
// type rules the comparison. 0 for none (NULL), -1 with an error set.
int decodeChoice(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) {
        sqlite3_result_error(ctx, "ORA-00938: not enough arguments for function", -1);
        return -1;
    }
    const int firstType = sqlite3_value_type(argv[1]);
    const bool numeric = firstType == SQLITE_INTEGER || firstType == SQLITE_FLOAT
                         || (firstType == SQLITE_NULL && isNumeric(argv[0]));
    Operand expr;
    if (!readOperand(ctx, argv[0], numeric, expr)) return -1;
    const int pairs = (argc - 1) / 2;
    for (int k = 0; k < pairs; ++k) {
        Operand search;
        if (!readOperand(ctx, argv[1 + 2 * k], numeric, search)) return -1;
        if (sameOperand(expr, search, numeric)) return 2 + 2 * k;
    }
    return argc % 2 == 0 ? argc - 1 : 0;
}

// GREATEST and LEAST of numbers that may come as digits (resultDigits): compared on their
// exact values, the one chosen given as it came.
void extremeDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv, int sign) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    int best = 0;
    double bestNumber = 0;
    ExactDecimal bestExact;
    bool exact = true;   // every value so far has its exact decimal (one not finite has none)
    for (int i = 0; i < argc; ++i) {
        double x;
        if (number(ctx, argv[i], x) != Arg::Ok) return;
        ExactDecimal d;
        exact = exactNumber(argv[i], x, d) && exact;
        const int cmp = exact ? compareExact(d, bestExact) : (x > bestNumber) - (x < bestNumber);
        if (i == 0 || cmp * sign > 0) {
            best = i;
            bestNumber = x;
            bestExact = d;
        }
    }
    sqlite3_result_value(ctx, argv[best]);
}

void unary(sqlite3_context* ctx, sqlite3_value* v, double (*f)(double)) {
    double x;
    if (number(ctx, v, x) == Arg::Ok) resultNumber(ctx, f(x));
    else if (sqlite3_value_type(v) == SQLITE_NULL) sqlite3_result_null(ctx);
}

} // namespace

// DECODE(expr, s1, r1, ..., [default]): the chosen result takes the first result's type.
void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int chosen = decodeChoice(ctx, argc, argv);
    if (chosen > 0) decodeResult(ctx, argv[2], argv[chosen]);
    else if (chosen == 0) sqlite3_result_null(ctx);
}

// ORA_DECODE_DIGITS: DECODE of numbers whose value is read digit by digit next: the chosen
// result as it came, a run's digits included, where the first result's storage as a text
// would make it a text of 15 digits (the DECODE is a number's whatever that storage).
void decodeDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const int chosen = decodeChoice(ctx, argc, argv);
    if (chosen > 0) sqlite3_result_value(ctx, argv[chosen]);
    else if (chosen == 0) sqlite3_result_null(ctx);
}

// The unit 'DD' as the emitter writes it for TRUNC(date) and ROUND(date): to the day,
// row after row, without reading the unit as text.
bool isDayUnit(sqlite3_value* unit) {
    return sqlite3_value_bytes(unit) == 2 && std::memcmp(sqlite3_value_text(unit), "DD", 2) == 0;
}

// The digits of a number to round or cut: every one of an integer or a text (a run's
// digits, a number written as text); a double's 15 significant digits, so that 2.675 (in
// binary 2.67499...) rounds to 2.68 as Oracle's decimal 2.675 does.
Decimal digitsOf(sqlite3_value* v, double x) {
    ExactDecimal exact;
    if (sqlite3_value_type(v) != SQLITE_FLOAT && exactNumber(v, x, exact)) return exact.decimal();
    return toDecimal(x);
}

namespace {

// A rounded or cut number as a result: with `digits`, one of more digits than a double
// holds as its digits (ORA_ROUND_DIGITS, ...), for the reader after it.
void resultDecimal(sqlite3_context* ctx, const Decimal& d, bool digits) {
    if (digits) {
        const std::string text = decimalText(d);
        ExactDecimal e;
        if (ExactDecimal::fromText(text.data(), int(text.size()), e) && fn::resultDigits(ctx, e)) return;
    }
    resultNumber(ctx, fromDecimal(d));
}

// TRUNC(number [, digits]) toward zero, TRUNC(date [, unit]) to the day (or unit); ROUND
// half away from zero on the decimal digits, ROUND(date, unit). A double's own whole part
// where it has one; else the digits (a run's).
void roundOrCut(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool truncate, bool digits) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double x;
    if (number(ctx, argv[0], x) != Arg::Ok) return;
    if (argc == 1) {
        if (sqlite3_value_type(argv[0]) == SQLITE_FLOAT) return resultNumber(ctx, truncate ? std::trunc(x) : std::round(x));
        return resultDecimal(ctx, roundDecimal(digitsOf(argv[0], x), 0, truncate), digits);
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_TEXT) {
        if (isDayUnit(argv[1])) return resultNumber(ctx, truncate ? std::floor(x) : std::floor(x + 0.5));
        double out;
        if (truncate ? truncateDate(x, qtext(argv[1]), out) : roundDate(x, qtext(argv[1]), out)) return resultNumber(ctx, out);
        return sqlite3_result_error(ctx, "ORA-01821: date format not recognized", -1);
    }
    double places;
    if (number(ctx, argv[1], places) != Arg::Ok) return;
    resultDecimal(ctx, roundDecimal(digitsOf(argv[0], x), digitCount(places), truncate), digits);
}

// MOD(m, n): m - n * TRUNC(m / n); MOD(m, 0) is m.
void remainderOf(sqlite3_context* ctx, sqlite3_value** argv, bool digits) {
    double m, n;
    const Arg a = number(ctx, argv[0], m);
    const Arg b = a == Arg::Ok ? number(ctx, argv[1], n) : a;
    if (a == Arg::Error || b == Arg::Error) return;
    if (a == Arg::Null || b == Arg::Null) return sqlite3_result_null(ctx);
    // m - n * TRUNC(m / n) on the numbers' decimals (digits included), as Oracle's NUMBER
    // computes it: 1 mod 0.1 is 0, where binary floating point leaves 0.09999999999999995
    ExactDecimal x, y, r;
    const bool exact = exactNumber(argv[0], m, x) && exactNumber(argv[1], n, y);
    if (n == 0 && !exact) return resultNumber(ctx, m);
    if (exact && (n == 0 || x.remainder(y, r))) {
        const ExactDecimal& out = n == 0 ? x : r;
        if (!digits || !fn::resultDigits(ctx, out)) resultExact(ctx, out);
        return;
    }
    resultNumber(ctx, std::fmod(m, n));
}

} // namespace

void trunc(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrCut(ctx, argc, argv, true, false); }
void round(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrCut(ctx, argc, argv, false, false); }
void truncDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrCut(ctx, argc, argv, true, true); }
void roundDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) { roundOrCut(ctx, argc, argv, false, true); }
void mod(sqlite3_context* ctx, int, sqlite3_value** argv) { remainderOf(ctx, argv, false); }
void modDigits(sqlite3_context* ctx, int, sqlite3_value** argv) { remainderOf(ctx, argv, true); }

// ORA_COMPARE(a, b): -1, 0 or 1 as a is below, equal to or above b, on their exact values
// (a run's digits); NULL when either is.
void compare(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double x, y;
    const Arg a = number(ctx, argv[0], x);
    if (a == Arg::Error) return;
    const Arg b = number(ctx, argv[1], y);
    if (b == Arg::Error) return;
    if (a == Arg::Null || b == Arg::Null) return sqlite3_result_null(ctx);
    ExactDecimal l, r;
    const int cmp = exactNumber(argv[0], x, l) && exactNumber(argv[1], y, r) ? compareExact(l, r) : (x > y) - (x < y);
    sqlite3_result_int(ctx, (cmp > 0) - (cmp < 0));
}

// ORA_IN(x, a, b, ...): x IN (a, b, ...) on exact values: 1 where one equals x, NULL where
// none does and x or one of them is NULL, 0 otherwise.
void in(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    double x;
    const Arg first = number(ctx, argv[0], x);
    if (first == Arg::Error) return;
    ExactDecimal exact;
    const bool hasExact = first == Arg::Ok && exactNumber(argv[0], x, exact);
    bool null = first == Arg::Null, found = false;
    for (int i = 1; i < argc; ++i) {
        double y;
        const Arg a = number(ctx, argv[i], y);
        if (a == Arg::Error) return;
        if (a == Arg::Null || first == Arg::Null) {
            null = true;
            continue;
        }
        ExactDecimal e;
        found = found || (hasExact && exactNumber(argv[i], y, e) ? compareExact(exact, e) == 0 : x == y);
    }
    if (found) return sqlite3_result_int(ctx, 1);
    if (null) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, 0);
}

void greatest(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, 1); }
void least(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extreme(ctx, argc, argv, -1); }
void greatestDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extremeDigits(ctx, argc, argv, 1); }
void leastDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) { extremeDigits(ctx, argc, argv, -1); }

// CEIL(n) and FLOOR(n) on the digits of a run as well: a quotient a little past a whole
// number (86400.000...03) is not that number, though its double is. `digits`: a result
// of more digits than a double holds is given as its digits (ORA_CEIL_DIGITS, ...).
void wholeToward(sqlite3_context* ctx, sqlite3_value* v, bool up, bool digits) {
    double x;
    if (number(ctx, v, x) != Arg::Ok) return sqlite3_value_type(v) == SQLITE_NULL ? sqlite3_result_null(ctx) : void();
    if (sqlite3_value_type(v) == SQLITE_FLOAT) return resultNumber(ctx, up ? std::ceil(x) : std::floor(x));
    const Decimal d = digitsOf(v, x);
    const std::string whole = decimalText(roundDecimal(d, 0, true));
    ExactDecimal out;
    if (!ExactDecimal::fromText(whole.data(), int(whole.size()), out)) return resultNumber(ctx, fromDecimal(roundDecimal(d, 0, true)));
    if (whole != decimalText(d) && up != d.negative) out.add(ExactDecimal::fromInteger(up ? 1 : -1));
    if (!digits || !fn::resultDigits(ctx, out)) fn::resultExact(ctx, out);
}

void ceil(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeToward(ctx, argv[0], true, false); }
void floor(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeToward(ctx, argv[0], false, false); }
void ceilDigits(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeToward(ctx, argv[0], true, true); }
void floorDigits(sqlite3_context* ctx, int, sqlite3_value** argv) { wholeToward(ctx, argv[0], false, true); }

// TO_NUMBER(text [, format]): group separators and currency signs of the format are ignored.
void toNumber(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc == 2 && sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        std::string s = text(argv[0]);
        std::erase_if(s, [](char c) { return c == ',' || c == '$'; });
        double x;
        if (!parseNumber(s.data(), int(s.size()), x)) return invalidNumber(ctx);
        return resultNumber(ctx, x);
    }
    unary(ctx, argv[0], [](double x) { return x; });
}

// ORA_NUMBER_DIGITS(x): TO_NUMBER(x) whose value is read digit by digit next: a text (a
// number made text with every digit, as TO_CHAR makes it) keeps its digits beyond the 15
// that a double holds, given as digits (resultDigits); a number stays as it is.
void toNumberDigits(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double x;
    const Arg a = number(ctx, argv[0], x);
    if (a != Arg::Ok) return a == Arg::Null ? sqlite3_result_null(ctx) : void();
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT) return sqlite3_result_value(ctx, argv[0]);
    ExactDecimal d;
    if (!exactNumber(argv[0], x, d)) return resultNumber(ctx, x);
    if (!resultDigits(ctx, d)) resultExact(ctx, d);
}

// ORA_NUMBER_TEXT(n): n as Oracle writes a number, with every digit of a value that came
// as digits (ORA_ARITHMETIC_DIGITS, ORA_SUM_DIGITS, ORA_AVG_DIGITS), where a double would
// keep 15 of them.
void numberAsText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double x;
    const Arg a = number(ctx, argv[0], x);
    if (a != Arg::Ok) return a == Arg::Null ? sqlite3_result_null(ctx) : void();
    ExactDecimal d;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && exactNumber(argv[0], x, d)) return resultText(ctx, d.oracleText());
    resultText(ctx, text(argv[0]));
}

// ORA_NUMBER_KEY(n): n as the plain text of its exact value (every digit of a run's or an
// aggregate's, a double's shortest decimal: "-123.45", ".5", "0"), for a column of the
// result that DISTINCT, a set operator or ORDER BY compares by the ORA_NUMBER collation.
// Equal numbers have one text; the result's reader reads it as the number.
void numberKey(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double x;
    const Arg a = number(ctx, argv[0], x);
    if (a != Arg::Ok) return a == Arg::Null ? sqlite3_result_null(ctx) : void();
    ExactDecimal exact;
    if (!exactNumber(argv[0], x, exact)) return resultNumber(ctx, x);
    const Int128 c = exact.coefficient();
    if (c == 0) return sqlite3_result_text(ctx, "0", 1, SQLITE_STATIC);
    // the coefficient's digits, lowest first, in 64-bit steps (a 128-bit division is slow)
    char digits[40];
    int n = 0;
    const auto put = [&](std::uint64_t part, bool full) {
        for (int i = 0; part != 0 || (full && i < 19); ++i, part /= 10) digits[n++] = char('0' + part % 10);
    };
    const Int128 magnitude = c < 0 ? -c : c;
    constexpr std::uint64_t kTen19 = 10000000000000000000ull;
    if (magnitude >> 64 == 0) {
        put(std::uint64_t(magnitude), false);
    } else {
        put(std::uint64_t(magnitude % kTen19), true);
        put(std::uint64_t(magnitude / kTen19), false);
    }
    int low = 0, exponent = exact.exponent();
    for (; digits[low] == '0'; ++low) ++exponent;
    const int count = n - low, point = count + exponent;   // whole digits: point
    std::string key;
    if (c < 0) key += '-';
    if (point <= 0) key.append(1, '.').append(size_t(-point), '0');
    for (int i = n - 1; i >= low; --i) {
        if (n - 1 - i == point && point > 0) key += '.';
        key += digits[i];
    }
    if (point > count) key.append(size_t(point - count), '0');
    sqlite3_result_text(ctx, key.data(), int(key.size()), SQLITE_TRANSIENT);
}

// The ORA_NUMBER collation: ORA_NUMBER_KEY texts in the order of their numbers. The sign
// first, then the whole digits' count, then the digits; other texts in byte order, after.
int compareNumberKeys(void*, int n1, const void* p1, int n2, const void* p2) {
    const char* a = static_cast<const char*>(p1);
    const char* b = static_cast<const char*>(p2);
    if (n1 == n2 && std::memcmp(a, b, size_t(n1)) == 0) return 0;
    const auto isKey = [](const char* s, int n) { return n > 0 && (s[0] == '-' || s[0] == '.' || (s[0] >= '0' && s[0] <= '9')); };
    const bool keyA = isKey(a, n1), keyB = isKey(b, n2);
    if (!keyA || !keyB) {
        if (keyA != keyB) return keyA ? -1 : 1;
        const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
        return c != 0 ? c : n1 - n2;
    }
    const auto sign = [](const char* s, int n) { return s[0] == '-' ? -1 : (n == 1 && s[0] == '0' ? 0 : 1); };
    const int sa = sign(a, n1), sb = sign(b, n2);
    if (sa != sb || sa == 0) return sa - sb;
    const int skip = sa < 0 ? 1 : 0;
    a += skip, b += skip, n1 -= skip, n2 -= skip;
    const auto whole = [](const char* s, int n) { return int(std::find(s, s + n, '.') - s); };
    int magnitude = whole(a, n1) - whole(b, n2);
    if (magnitude == 0) {
        const int c = std::memcmp(a, b, size_t(std::min(n1, n2)));
        magnitude = c != 0 ? c : n1 - n2;
    }
    return sa * magnitude;
}

// NVL2(a, b, c): b when a is not NULL, else c.
void nvl2(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) != SQLITE_NULL ? argv[1] : argv[2]);
}

// ORA_NVL(a, b, ...): the first argument that is not NULL. Unlike COALESCE, which stops at
// the first value, SQLite evaluates every argument of a function, as Oracle's NVL does.
void nvl(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[i]);
    sqlite3_result_null(ctx);
}

} // namespace db::sqlite::fn
