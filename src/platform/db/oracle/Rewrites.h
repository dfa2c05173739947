// Expression-level rewrites of the Oracle dialect into SQLite, applied to one level of
// the parenthesis tree and, recursively, to its groups:
//   SYSDATE / USER       -> reserved binds (or functions inside DDL)
//   pkg.routine[(args)]  -> the routine's SQLite function (registered routines)
//   NVL -> IFNULL, MINUS -> EXCEPT, ^= -> <>, '' -> NULL, :bind -> :BIND
//   a / b                -> a * 1.0 / b       (Oracle numbers never divide as integers)
//   a || b || c          -> ORA_CONCAT(a, b, c) (NULL as empty text, numbers as Oracle writes them)
#pragma once

#include "db/oracle/Routines.h"
#include "db/oracle/SyntaxTree.h"

namespace db::oracle {

struct RewriteOptions {
    bool clockAsBinds = true;     // false inside DDL, where binds are not allowed
    const RoutineSet* routines = nullptr;   // the connection's routines; none when null
};

void rewriteLevel(Nodes& level, const RewriteOptions& options);

// Length (in nodes) of the dotted chain word(.word)* starting at `i`, 1 for a lone word.
size_t chainLength(const Nodes& level, size_t i);
QString chainName(const Nodes& level, size_t i, size_t parts);   // upper case, dotted

// Words that never name a function or a column (used to find primaries and aliases).
bool isReservedWord(const Node& n);

} // namespace db::oracle
