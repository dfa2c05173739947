// Oracle's + - * / on NUMBER values: see Functions.h for the common contract.
//
// A NUMBER is decimal, so 0.1 + 0.2 is 0.3 and (a + b) - b is a again. The embedded
// database stores numbers as 64-bit integers or doubles; each operand is taken as its exact
// integer or its shortest decimal (ExactDecimal), a run of operators is worked out on those
// decimals to 38 significant digits, and the result is stored as the nearest integer or
// double. What a double cannot hold (beyond 17 significant digits) is still lost there.
#include "db/ZeroDivisor.h"
#include "db/sqlite/ExactDecimal.h"
#include "db/sqlite/FunctionList.h"
#include "db/sqlite/FunctionSupport.h"

#include <cmath>
#include <cstring>

namespace db::sqlite::fn {

namespace {

// The running value of a run of operators: exact, or a double once beyond exact digits
// or a NUMBER's range (where SQLite's own arithmetic would have been all along).
struct Running {
    bool exact = true;
    ExactDecimal decimal;
    double binary = 0;

    void start(sqlite3_value* v, double x) {
        binary = x;
        exact = exactNumber(v, x, decimal);
    }

    void apply(char op, sqlite3_value* v, double y) {
        if (exact) {
            ExactDecimal operand;
            if (exactNumber(v, y, operand) && exactly(op, operand)) return;
            binary = decimal.toDouble();   // the operation left the value as it was
            exact = false;
        }
        switch (op) {
        case '+': binary += y; break;
        case '-': binary -= y; break;
        case '*': binary *= y; break;
        default: binary /= y; break;
        }
    }

    bool exactly(char op, const ExactDecimal& operand) {
        switch (op) {
        case '+': return decimal.add(operand);
        case '-': return decimal.subtract(operand);
        case '*': return decimal.multiply(operand);
        default: return decimal.divide(operand);
        }
    }

    // `keepDigits`: for a run inside another, which reads a text digit by digit; a value
    // that a double holds exactly (15 digits or fewer) stays a number even so.
    void result(sqlite3_context* ctx, bool keepDigits) const {
        // beyond a NUMBER's range (10^126), as Oracle: ORA-01426
        if (!exact && !(std::abs(binary) < 1e126)) return sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        if (!exact) return resultNumber(ctx, binary);
        std::int64_t whole;
        if (keepDigits && !decimal.toInt64(whole) && resultDigits(ctx, decimal)) return;
        resultExact(ctx, decimal);
    }
};

// ORA_ARITHMETIC(a, op, b [, op, c ...]), left to right, each op one of + - * /: one call
// for a run of operators of one precedence, so that long runs do not nest calls.
// ORA_ARITHMETIC_DIGITS is the same for a run whose value only another run reads, as in
// a - (b + c): a value of more digits than a double holds is given as its text, so that
// no digit is lost between the two.
// Division is never whole-number division, and by zero it is an error (ORA-01476), not NULL
// as in SQLite, unless the caller asked for NULL (db::ZeroDivisorGivesNull). Every operand
// is read, so a text that is no number is refused (ORA-01722) even beside a NULL; NULL
// anywhere makes the result NULL.
void run(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool keepDigits) {
    double x = 0;
    Arg first = number(ctx, argv[0], x);
    if (first == Arg::Error) return;
    bool null = first == Arg::Null;
    Running running;
    if (!null) running.start(argv[0], x);
    for (int i = 1; i + 1 < argc; i += 2) {
        const unsigned char* op = sqlite3_value_text(argv[i]);
        double y = 0;
        const Arg a = number(ctx, argv[i + 1], y);
        if (a == Arg::Error) return;
        if (null || a == Arg::Null) {
            null = true;
            continue;
        }
        if (op == nullptr || op[0] == 0 || op[1] != 0 || !std::strchr("+-*/", op[0]))
            return sqlite3_result_error(ctx, "ORA-00936: missing expression", -1);
        if (*op == '/' && y == 0) {
            if (zeroDivisorGivesNull()) {
                null = true;
                continue;
            }
            return sqlite3_result_error(ctx, "ORA-01476: divisor is equal to zero", -1);
        }
        running.apply(char(*op), argv[i + 1], y);
    }
    if (null) return sqlite3_result_null(ctx);
    running.result(ctx, keepDigits);
}

} // namespace

void arithmetic(sqlite3_context* ctx, int argc, sqlite3_value** argv) { run(ctx, argc, argv, false); }
void arithmeticDigits(sqlite3_context* ctx, int argc, sqlite3_value** argv) { run(ctx, argc, argv, true); }

} // namespace db::sqlite::fn
