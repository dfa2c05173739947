// The front end of the Oracle dialect: one statement's text read into what a back end
// runs. Queries and DML become a typed tree (Tree.h); anonymous blocks become their
// steps; SET ROLE, COMMIT, ROLLBACK and LOCK TABLE become commands; other statements
// (DDL and the embedded database's own commands) pass through as their tokens.
#pragma once

#include "db/dialect/Catalog.h"
#include "db/dialect/Routines.h"
#include "db/dialect/Tokenizer.h"
#include "db/dialect/Tree.h"

#include <vector>

namespace db::dialect {

// A result column: the name Oracle gives it, its type, and whether the name is kept as
// written (quoted, or the heading of an unaliased expression) rather than upper case.
struct ResultColumn {
    QString name;
    Type type = Type::Unknown;
    bool kept = false;
};

struct Statement {
    enum class Kind { Query, Dml, Raw, Block, SetRole, Commit, Rollback, LockTable, Nothing };
    Kind kind = Kind::Nothing;
    std::vector<Token> tokens;            // Query, Dml, Raw, LockTable
    Tree tree;                            // Query, Dml; LockTable: the table
    std::vector<ResultColumn> columns;    // Query: the select list's columns (stars expanded
                                          // where the catalogue knows the table)
    std::vector<Statement> steps;         // Block: Query (routine calls), Dml, Commit,
                                          // Rollback, Nothing, in order
    QString role;                         // SetRole
    QString rolePassword;                 // SetRole; never cached, never shown
    QString lockMode;                     // LockTable: the mode's words (ROW SHARE, EXCLUSIVE, ...)
    bool lockNoWait = false;              // LockTable: NOWAIT
    int depth = 0;                        // the nesting the parse needed (Depth.h)
};

// Reads one statement. Throws db::Error with an Oracle text (no statement set). Call it
// inside runWithStackFor(nestingDepth(tokenize(text)), ...) when the text may nest deeply;
// readStatement does so itself.
Statement parseTokens(std::vector<Token> tokens, const RoutineSet& routines, const Catalog& catalog);
Statement readStatement(const QString& text, const RoutineSet& routines, const Catalog& catalog);

// Gives every expression of a query or DML tree its Oracle type and returns the query's
// result columns (Types.cpp).
std::vector<ResultColumn> typeTree(Tree& tree, const std::vector<Token>& tokens, const Catalog& catalog);

} // namespace db::dialect
