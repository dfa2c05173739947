// Concatenation chains: see Concat.h. Operands are primaries: literals, binds, dotted
// names, function calls (with OVER (...)), parenthesised expressions, CASE ... END,
// each with an optional unary sign.
#include "db/oracle/Concat.h"

#include "db/Error.h"
#include "db/oracle/Rewrites.h"

namespace db::oracle {

namespace {

// Replaces each run of operands joined by || on one level with a single ORA_CONCAT call.
// rewriteConcat scans for the first || of a chain, uses primaryStart to walk back over the left
// operand and primaryEnd to walk forward over each right one, then splices the call in place of
// the whole range. Parenthesised text is one Group node here, so its contents are left to the
// caller's recursion. An operand that cannot be found raises ORA-00936.
[[noreturn]] void missingExpression() {
    throw Error(QStringLiteral("ORA-00936: missing expression"), 936);
}

// In `a - b` a name stands before the sign, so it is binary; in `x = -b` an operator does, so it
// is unary.
bool isOperatorBefore(const Nodes& l, size_t j) {
    // true when position j-1 cannot end an operand, so a sign at j is unary
    if (j == 0) return true;
    const Node& p = l[j - 1];
    return (p.is(TokenKind::Op) && !p.isOp(".")) || isReservedWord(p);
}

size_t matchCaseForward(const Nodes& l, size_t start) {
    int depth = 0;
    for (size_t j = start; j < l.size(); ++j) {
        if (l[j].isWord("CASE")) ++depth;
        else if (l[j].isWord("END") && --depth == 0) return j;
    }
    missingExpression();
}

size_t matchCaseBackward(const Nodes& l, size_t end) {
    int depth = 0;
    // The decrement inside the condition lets index 0 be visited without the unsigned counter
    // wrapping.
    for (size_t j = end + 1; j-- > 0;) {
        if (l[j].isWord("END")) ++depth;
        else if (l[j].isWord("CASE") && --depth == 0) return j;
    }
    missingExpression();
}

// One past the last node of the primary that starts at `start`.
size_t primaryEnd(const Nodes& l, size_t start) {
    if (start >= l.size()) missingExpression();
    const Node& n = l[start];
    if (n.isOp("-") || n.isOp("+")) return primaryEnd(l, start + 1);
    // Must come before the name test: CASE is a reserved word and would otherwise end as a
    // one-node operand.
    if (n.isWord("CASE")) return matchCaseForward(l, start) + 1;
    if (isNamePart(n) && !isReservedWord(n)) {
        // Names and dots alternate, so for `a.b.c` (3 parts) j is start + 4, the node of c.
        size_t j = start + 2 * (chainLength(l, start) - 1);
        if (j + 1 < l.size() && l[j + 1].isGroup()) ++j;
        if (j + 2 < l.size() && l[j + 1].isWord("OVER") && l[j + 2].isGroup()) j += 2;
        return j + 1;
    }
    if (n.is(TokenKind::Op)) missingExpression();
    return start + 1;
}

// First node of the primary that ends at `end` (inclusive).
size_t primaryStart(const Nodes& l, size_t end) {
    const Node& n = l[end];
    size_t j = end;
    if (n.isWord("END")) {
        j = matchCaseBackward(l, end);
    } else if (n.isGroup()) {
        // For `f(x) OVER (w)` this moves from (w) to (x), and the next line then picks up f. The
        // reserved-word test there keeps `WHERE (a)` from being read as a call.
        if (j >= 2 && l[j - 1].isWord("OVER") && l[j - 2].isGroup()) j -= 2;
        if (j >= 1 && isNamePart(l[j - 1]) && !isReservedWord(l[j - 1])) --j;
        while (j >= 2 && l[j - 1].isOp(".") && isNamePart(l[j - 2])) j -= 2;
    } else if (isNamePart(n)) {
        while (j >= 2 && l[j - 1].isOp(".") && isNamePart(l[j - 2])) j -= 2;
    } else if (n.is(TokenKind::Op)) {
        missingExpression();
    }
    if (j >= 1 && (l[j - 1].isOp("-") || l[j - 1].isOp("+")) && isOperatorBefore(l, j - 1)) --j;
    return j;
}

} // namespace

void rewriteConcat(Nodes& level) {
    for (size_t i = 0; i < level.size(); ++i) {
        if (!level[i].isOp("||")) continue;
        if (i == 0) missingExpression();
        const size_t first = primaryStart(level, i - 1);
        std::vector<std::pair<size_t, size_t>> operands{{first, i}};
        size_t k = i;
        while (k < level.size() && level[k].isOp("||")) {
            const size_t end = primaryEnd(level, k + 1);
            operands.emplace_back(k + 1, end);
            k = end;
        }
        Nodes args;
        for (const auto& [from, to] : operands) {
            if (!args.empty()) args.push_back(makeOp(QStringLiteral(","), false));
            for (size_t j = from; j < to; ++j) args.push_back(level[j]);
            // The first argument follows the parenthesis directly and the later ones get a space.
            // The index is valid because no operand is empty.
            args[args.size() - (to - from)].tok.spaceBefore = from != first;
        }
        const bool space = level[first].tok.spaceBefore;
        level.erase(level.begin() + qsizetype(first), level.begin() + qsizetype(k));
        level.insert(level.begin() + qsizetype(first), {makeWord(QStringLiteral("ORA_CONCAT"), space), makeGroup(std::move(args))});
        // For `a || b || c` nodes 0 to 4 become the name at 0 and the group at 1. Resuming at the
        // group makes the loop continue just after the call.
        i = first + 1;
    }
}

} // namespace db::oracle
