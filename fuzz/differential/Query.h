// The differential fuzzer's queries: a small typed tree that renders as Oracle-dialect
// text and that the shrinker rewrites.
#pragma once

#include "Fixture.h"

#include <optional>
#include <string>
#include <vector>

namespace difffuzz {

// An expression: its text pieces around its operands (text[0] kid0 text[1] ... text[n]).
struct Expr {
    Type type = Type::Number;
    std::vector<std::string> text;
    std::vector<Expr> kids;
    // Whether an operand may stand in for the whole; not for aggregates and subqueries,
    // whose operands belong to another scope.
    bool hoistable = true;
};

struct Select {
    bool distinct = false;
    std::vector<Expr> items;
    std::string from;                 // "VELSO.FZ_A A", "DUAL"
    std::optional<Expr> where;
    std::vector<Expr> groupBy;
    std::optional<Expr> having;
};

struct Query {
    std::vector<Select> terms;        // one, or the terms of a compound
    std::vector<std::string> ops;     // UNION, UNION ALL, MINUS, INTERSECT between terms
    bool ordered = true;              // ORDER BY every result column
    std::vector<std::string> order;   // per column: "", " DESC", " NULLS FIRST", ...
};

std::string render(const Expr& e);
std::string render(const Query& q);

// Every expression of the query, depth first (roots before their operands).
std::vector<Expr*> expressions(Query& q);

// A fixed literal of a type, for the shrinker and the generator's leaves.
Expr literal(Type type, const std::string& text);

} // namespace difffuzz
