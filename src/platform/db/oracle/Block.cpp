// Anonymous blocks: see Block.h.
#include "db/oracle/Block.h"

#include "db/Error.h"
#include "db/oracle/Routines.h"

namespace db::oracle {

namespace {

// Turns the tokens of one BEGIN ... END block into a flat list of steps. translateBlock has
// bodyStatements cut the body at its semicolons, drops nested BEGIN and END markers, and hands the
// rest to statementStep, which picks the step kind and passes bare procedure calls to routineCall.
// One scratch Translation is lent to each translateSql call and then dropped, since a step keeps
// only its kind and SQL text. Refused input throws while the list is being built, so the caller
// never receives part of a block.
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
    // Steps over the name in `END name;` so that the next test finds END. A last word that is
    // itself END is kept, or `END END` would lose its outer one.
    if (end > 2 && t[end - 1].kind == TokenKind::Word && !t[end - 1].isWord("END") && t[end - 2].isWord("END")) --end;  // END label
    if (end < 2 || !t[end - 1].isWord("END"))
        plsError(t.back(), QStringLiteral("PLS-00103: Encountered the symbol \"end-of-file\""));
    // Each semicolon opens a new list, so `BEGIN a; END;` gives {a} and an empty list, which
    // translateBlock skips.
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

Step routineCall(std::vector<Token> tokens, Translation& scratch, const RoutineSet& routines) {
    // name(.name)* [( args )]  ->  SELECT fn(args)
    size_t i = 1;
    QString name = tokens[0].text.toUpper();
    while (i + 1 < tokens.size() && tokens[i].isOp(".") && tokens[i + 1].kind == TokenKind::Word) {
        name += u'.' + tokens[i + 1].text.toUpper();
        i += 2;
    }
    if (i < tokens.size() && !tokens[i].isOp("(")) unexpected(tokens[i]);
    if (!routines.contains(name))
        plsError(tokens[0], QStringLiteral("PLS-00201: identifier '%1' must be declared").arg(name));
    Token select;
    select.kind = TokenKind::Word;
    select.text = QStringLiteral("SELECT");
    // Inserted only after the checks above, which index from the name. `pkg.run(1)` is translated
    // as `SELECT pkg.run(1)`.
    tokens.insert(tokens.begin(), select);
    tokens[1].spaceBefore = true;
    return Step{StepKind::Sql, translateSql(std::move(tokens), scratch, routines)};
}

Step statementStep(std::vector<Token> s, Translation& scratch, const RoutineSet& routines) {
    const Token& first = s[0];
    // Longer forms are not treated as plain ones: `ROLLBACK TO sp` falls through to routineCall,
    // which rejects the symbol TO.
    const bool alone = s.size() == 1 || (s.size() == 2 && s[1].isWord("WORK"));
    if (first.isWord("NULL") && s.size() == 1) return Step{StepKind::Nothing, {}};
    if (first.isWord("COMMIT") && alone) return Step{StepKind::Commit, {}};
    if (first.isWord("ROLLBACK") && alone) return Step{StepKind::Rollback, {}};
    static const char* const dml[] = {"INSERT", "UPDATE", "DELETE", "MERGE", "WITH", "SELECT"};
    for (const char* w : dml)
        if (first.isWord(w)) return Step{StepKind::Sql, translateSql(std::move(s), scratch, routines)};
    if (first.kind == TokenKind::Word) return routineCall(std::move(s), scratch, routines);
    unexpected(first);
}

} // namespace

std::vector<Step> translateBlock(const std::vector<Token>& tokens, const RoutineSet& routines) {
    std::vector<Step> steps;
    Translation scratch;
    for (std::vector<Token>& s : bodyStatements(tokens)) {
        // nested BEGIN ... END run as part of this block
        while (!s.empty() && s[0].isWord("BEGIN")) s.erase(s.begin());
        // `BEGIN BEGIN a; END; b; END;` arrives as {BEGIN a}, {END}, {b} and {}. Only a and b
        // become steps; the size limit of 2 leaves room for a label after END.
        if (s.empty() || (s[0].isWord("END") && s.size() <= 2)) continue;
        if (s[0].isWord("EXCEPTION") || s[0].isWord("IF") || s[0].isWord("FOR") || s[0].isWord("LOOP"))
            plsError(s[0], QStringLiteral("PLS-00103: \"%1\" is not supported in this block").arg(s[0].text.toUpper()));
        steps.push_back(statementStep(std::move(s), scratch, routines));
    }
    return steps;
}

} // namespace db::oracle
