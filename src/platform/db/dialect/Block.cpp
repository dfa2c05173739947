// Anonymous blocks BEGIN ... END; as a list of steps run in order as one unit: DML,
// calls of the connection's routines (run as a query selecting the call), COMMIT,
// ROLLBACK and NULL. Nested BEGIN ... END inside a block run as part of it.
#include "db/dialect/Statement.h"

#include "db/Error.h"
#include "db/dialect/Parser.h"

namespace db::dialect {

namespace {

[[noreturn]] void plsError(const Token& at, const QString& detail) {
    throw Error(QStringLiteral("ORA-06550: line 1, column %1:\n%2").arg(at.pos + 1).arg(detail), 6550);
}

[[noreturn]] void unexpected(const Token& at) {
    plsError(at, QStringLiteral("PLS-00103: Encountered the symbol \"%1\"").arg(tokenSql(at).toUpper()));
}

// The statements between BEGIN and the block's last END, split at top-level semicolons.
std::vector<std::vector<Token>> bodyStatements(const std::vector<Token>& t) {
    if (t[0].isWord("DECLARE")) plsError(t[0], QStringLiteral("PLS-00103: declarations are not supported here"));
    size_t end = t.size();
    while (end > 1 && (t[end - 1].isOp(";") || t[end - 1].isOp("/"))) --end;
    if (end > 2 && t[end - 1].kind == TokenKind::Word && !t[end - 1].isWord("END") && t[end - 2].isWord("END")) --end;  // END label
    if (end < 2 || !t[end - 1].isWord("END"))
        plsError(t.back(), QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
    std::vector<std::vector<Token>> out(1);
    int depth = 0;
    for (size_t i = 1; i + 1 < end; ++i) {
        const Token& k = t[i];
        if (k.isOp("(")) ++depth;
        if (k.isOp(")")) --depth;
        if (depth == 0 && k.isOp(";")) out.emplace_back();
        else out.back().push_back(k);
    }
    return out;
}

Statement routineCall(std::vector<Token> tokens, const RoutineSet& routines) {
    if (tokens[0].kind != TokenKind::Word) unexpected(tokens[0]);
    Statement s;
    s.kind = Statement::Kind::Query;
    s.tokens = std::move(tokens);
    Parser p(s.tokens, routines, s.tree);
    s.tree.root = p.routineCall();
    if (!p.atEnd()) unexpected(s.tokens.back());
    return s;
}

Statement step(std::vector<Token> s, const RoutineSet& routines, const Catalog& catalog) {
    const Token& first = s[0];
    const bool alone = s.size() == 1 || (s.size() == 2 && s[1].isWord("WORK"));
    Statement out;
    if (first.isWord("NULL") && s.size() == 1) return out;
    if (first.isWord("COMMIT") && alone) { out.kind = Statement::Kind::Commit; return out; }
    if (first.isWord("ROLLBACK") && alone) { out.kind = Statement::Kind::Rollback; return out; }
    static const char* const dml[] = {"INSERT", "UPDATE", "DELETE", "WITH", "SELECT"};
    for (const char* w : dml)
        if (first.isWord(w)) return parseTokens(std::move(s), routines, catalog);
    return routineCall(std::move(s), routines);
}

} // namespace

std::vector<Statement> blockSteps(const std::vector<Token>& tokens, const RoutineSet& routines, const Catalog& catalog) {
    std::vector<Statement> steps;
    for (std::vector<Token>& s : bodyStatements(tokens)) {
        while (!s.empty() && s[0].isWord("BEGIN")) s.erase(s.begin());
        if (s.empty() || (s[0].isWord("END") && s.size() <= 2)) continue;
        if (s[0].isWord("EXCEPTION") || s[0].isWord("IF") || s[0].isWord("FOR") || s[0].isWord("LOOP"))
            plsError(s[0], QStringLiteral("PLS-00103: \"%1\" is not supported in this block").arg(s[0].text.toUpper()));
        steps.push_back(step(std::move(s), routines, catalog));
    }
    return steps;
}

} // namespace db::dialect
