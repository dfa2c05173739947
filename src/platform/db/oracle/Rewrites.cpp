// Expression-level rewrites of the Oracle dialect: see Rewrites.h.
#include "db/oracle/Rewrites.h"

#include "db/Error.h"
#include "db/oracle/Concat.h"
#include "db/oracle/Routines.h"
#include "db/oracle/Translator.h"

#include <QHash>
#include <functional>

namespace db::oracle {

namespace {

// Rewrites one level of the parenthesis tree in place, from left to right, descending into each
// group as it is met. rewriteNode chooses by token kind; for a word it tries a dotted routine
// chain first and the table of single words second. Nodes are inserted and erased during the walk,
// so the index is shared by reference and node references must not be used after such a change.
// Concatenation chains are handled last, once the operands have their final form. The chain and
// reserved-word helpers also serve the concatenation and select-list code.
bool followedByGroup(const Nodes& level, size_t i) { return i + 1 < level.size() && level[i + 1].isGroup(); }

bool precededByDot(const Nodes& level, size_t i) { return i > 0 && level[i - 1].isOp("."); }

// The function form keeps its `()` inside the word's text instead of adding a Group node, so
// either form fills exactly one position.
Node clockNode(const char* bindName, const char* function, const RewriteOptions& o, bool space) {
    if (o.clockAsBinds) return makeToken(TokenKind::Bind, QString::fromLatin1(bindName), space);
    return makeWord(QString::fromLatin1(function) + QStringLiteral("()"), space);
}

// Single words with an Oracle meaning of their own; each returns true when it rewrote.
using WordRewrite = std::function<bool(Nodes&, size_t, const RewriteOptions&)>;

bool pseudoColumn(Nodes& level, size_t i, const char* bind, const char* function, const RewriteOptions& o) {
    // A following group or dot means the word is a name of something else. `USER.*` reaches this
    // test because its chain has length 1: the star is no name part.
    if (followedByGroup(level, i) || (i + 1 < level.size() && level[i + 1].isOp("."))) return false;
    Node n = clockNode(bind, function, o, level[i].tok.spaceBefore);
    // a column default must be in parentheses for SQLite: DEFAULT SYSDATE -> DEFAULT (ORA_SYSDATE())
    if (i > 0 && level[i - 1].isWord("DEFAULT")) n = makeGroup({clockNode(bind, function, o, false)}, n.tok.spaceBefore);
    level[i] = std::move(n);
    return true;
}

// Without a group behind it the word may be a column called NVL, so it is left alone. The
// arguments are rewritten when the walk reaches the group.
bool renameFunction(Nodes& level, size_t i, const char* to) {
    if (!followedByGroup(level, i)) return false;
    level[i].tok.text = QString::fromLatin1(to);
    return true;
}

// Keys are upper case, matching the lookup in rewriteNode. The three clock words share one bind,
// so with binds they all read the same value within a statement.
const QHash<QString, WordRewrite>& wordRewrites() {
    static const QHash<QString, WordRewrite> table = {
        {QStringLiteral("SYSDATE"), [](Nodes& l, size_t i, const RewriteOptions& o) { return pseudoColumn(l, i, sysdateBind, "ORA_SYSDATE", o); }},
        {QStringLiteral("SYSTIMESTAMP"), [](Nodes& l, size_t i, const RewriteOptions& o) { return pseudoColumn(l, i, sysdateBind, "ORA_SYSDATE", o); }},
        {QStringLiteral("CURRENT_DATE"), [](Nodes& l, size_t i, const RewriteOptions& o) { return pseudoColumn(l, i, sysdateBind, "ORA_SYSDATE", o); }},
        {QStringLiteral("USER"), [](Nodes& l, size_t i, const RewriteOptions& o) { return pseudoColumn(l, i, userBind, "ORA_USER", o); }},
        {QStringLiteral("NVL"), [](Nodes& l, size_t i, const RewriteOptions&) { return renameFunction(l, i, "IFNULL"); }},
        {QStringLiteral("MINUS"), [](Nodes& l, size_t i, const RewriteOptions&) { l[i].tok.text = QStringLiteral("EXCEPT"); return true; }},
    };
    return table;
}

[[noreturn]] void invalidIdentifier(const Nodes& level, size_t i, size_t parts) {
    QStringList names;
    for (size_t k = 0; k < parts; ++k) names << u'"' + level[i + 2 * k].tok.text.toUpper() + u'"';
    throw Error(QStringLiteral("ORA-00904: %1: invalid identifier").arg(names.join(u'.')), 904);
}

// Looks only at the node just before the chain. In `CREATE INDEX ix ON s.t (a)` that is ON, so (a)
// is taken as a column list and not as call arguments.
bool namesTable(const Nodes& level, size_t i) {
    if (i == 0) return false;
    static const char* const before[] = {"INTO", "TABLE", "REFERENCES", "ON", "VIEW", "INDEX", "EXISTS", "UPDATE", "FROM", "JOIN"};
    for (const char* w : before)
        if (level[i - 1].isWord(w)) return true;
    return false;
}

// A dotted chain naming a registered routine becomes a call of its SQLite function.
// Returns true when the chain at i was handled (rewritten or left as a column reference).
bool rewriteRoutineChain(Nodes& level, size_t i, const RoutineSet* routines) {
    const size_t parts = chainLength(level, i);
    if (parts < 2) return false;
    // Tries the longest name first, so a registered `S.P.F` wins over a registered `S.P`. Extra
    // parts are ignored: `a.b.c.d` is looked up as A.B.C and then A.B.
    for (size_t n = std::min<size_t>(parts, 3); n >= 2; --n) {
        const QString name = chainName(level, i, n);
        // With no routine set nothing matches, so a dotted call ends in ORA-00904 below unless it
        // names a table.
        if (!routines || !routines->contains(name)) continue;
        const bool space = level[i].tok.spaceBefore;
        // For n = 3 this erases the four nodes i + 1 to i + 4, leaving one node to hold the
        // function name.
        level.erase(level.begin() + qsizetype(i + 1), level.begin() + qsizetype(i + 2 * n - 1));
        level[i] = makeWord(routineFunctionName(name), space);
        // Oracle allows a call without parentheses, but SQLite would read the bare word as a
        // column, so an empty argument group is added.
        if (!followedByGroup(level, i)) level.insert(level.begin() + qsizetype(i + 1), makeGroup({}));
        return true;
    }
    // schema.function(...) that nobody registered: Oracle's "invalid identifier"; a table
    // name followed by its column list (INSERT INTO s.t (a, b)) is no call.
    if (followedByGroup(level, i + 2 * (parts - 1)) && !namesTable(level, i)) invalidIdentifier(level, i, parts);
    // Reporting a plain column reference as handled keeps its first word away from the single-word
    // table.
    return true;
}

void rewriteNode(Nodes& level, size_t& i, const RewriteOptions& o) {
    Node& n = level[i];
    switch (n.tok.kind) {
    case TokenKind::Group:
        rewriteLevel(n.kids, o);
        return;
    case TokenKind::String:
        if (n.tok.text.isEmpty()) level[i] = makeWord(QStringLiteral("NULL"), n.tok.spaceBefore);
        return;
    case TokenKind::Bind:
        // Bind names ignore letter case in Oracle, so `:id` and `:Id` must end up as one bind.
        n.tok.text = n.tok.text.toUpper();
        return;
    case TokenKind::Op:
        if (n.isOp("^=")) n.tok.text = QStringLiteral("<>");
        if (n.isOp("/")) {
            level.insert(level.begin() + qsizetype(i), {makeOp(QStringLiteral("*")), makeToken(TokenKind::Number, QStringLiteral("1.0"))});
            // Moves i to the slash, now two places further on. Otherwise the loop would meet the
            // same slash again and insert without end. `7 / 2` becomes `7 * 1.0 / 2`, which is 3.5
            // where SQLite's integer division gives 3.
            i += 2;
        }
        return;
    case TokenKind::Word: {
        // Later parts of a chain are names, so the column in `t.user` must not turn into the
        // current user.
        if (precededByDot(level, i)) return;
        // A false result means the level was not changed, so n is still valid for the lookup
        // below.
        if (rewriteRoutineChain(level, i, o.routines)) return;
        const auto it = wordRewrites().constFind(n.tok.text.toUpper());
        if (it != wordRewrites().cend()) it.value()(level, i, o);
        return;
    }
    default:
        return;
    }
}

} // namespace

bool isReservedWord(const Node& n) {
    static const QSet<QString> words = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("AND"),
        QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"), QStringLiteral("ON"),
        QStringLiteral("WHEN"), QStringLiteral("THEN"), QStringLiteral("ELSE"), QStringLiteral("END"),
        QStringLiteral("BY"), QStringLiteral("AS"), QStringLiteral("IS"), QStringLiteral("LIKE"),
        QStringLiteral("BETWEEN"), QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("ALL"),
        QStringLiteral("DISTINCT"), QStringLiteral("ORDER"), QStringLiteral("GROUP"), QStringLiteral("ESCAPE"),
        QStringLiteral("EXISTS"), QStringLiteral("INTO"), QStringLiteral("VALUES"), QStringLiteral("SET"),
        QStringLiteral("CASE"), QStringLiteral("NULL"), QStringLiteral("ASC"), QStringLiteral("DESC"),
        QStringLiteral("MINUS"), QStringLiteral("INTERSECT"), QStringLiteral("EXCEPT"), QStringLiteral("OVER"),
        QStringLiteral("PARTITION"), QStringLiteral("JOIN"), QStringLiteral("USING"), QStringLiteral("WITH"),
    };
    // Only unquoted words count: a quoted "ORDER" is an ordinary name.
    return n.is(TokenKind::Word) && words.contains(n.tok.text.toUpper());
}

// Returns 0 when i is past the end or not on a name, so callers need no check of their own. For
// `a.b.c` the loop tests positions 1 and 2, then 3 and 4, and returns 3; `t.*` gives 1.
size_t chainLength(const Nodes& level, size_t i) {
    if (i >= level.size() || !isNamePart(level[i])) return 0;
    size_t parts = 1;
    while (i + 2 * parts < level.size() && level[i + 2 * parts - 1].isOp(".") && isNamePart(level[i + 2 * parts]))
        ++parts;
    return parts;
}

// The caller must pass no more parts than chainLength reports. Quoted parts keep their case, so
// `pkg."Run"` gives PKG.Run.
QString chainName(const Nodes& level, size_t i, size_t parts) {
    QStringList names;
    for (size_t k = 0; k < parts; ++k) {
        const Node& n = level[i + 2 * k];
        names << (n.is(TokenKind::Word) ? n.tok.text.toUpper() : n.tok.text);
    }
    return names.join(u'.');
}

void rewriteLevel(Nodes& level, const RewriteOptions& options) {
    // The size is read again on each pass because rewriteNode can lengthen or shorten the level.
    for (size_t i = 0; i < level.size(); ++i) rewriteNode(level, i, options);
    // Runs after the walk so that a routine chain is already a name with its group, which the
    // operand search takes as one call.
    rewriteConcat(level);
}

} // namespace db::oracle
