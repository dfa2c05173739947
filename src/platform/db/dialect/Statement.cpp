// Statement classification and reading: see Statement.h.
#include "db/dialect/Statement.h"

#include "db/Error.h"
#include "db/dialect/Depth.h"
#include "db/dialect/Parser.h"

namespace db::dialect {

namespace {

bool isAlone(const std::vector<Token>& t, const char* word) {
    return t[0].isWord(word) && (t.size() == 1 || (t.size() == 2 && t[1].isWord("WORK")));
}

bool isRawVerb(const Token& first) {
    static const char* const verbs[] = {"CREATE", "DROP", "ALTER", "SAVEPOINT", "RELEASE", "REPLACE",
                                        "PRAGMA", "ANALYZE", "VACUUM", "REINDEX", "EXPLAIN", "MERGE"};
    for (const char* v : verbs)
        if (first.isWord(v)) return true;
    return false;
}

[[noreturn]] void notEnded() { throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933); }

Statement setRole(const std::vector<Token>& t) {
    // SET ROLE name [IDENTIFIED BY password]
    Statement s;
    s.kind = Statement::Kind::SetRole;
    const bool shapeOk = t.size() == 3 || (t.size() == 6 && t[3].isWord("IDENTIFIED") && t[4].isWord("BY"));
    if (!shapeOk || !(t[2].kind == TokenKind::Word || t[2].kind == TokenKind::QuotedIdent)) notEnded();
    s.role = t[2].kind == TokenKind::Word ? t[2].text.toUpper() : t[2].text;
    if (t.size() == 6) s.rolePassword = t[5].text;
    return s;
}

// LOCK TABLE name IN mode MODE [NOWAIT]
Statement lockTable(std::vector<Token> t, const RoutineSet& routines) {
    size_t in = 2;
    while (in < t.size() && !t[in].isWord("IN")) ++in;
    const bool noWait = !t.empty() && t.back().isWord("NOWAIT");
    const size_t end = noWait ? t.size() - 1 : t.size();
    const bool shapeOk = in > 2 && in + 2 < end && t[end - 1].isWord("MODE") && !t[in + 1].isWord("MODE");
    if (!shapeOk) notEnded();
    Statement s;
    s.kind = Statement::Kind::LockTable;
    s.lockNoWait = noWait;
    for (size_t i = in + 1; i + 1 < end; ++i) {
        if (t[i].kind != TokenKind::Word) notEnded();
        s.lockMode += (s.lockMode.isEmpty() ? QString() : QStringLiteral(" ")) + t[i].text.toUpper();
    }
    // Oracle's modes; SHARE UPDATE is the old name of ROW SHARE
    static const QStringList modes = {QStringLiteral("ROW SHARE"), QStringLiteral("ROW EXCLUSIVE"), QStringLiteral("SHARE UPDATE"),
                                      QStringLiteral("SHARE"), QStringLiteral("SHARE ROW EXCLUSIVE"), QStringLiteral("EXCLUSIVE")};
    if (!modes.contains(s.lockMode)) notEnded();
    if (s.lockMode == QLatin1String("SHARE UPDATE")) s.lockMode = QStringLiteral("ROW SHARE");
    s.tokens.assign(t.begin() + 2, t.begin() + qsizetype(in));
    Parser p(s.tokens, routines, s.tree);
    s.tree.root = p.lockedTable();
    p.expectEnd();
    return s;
}

Statement parsed(Statement::Kind kind, std::vector<Token> tokens, const RoutineSet& routines, const Catalog& catalog,
                 int (Parser::*read)()) {
    Statement s;
    s.kind = kind;
    s.tokens = std::move(tokens);
    Parser p(s.tokens, routines, s.tree);
    s.tree.root = (p.*read)();
    p.expectEnd();
    s.columns = typeTree(s.tree, s.tokens, catalog);
    return s;
}

} // namespace

std::vector<Statement> blockSteps(const std::vector<Token>& tokens, const RoutineSet& routines, const Catalog& catalog);

Statement parseTokens(std::vector<Token> t, const RoutineSet& routines, const Catalog& catalog) {
    Statement s;
    if (t.empty()) return s;
    if (t[0].isWord("BEGIN") || t[0].isWord("DECLARE")) {
        s.kind = Statement::Kind::Block;
        s.steps = blockSteps(t, routines, catalog);
        return s;
    }
    if (t[0].isWord("SET") && t.size() > 1 && t[1].isWord("ROLE")) return setRole(t);
    while (!t.empty() && (t.back().isOp(";") || (t.back().isOp("/") && t.size() > 1))) t.pop_back();
    if (t.empty()) return s;
    if (isAlone(t, "COMMIT")) { s.kind = Statement::Kind::Commit; return s; }
    if (isAlone(t, "ROLLBACK")) { s.kind = Statement::Kind::Rollback; return s; }
    if (t[0].isWord("LOCK") && t.size() > 1 && t[1].isWord("TABLE")) return lockTable(std::move(t), routines);
    if (t[0].isWord("TRUNCATE") && t.size() > 1 && t[1].isWord("TABLE")) {
        // TRUNCATE TABLE t: every row deleted
        t.erase(t.begin());
        t[0].text = QStringLiteral("DELETE");
        t.insert(t.begin() + 1, Token{TokenKind::Word, QStringLiteral("FROM"), t[0].pos, 0, true, false});
    }
    if (isRawVerb(t[0]) || t[0].isWord("ROLLBACK")) {
        s.kind = Statement::Kind::Raw;
        s.tokens = std::move(t);
        return s;
    }
    if (t[0].isWord("SELECT") || t[0].isWord("WITH") || t[0].isOp("("))
        return parsed(Statement::Kind::Query, std::move(t), routines, catalog, &Parser::query);
    if (t[0].isWord("INSERT")) return parsed(Statement::Kind::Dml, std::move(t), routines, catalog, &Parser::insert);
    if (t[0].isWord("UPDATE")) return parsed(Statement::Kind::Dml, std::move(t), routines, catalog, &Parser::update);
    if (t[0].isWord("DELETE")) return parsed(Statement::Kind::Dml, std::move(t), routines, catalog, &Parser::deleteRows);
    throw Error(QStringLiteral("ORA-00900: invalid SQL statement"), 900);
}

Statement readStatement(const QString& text, const RoutineSet& routines, const Catalog& catalog) {
    std::vector<Token> tokens = tokenize(text);
    const int depth = nestingDepth(tokens);
    Statement s;
    runWithStackFor(depth, [&] { s = parseTokens(std::move(tokens), routines, catalog); });
    s.depth = depth;
    return s;
}

} // namespace db::dialect
