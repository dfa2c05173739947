// The differential fuzzer's generator: well-typed queries over the fixture (Fixture.h),
// from a seed, with a small share of deliberately invalid ones (text that is not a number,
// text in arithmetic, dates that do not fit their model) so that both back ends' error
// numbers are compared too.
#pragma once

#include "Query.h"

#include <cstdint>
#include <random>

namespace difffuzz {

class Generator {
public:
    explicit Generator(std::uint64_t seed) : m_rng(seed) {}
    Query next();

    // What an expression may name: the columns in reach, and whether it stands in a
    // grouped query's result (aggregates and grouping keys only).
    struct Scope {
        std::vector<std::pair<std::string, Type>> columns;
        std::vector<Expr> groupKeys;
        bool grouped = false;
        bool outerA = false;          // the row of FZ_A is in reach (correlated subqueries)
        // Whether nothing here may fail. Deliberately invalid operands (text that is not a
        // number, division, position 0, dates past 9999 or not fitting their model) stand
        // only in the select list of queries that read every row and outside DECODE, NVL2
        // and CASE: the embedded back end evaluates all of DECODE's and NVL2's arguments
        // (they are SQLite functions), and the server evaluates failing constant
        // expressions once when it plans the statement, also where no row or no branch
        // taken reaches them; Oracle does neither.
        bool sure = true;
    };

    Expr expr(Type type, int depth, const Scope& scope);

private:
    Query plain(const Table& table);
    Query grouped();
    Query dual();
    Query compound();

    Expr leaf(Type type, const Scope& scope);
    Expr number(int depth, const Scope& s);
    Expr text(int depth, const Scope& s);
    Expr date(int depth, const Scope& s);
    Expr condition(int depth, const Scope& s);
    Expr common(Type type, int depth, const Scope& s);   // NVL, NVL2, DECODE, CASE
    Expr aggregate(Type type, int depth, const Scope& s);
    Expr subquery(Type type, int depth, const Scope& s);
    Expr smallInteger(int depth, const Scope& s);
    Expr days(int depth, const Scope& s);                 // what a date moves by
    Expr value(int depth, const Scope& s);                // of any of the three types

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T> const T& oneOf(const std::vector<T>& v) { return v[size_t(pick(int(v.size())))]; }
    Type anyType() { return Type(pick(3)); }

    std::mt19937_64 m_rng;
};

Generator::Scope tableScope(const Table& table);

} // namespace difffuzz
