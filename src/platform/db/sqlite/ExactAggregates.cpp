// Exact SUM and AVG: see ExactAggregates.h.
#include "db/sqlite/ExactAggregates.h"

#include "db/sqlite/ExactDecimal.h"
#include "db/sqlite/FunctionSupport.h"

#include "db/dialect/NumberText.h"

#include <sqlite3.h>
#include <cstdint>
#include <type_traits>

namespace db::sqlite {

namespace {

// The state of one group (or window frame), in SQLite's zeroed aggregate memory.
struct Accumulator {
    ExactDecimal sum;
    sqlite3_int64 count;       // values that were not NULL
    sqlite3_int64 fractions;   // of them, values that were not integers
};
static_assert(std::is_trivially_destructible_v<Accumulator>);

// SQLite's aggregate memory is aligned for 64-bit values only; the 128-bit coefficient
// needs more, so the state starts at the first suitably aligned address in it.
Accumulator* accumulator(sqlite3_context* ctx, bool create) {
    void* raw = sqlite3_aggregate_context(ctx, create ? int(sizeof(Accumulator) + alignof(Accumulator)) : 0);
    if (!raw) return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(raw);
    return reinterpret_cast<Accumulator*>((address + alignof(Accumulator) - 1) & ~std::uintptr_t(alignof(Accumulator) - 1));
}

// The argument as an exact decimal; false for NULL, or with an error set on `ctx`.
bool readValue(sqlite3_context* ctx, sqlite3_value* v, ExactDecimal& out, bool& integer) {
    const int type = sqlite3_value_type(v);
    integer = type == SQLITE_INTEGER;
    if (type == SQLITE_NULL) return false;
    if (integer) {
        out = ExactDecimal::fromInteger(sqlite3_value_int64(v));
        return true;
    }
    double x;
    if (type == SQLITE_FLOAT) {
        x = sqlite3_value_double(v);
    } else {
        const int bytes = sqlite3_value_bytes(v);
        if (bytes == 0) return false;   // '' is NULL
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (!dialect::parseNumber(s, bytes, x)) {
            sqlite3_result_error(ctx, "ORA-01722: invalid number", -1);
            return false;
        }
        // a text (a run's digits among them) is read digit by digit
        if (ExactDecimal::fromText(s, bytes, out)) return true;
    }
    if (!ExactDecimal::fromDouble(x, out)) {
        sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1);
        return false;
    }
    return true;
}

void overflow(sqlite3_context* ctx) { sqlite3_result_error(ctx, "ORA-01426: numeric overflow", -1); }

// One value of the group (not NULL, read without error) handed to `take` with the group's
// accumulator.
template <class Take>
void withValue(sqlite3_context* ctx, sqlite3_value* v, Take take) {
    Accumulator* a = accumulator(ctx, true);
    if (!a) return sqlite3_result_error_nomem(ctx);
    ExactDecimal value;
    bool integer;
    if (readValue(ctx, v, value, integer)) take(*a, value, integer);
}

void step(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withValue(ctx, argv[0], [ctx](Accumulator& a, const ExactDecimal& value, bool integer) {
        if (!a.sum.add(value)) return overflow(ctx);
        ++a.count;
        if (!integer) ++a.fractions;
    });
}

void inverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withValue(ctx, argv[0], [ctx](Accumulator& a, const ExactDecimal& value, bool integer) {
        if (!a.sum.subtract(value)) return overflow(ctx);
        --a.count;
        if (!integer) --a.fractions;
    });
}

void sumResult(sqlite3_context* ctx) {
    const Accumulator* a = accumulator(ctx, false);
    if (!a || a->count == 0) return sqlite3_result_null(ctx);
    std::int64_t whole;
    if (a->fractions == 0 && a->sum.toInt64(whole)) return sqlite3_result_int64(ctx, whole);
    sqlite3_result_double(ctx, a->sum.toDouble());
}

void avgResult(sqlite3_context* ctx) {
    const Accumulator* a = accumulator(ctx, false);
    if (!a || a->count == 0) return sqlite3_result_null(ctx);
    sqlite3_result_double(ctx, a->sum.dividedBy(a->count).toDouble());
}

// The digits variants, for a value read digit by digit next (fn::resultDigits).
void sumDigitsResult(sqlite3_context* ctx) {
    const Accumulator* a = accumulator(ctx, false);
    if (!a || a->count == 0 || !fn::resultDigits(ctx, a->sum)) sumResult(ctx);
}

void avgDigitsResult(sqlite3_context* ctx) {
    const Accumulator* a = accumulator(ctx, false);
    if (!a || a->count == 0 || !fn::resultDigits(ctx, a->sum.dividedBy(a->count))) avgResult(ctx);
}

// ORA_MAX_DIGITS and ORA_MIN_DIGITS: MAX and MIN of numbers that may come as digits (a
// run's), compared on their exact values, the one chosen given with every digit. Not
// windowed (a frame cannot let go of its extreme): the emitter writes them for a plain
// aggregate only.
template <int Sign>
void extremeStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    withValue(ctx, argv[0], [](Accumulator& a, const ExactDecimal& value, bool) {
        if (a.count++ == 0 || fn::compareExact(value, a.sum) * Sign > 0) a.sum = value;
    });
}

void extremeResult(sqlite3_context* ctx) {
    const Accumulator* a = accumulator(ctx, false);
    if (!a || a->count == 0) return sqlite3_result_null(ctx);
    if (!fn::resultDigits(ctx, a->sum)) fn::resultExact(ctx, a->sum);
}

void registerAggregate(sqlite3* db, const char* name, void (*result)(sqlite3_context*)) {
    sqlite3_create_window_function(db, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, step,
                                   result, result, inverse, nullptr);
}

} // namespace

void registerExactAggregates(sqlite3* db) {
    registerAggregate(db, "sum", sumResult);
    registerAggregate(db, "avg", avgResult);
    registerAggregate(db, "ora_sum_digits", sumDigitsResult);
    registerAggregate(db, "ora_avg_digits", avgDigitsResult);
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function(db, "ora_max_digits", 1, flags, nullptr, nullptr, extremeStep<1>, extremeResult);
    sqlite3_create_function(db, "ora_min_digits", 1, flags, nullptr, nullptr, extremeStep<-1>, extremeResult);
}

} // namespace db::sqlite
