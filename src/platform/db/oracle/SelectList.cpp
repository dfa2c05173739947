// Select-list analysis: see SelectList.h.
#include "db/oracle/SelectList.h"

#include "db/oracle/NumberText.h"
#include "db/oracle/Rewrites.h"

namespace db::oracle {

namespace {

bool endsSelectList(const Node& n) {
    static const char* const words[] = {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER",
                                        "UNION", "MINUS", "INTERSECT", "EXCEPT"};
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return false;
}

bool isPseudoColumn(const Node& n) {
    return n.isWord("SYSDATE") || n.isWord("SYSTIMESTAMP") || n.isWord("CURRENT_DATE") || n.isWord("USER")
        || n.isWord("NULL") || n.isWord("ROWNUM") || n.isWord("LOCALTIMESTAMP");
}

// A column reference: name(.name)* that is not a routine or a pseudo-column.
bool isColumnReference(const Nodes& l, size_t from, size_t to, const RoutineSet& routines) {
    const size_t parts = chainLength(l, from);
    if (parts == 0 || from + 2 * parts - 1 != to) return false;
    if (parts == 1 && isPseudoColumn(l[from])) return false;
    return parts == 1 || !routines.contains(chainName(l, from, parts));
}

bool isStar(const Nodes& l, size_t from, size_t to) { return to > from && l[to - 1].isOp("*") && (to - from == 1 || l[to - 2].isOp(".")); }

// Index of the alias of item [from, to), or `to` when it has none.
size_t aliasIndex(const Nodes& l, size_t from, size_t to) {
    if (to - from < 2 || !isNamePart(l[to - 1])) return to;
    const Node& last = l[to - 1];
    const Node& before = l[to - 2];
    if (before.isWord("AS")) return to - 1;
    if (last.is(TokenKind::Word) && isReservedWord(last)) return to;
    if (before.is(TokenKind::Op)) return to;
    return to - 1;
}

void analyseItem(Nodes& l, size_t from, size_t& to, Translation& out, const RoutineSet& routines) {
    if (from >= to || isStar(l, from, to)) return;
    const size_t alias = aliasIndex(l, from, to);
    size_t exprEnd = alias;
    if (alias < to && alias > from && l[alias - 1].isWord("AS")) --exprEnd;
    QString name;
    if (alias < to) {
        const Node& a = l[alias];
        name = a.is(TokenKind::QuotedIdent) ? a.tok.text : a.tok.text.toUpper();
        if (a.is(TokenKind::QuotedIdent)) out.keptNames.insert(name);
    } else if (isColumnReference(l, from, to, routines)) {
        const Node& last = l[to - 1];
        name = last.is(TokenKind::QuotedIdent) ? last.tok.text : last.tok.text.toUpper();
        if (last.is(TokenKind::QuotedIdent)) out.keptNames.insert(name);
    } else {
        name = headingText(l, from, to);
        out.keptNames.insert(name);
        l.insert(l.begin() + qsizetype(to), {makeWord(QStringLiteral("AS")), makeToken(TokenKind::QuotedIdent, name)});
        to += 2;
    }
    if (isDateExpression(l, from, exprEnd)) out.dateColumns.insert(name);
}

void analyseList(Nodes& l, size_t from, size_t to, Translation& out, const RoutineSet& routines) {
    // items right to left, so that inserting an alias leaves the earlier positions valid
    std::vector<std::pair<size_t, size_t>> items;
    size_t start = from;
    for (size_t j = from; j <= to; ++j) {
        if (j == to || l[j].isOp(",")) {
            items.emplace_back(start, j);
            start = j + 1;
        }
    }
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        size_t end = it->second;
        analyseItem(l, it->first, end, out, routines);
    }
}

bool isDateFunction(const Node& n) {
    return n.isWord("TRUNC") || n.isWord("ROUND") || n.isWord("NVL") || n.isWord("GREATEST") || n.isWord("LEAST")
        || n.isWord("ADD_MONTHS") || n.isWord("LAST_DAY");
}

bool isSetOperator(const Node& n) {
    return n.isWord("UNION") || n.isWord("INTERSECT") || n.isWord("MINUS") || n.isWord("EXCEPT");
}

bool isCompound(const Nodes& l) {
    for (const Node& n : l)
        if (isSetOperator(n)) return true;
    return false;
}

// A text literal that is exactly how a number is written ('0', '12', '-3'; not '007').
bool isNumberText(const Node& n) {
    if (!n.is(TokenKind::String) || n.tok.text.isEmpty()) return false;
    const QByteArray text = n.tok.text.toUtf8();
    double value = 0;
    return parseNumber(text.constData(), int(text.size()), value) && numberText(value) == text.toStdString();
}

// Oracle gives every column of a set operation one type. The stand-in keeps codes that
// the ERP writes as text (and compares with numbers) as numbers, so a branch that adds
// such a code as a text literal ('0' for "all") would leave SQLite with two storage
// classes in one column: numbers sort before any text, and the column's type would
// follow whichever row comes first. Literals written exactly as numbers therefore stand
// as numbers in the select lists of a set operation; other texts stay texts.
void numberLiteralsOfSetOperation(Nodes& l, size_t from, size_t to) {
    size_t start = from;
    for (size_t j = from; j <= to; ++j) {
        if (j < to && !l[j].isOp(",")) continue;
        const size_t alias = aliasIndex(l, start, j);
        const size_t exprEnd = alias < j && alias > start && l[alias - 1].isWord("AS") ? alias - 1 : alias;
        if (exprEnd == start + 1 && isNumberText(l[start])) {
            const bool space = l[start].tok.spaceBefore;
            l[start] = makeToken(TokenKind::Number, l[start].tok.text, space);
        }
        start = j + 1;
    }
}

} // namespace

bool isDateExpression(const Nodes& l, size_t from, size_t to) {
    if (to <= from) return false;
    if (to - from == 1) {
        const Node& n = l[from];
        if (n.isGroup()) return isDateExpression(n.kids, 0, n.kids.size());
        return n.isWord("SYSDATE") || n.isWord("SYSTIMESTAMP") || n.isWord("CURRENT_DATE") || n.isWord("LOCALTIMESTAMP");
    }
    if (to - from == 2 && l[from + 1].isGroup()) {
        if (l[from].isWord("TO_DATE")) return true;
        if (!isDateFunction(l[from])) return false;
        const auto args = splitAtCommas(l[from + 1].kids);
        return !args.empty() && isDateExpression(args.front(), 0, args.front().size());
    }
    // date +/- numbers: exactly one date term, added
    int dateTerms = 0;
    bool dateAdded = false;
    bool minus = false;
    size_t termStart = from;
    bool split = false;
    for (size_t j = from; j <= to; ++j) {
        const bool binary = j < to && j > termStart && (l[j].isOp("+") || l[j].isOp("-"));
        if (j < to && !binary) continue;
        if (j < to) split = true;
        if (j == to && !split) return false;
        if (isDateExpression(l, termStart, j)) {
            ++dateTerms;
            dateAdded = !minus;
        } else if (minus && !(j - termStart == 1 && (l[termStart].is(TokenKind::Number) || l[termStart].is(TokenKind::Bind)))) {
            return false;     // date - something that may be a date: a number of days
        }
        if (j < to) minus = l[j].isOp("-");
        termStart = j + 1;
    }
    return dateTerms == 1 && dateAdded;
}

void analyseSelectLists(Nodes& l, Translation& out, const RoutineSet& routines) {
    for (size_t i = 0; i < l.size(); ++i) {
        if (l[i].isGroup()) {
            analyseSelectLists(l[i].kids, out, routines);
            continue;
        }
        if (!l[i].isWord("SELECT")) continue;
        size_t from = i + 1;
        while (from < l.size() && (l[from].isWord("DISTINCT") || l[from].isWord("ALL") || l[from].isWord("UNIQUE")))
            ++from;
        size_t to = from;
        while (to < l.size() && !endsSelectList(l[to])) ++to;
        analyseList(l, from, to, out, routines);
        if (isCompound(l)) {
            to = from;
            while (to < l.size() && !endsSelectList(l[to])) ++to;
            numberLiteralsOfSetOperation(l, from, to);
        }
        i = from - 1;     // the loop goes on through the items' groups
    }
}

} // namespace db::oracle
