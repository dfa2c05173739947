// What the server's planner can fold to a constant NULL before a statement runs, and the
// operands the emitter writes so that it cannot.
//
// The planner replaces a strict operator or function that has a constant NULL argument by
// NULL without evaluating its other arguments, and folds a CASE (DECODE, NVL2, ...) whose
// conditions are constants to the branch they choose; so CEIL(NULL) - 1 / A.N, or an
// always-NULL DECODE beside 1 / A.N, would answer NULL where Oracle evaluates every
// operand and raises the division's error. An operand that can fold to NULL beside one
// that can raise is written behind a barrier the planner does not fold through: a
// constant as a sub-select, a value of the rows beside a NULL of its type from one. In a
// run of operators the value so far is guarded instead where it is the one that folds,
// so that a GROUP BY expression the run starts with is still written as it is. Only what
// the server works out as the statement runs can raise an error that a fold skips (a
// constant it works out beforehand raises it then): literals, columns, binds and the
// clock are never guarded, nor is anything beside them alone (a text column or bind,
// which may be read as a number, aside), so the product's plain expressions are written
// as they were.
#pragma once

#include "db/dialect/Tree.h"

#include <cstdint>
#include <vector>

namespace db::postgres {

class FoldBarriers {
public:
    // `literalsAtRunTime`: the statement's literals are values of its run (a query run once
    // more in order, see EmitOptions), which fold nothing.
    explicit FoldBarriers(const dialect::Tree& tree, bool literalsAtRunTime = false);

    // n is written behind a barrier
    bool around(int n) const { return has(n, Around); }
    // n, an operand of a run of operators, is preceded by a barrier around the value so far
    bool before(int n) const { return has(n, Before); }
    // n reads no column, bind, clock, routine, aggregate or subquery: the planner can work
    // it out, and its barrier is a sub-select
    bool constant(int n) const;
    bool nullCondition(int n) const;
    // n is a constant, or may be a choice (CASE, DECODE, NVL2, NVL) that the planner makes
    // of constants among values of the rows: NVL2('a', 'a', A.T) is 'a' before the run.
    // Erring on the side of settled costs a barrier, never an answer.
    bool settled(int n) const;

private:
    enum : std::uint8_t { Around = 1, Before = 2, ConstantKnown = 4, Constant = 8, AtRun = 16, SettledKnown = 32, Settled = 64 };

    bool has(int n, std::uint8_t f) const { return n >= 0 && size_t(n) < m_flags.size() && (m_flags[size_t(n)] & f); }
    void set(int n, std::uint8_t f) { m_flags[size_t(n)] |= f; }
    bool settledNode(int n) const;
    bool visit(int n);
    bool visitNode(int n);
    bool atRun(int n) const;
    bool chain(const dialect::Node& node);
    bool choice(const dialect::Node& node);
    bool call(int n);
    void guardBeside(const std::vector<int>& kids, std::vector<bool>& folds);
    bool guardable(int n) const;
    bool mayRaise(int n) const;

    const dialect::Tree& m_tree;
    const bool m_literalsAtRunTime;
    mutable std::vector<std::uint8_t> m_flags;
};

} // namespace db::postgres
