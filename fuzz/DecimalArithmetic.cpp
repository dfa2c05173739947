// The numbers the embedded database's arithmetic reads as text (an inner run's exact
// value, or a number written as text): any bytes as two operands and an operator. A text
// read is written back as the same value, in both its forms; a run whose digits fit in 38
// is undone exactly ((a + b) - b is a, (a * b) / b is a); a remainder is smaller than its
// divisor, of the dividend's sign, and leaves a whole quotient; and ORA_ARITHMETIC, MOD and
// ORA_NUMBER_TEXT answer a value, NULL or an Oracle error, never anything else.
#include "FuzzInput.h"

#include "db/sqlite/ExactDecimal.h"
#include "db/sqlite/Functions.h"

#include <sqlite3.h>
#include <string>

using db::sqlite::ExactDecimal;

namespace {

bool read(const std::string& s, ExactDecimal& out) { return ExactDecimal::fromText(s.data(), int(s.size()), out); }

bool same(const ExactDecimal& a, const ExactDecimal& b) {
    ExactDecimal d = a;
    return d.subtract(b) && d.isZero();
}

void checkTextRoundTrip(const ExactDecimal& d) {
    for (const std::string& text : {d.text(), d.oracleText()}) {
        ExactDecimal again;
        if (!read(text, again) || !same(d, again)) fuzzing::fail("a number's text does not read back as it", QString::fromStdString(text));
    }
}

bool negative(const ExactDecimal& d) { return d.coefficient() < 0; }

bool whole(const ExactDecimal& d) {
    db::sqlite::Int128 c = d.coefficient();
    int e = d.exponent();
    for (; e < 0 && c != 0 && c % 10 == 0; c /= 10) ++e;
    return c == 0 || e >= 0;
}

// The places from the lowest digit to the highest that a and b span between them.
int span(const ExactDecimal& a, const ExactDecimal& b) {
    const auto top = [](const ExactDecimal& d) {
        int n = 0;
        for (db::sqlite::Int128 c = d.coefficient(); c != 0; c /= 10) ++n;
        return n + d.exponent();
    };
    return std::max(top(a), top(b)) - std::min(a.exponent(), b.exponent());
}

void checkInverse(const ExactDecimal& a, const ExactDecimal& b, char op) {
    ExactDecimal r = a;
    if (op == '+' || op == '-') {
        // exact while every digit of both (and a carry) fits in 38
        if (a.isZero() || b.isZero() || span(a, b) > ExactDecimal::kDigits - 1) return;
        if (!(op == '+' ? r.add(b) : r.subtract(b))) return;
        if (!(op == '+' ? r.subtract(b) : r.add(b))) fuzzing::fail("a sum could not be undone", QString::fromStdString(r.text()));
    } else {
        if (b.isZero() || a.digits() + b.digits() > ExactDecimal::kDigits || !r.multiply(b)) return;
        if (!r.divide(b)) fuzzing::fail("a product could not be divided back", QString::fromStdString(r.text()));
    }
    if (!same(r, a)) fuzzing::fail("an exact run was not undone exactly", QString::fromStdString(a.text() + " " + op + " " + b.text() + " -> " + r.text()));
}

// MOD: |r| < |b|, r of a's sign (or zero), and (a - r) / b a whole number.
void checkRemainder(const ExactDecimal& a, const ExactDecimal& b) {
    ExactDecimal r;
    if (b.isZero() || !a.remainder(b, r)) return;
    const std::string what = a.text() + " mod " + b.text() + " -> " + r.text();
    ExactDecimal gap = b;
    if (negative(b) != negative(r) ? !gap.add(r) : !gap.subtract(r)) return;
    if (gap.isZero() || negative(gap) != negative(b)) fuzzing::fail("a remainder is not smaller than its divisor", QString::fromStdString(what));
    if (!r.isZero() && negative(r) != negative(a)) fuzzing::fail("a remainder does not have the dividend's sign", QString::fromStdString(what));
    ExactDecimal q = a;
    if (span(a, b) > ExactDecimal::kDigits - 2 || !q.subtract(r) || !q.divide(b)) return;
    if (!whole(q)) fuzzing::fail("a remainder leaves a quotient that is not whole", QString::fromStdString(what));
}

sqlite3* connection() {
    static db::sqlite::SessionState session;
    static sqlite3* db = [] {
        sqlite3* handle = nullptr;
        if (sqlite3_open(":memory:", &handle) != SQLITE_OK) fuzzing::fail("no in-memory database", QString());
        db::sqlite::registerDialectFunctions(handle, &session);
        return handle;
    }();
    return db;
}

// Each statement's one value is of the type given (or NULL), or the statement fails with
// an Oracle error.
void checkFunction(const std::string& a, const std::string& b, char op) {
    struct Probe {
        const char* sql;
        bool text;   // the value is text, else a number
    };
    static const Probe probes[] = {
        {"SELECT ORA_ARITHMETIC(ORA_ARITHMETIC_DIGITS(?1, ?2, ?3), ?2, ?3)", false},
        {"SELECT MOD(ORA_ARITHMETIC_DIGITS(?1, ?2, ?3), ?3)", false},
        {"SELECT ORA_NUMBER_TEXT(ORA_ARITHMETIC_DIGITS(?1, ?2, ?3))", true},
    };
    for (const Probe& p : probes) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(connection(), p.sql, -1, &stmt, nullptr) != SQLITE_OK)
            fuzzing::fail("the arithmetic statement was refused", QString::fromUtf8(sqlite3_errmsg(connection())));
        const char ops[2] = {op, 0};
        sqlite3_bind_text(stmt, 1, a.data(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, ops, 1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 3, b.data(), int(b.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const int type = sqlite3_column_type(stmt, 0);
            const bool fits = type == SQLITE_NULL || (p.text ? type == SQLITE_TEXT : type == SQLITE_INTEGER || type == SQLITE_FLOAT);
            if (!fits) fuzzing::fail("arithmetic answered a value of another type", QString::fromStdString(p.sql + (' ' + a + ' ' + op + ' ' + b)));
        } else if (rc != SQLITE_ERROR || std::string(sqlite3_errmsg(connection())).rfind("ORA-", 0) != 0) {
            fuzzing::fail("arithmetic failed without an Oracle error", QString::fromUtf8(sqlite3_errmsg(connection())));
        }
        sqlite3_finalize(stmt);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::FuzzInput in(data, size);
    const char op = "+-*/"[in.choice(4)];
    const std::string a = in.bytesUntil('|').toStdString();
    const std::string b = in.rest().toStdString();
    ExactDecimal x, y;
    const bool readA = read(a, x), readB = read(b, y);
    if (readA) checkTextRoundTrip(x);
    if (readB) checkTextRoundTrip(y);
    if (readA && readB) {
        checkInverse(x, y, op);
        checkRemainder(x, y);
    }
    checkFunction(a, b, op);
    return 0;
}
