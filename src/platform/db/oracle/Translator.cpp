// Statement classification and SQL translation of the Oracle dialect: see Translator.h.
#include "db/oracle/Translator.h"

#include "db/Error.h"
#include "db/oracle/Block.h"
#include "db/oracle/Rewrites.h"
#include "db/oracle/SelectList.h"

namespace db::oracle {

namespace {

bool isDdl(const std::vector<Token>& t) {
    return !t.empty() && (t[0].isWord("CREATE") || t[0].isWord("ALTER") || t[0].isWord("DROP"));
}

// "DELETE table WHERE ..." is Oracle; SQLite needs "DELETE FROM table".
void addDeleteFrom(Nodes& tree) {
    if (tree.size() >= 2 && tree[0].isWord("DELETE") && !tree[1].isWord("FROM"))
        tree.insert(tree.begin() + 1, makeWord(QStringLiteral("FROM")));
}

bool isAlone(const std::vector<Token>& t, const char* word) {
    return t[0].isWord(word) && (t.size() == 1 || (t.size() == 2 && t[1].isWord("WORK")));
}

bool isKnownVerb(const Token& first) {
    static const char* const verbs[] = {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH", "CREATE", "DROP", "ALTER",
                                        "SAVEPOINT", "RELEASE", "TRUNCATE", "REPLACE", "PRAGMA", "ANALYZE", "VACUUM",
                                        "REINDEX", "EXPLAIN", "ROLLBACK"};
    for (const char* v : verbs)
        if (first.isWord(v)) return true;
    return first.isOp("(");   // (SELECT ...) UNION ...
}

Translation setRole(const std::vector<Token>& t) {
    // SET ROLE name [IDENTIFIED BY password]
    Translation tr;
    tr.kind = Translation::Kind::SetRole;
    const bool shapeOk = t.size() == 3 || (t.size() == 6 && t[3].isWord("IDENTIFIED") && t[4].isWord("BY"));
    if (!shapeOk || !(t[2].kind == TokenKind::Word || t[2].kind == TokenKind::QuotedIdent))
        throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933);
    tr.role = t[2].kind == TokenKind::Word ? t[2].text.toUpper() : t[2].text;
    if (t.size() == 6) tr.rolePassword = t[5].text;
    return tr;
}

// LOCK TABLE name IN mode MODE: the lock is the write lock of the table's schema file,
// whatever the mode, taken by a delete that matches no row and held to the end of the
// transaction. The wait is the connection's busy wait, not NOWAIT or WAIT n.
Translation lockTable(const std::vector<Token>& t, const RoutineSet& routines) {
    size_t in = 2;
    QString table;
    for (; in < t.size() && !t[in].isWord("IN"); ++in) table += tokenSql(t[in]);
    const bool shapeOk = in > 2 && in + 2 < t.size() && t.back().isWord("MODE") && !t[in + 1].isWord("MODE");
    if (!shapeOk) throw Error(QStringLiteral("ORA-00933: SQL command not properly ended"), 933);
    Translation tr;
    tr.kind = Translation::Kind::LockTable;
    tr.sql = translateSql(tokenize(QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(table)), tr, routines);
    return tr;
}

} // namespace

QString translateSql(std::vector<Token> tokens, Translation& tr, const RoutineSet& routines) {
    while (!tokens.empty() && (tokens.back().isOp(";") || tokens.back().isOp("/"))) tokens.pop_back();
    RewriteOptions options;
    options.clockAsBinds = !isDdl(tokens);
    options.routines = &routines;
    Nodes tree = buildTree(tokens);
    analyseSelectLists(tree, tr, routines);
    rewriteLevel(tree, options);
    addDeleteFrom(tree);
    return emitSql(tree);
}

Translation translateStatement(const QString& oracleText, const RoutineSet& routines) {
    std::vector<Token> t = tokenize(oracleText);
    Translation tr;
    if (t.empty()) return tr;
    if (t[0].isWord("BEGIN") || t[0].isWord("DECLARE")) {
        tr.kind = Translation::Kind::Block;
        tr.steps = translateBlock(t, routines);
        return tr;
    }
    if (t[0].isWord("SET") && t.size() > 1 && t[1].isWord("ROLE")) return setRole(t);
    while (t.size() > 1 && t.back().isOp(";")) t.pop_back();
    if (isAlone(t, "COMMIT")) { tr.kind = Translation::Kind::Commit; return tr; }
    if (isAlone(t, "ROLLBACK")) { tr.kind = Translation::Kind::Rollback; return tr; }
    if (t[0].isWord("LOCK") && t.size() > 1 && t[1].isWord("TABLE")) return lockTable(t, routines);
    if (!isKnownVerb(t[0])) throw Error(QStringLiteral("ORA-00900: invalid SQL statement"), 900);
    if (t[0].isWord("TRUNCATE") && t.size() > 1 && t[1].isWord("TABLE")) {
        // TRUNCATE TABLE t -> DELETE FROM t
        t[0].text = QStringLiteral("DELETE");
        t[1].text = QStringLiteral("FROM");
    }
    tr.kind = Translation::Kind::Sql;
    tr.sql = translateSql(std::move(t), tr, routines);
    return tr;
}

} // namespace db::oracle
