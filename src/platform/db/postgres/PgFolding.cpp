// What the server's planner folds to a constant NULL: see PgFolding.h.
#include "db/postgres/PgFolding.h"

#include <QSet>

#include <algorithm>

namespace db::postgres {

using dialect::Kind;
using dialect::Node;
using dialect::Type;

namespace {

// Functions the emitter writes as strict functions of the server (NULL when an argument
// is), a NULL literal argument given as a sub-select of its type
const QSet<QString>& typedArguments() {
    static const QSet<QString> names = {
        QStringLiteral("TRUNC"),   QStringLiteral("ROUND"),      QStringLiteral("MOD"),     QStringLiteral("TO_CHAR"),
        QStringLiteral("TO_DATE"), QStringLiteral("TO_NUMBER"),  QStringLiteral("ADD_MONTHS"), QStringLiteral("LAST_DAY"),
        QStringLiteral("SUBSTR"),  QStringLiteral("INSTR"),      QStringLiteral("LENGTH"),  QStringLiteral("REPLACE"),
        QStringLiteral("LPAD"),    QStringLiteral("RPAD"),       QStringLiteral("CEIL"),    QStringLiteral("FLOOR"),
        QStringLiteral("CHR"),     QStringLiteral("UPPER"),      QStringLiteral("LOWER"),   QStringLiteral("INITCAP"),
        QStringLiteral("TRIM"),    QStringLiteral("LTRIM"),      QStringLiteral("RTRIM")};
    return names;
}

// Strict functions the emitter passes to the server as they are, arguments and all
const QSet<QString>& passedThrough() {
    static const QSet<QString> names = {
        QStringLiteral("ABS"),   QStringLiteral("SIGN"),      QStringLiteral("POWER"),          QStringLiteral("SQRT"),
        QStringLiteral("EXP"),   QStringLiteral("LN"),        QStringLiteral("LOG"),            QStringLiteral("ASCII"),
        QStringLiteral("TRANSLATE"), QStringLiteral("MONTHS_BETWEEN"), QStringLiteral("NEXT_DAY")};
    return names;
}

// Those that give an empty text, NULL in Oracle, of constants that are not NULL:
// SUBSTR('a', 5), LPAD('a', 0), TRIM(' ')
const QSet<QString>& emptying() {
    static const QSet<QString> names = {QStringLiteral("SUBSTR"), QStringLiteral("LPAD"),  QStringLiteral("RPAD"),
                                        QStringLiteral("REPLACE"), QStringLiteral("TRIM"), QStringLiteral("LTRIM"),
                                        QStringLiteral("RTRIM"),  QStringLiteral("TRANSLATE")};
    return names;
}

// The choices among values (and CONCAT), which the server does not write as strict functions
const QSet<QString>& choices() {
    static const QSet<QString> names = {QStringLiteral("NVL"),  QStringLiteral("COALESCE"), QStringLiteral("NVL2"),
                                        QStringLiteral("DECODE"), QStringLiteral("GREATEST"), QStringLiteral("LEAST"),
                                        QStringLiteral("CONCAT")};
    return names;
}

bool isNullLiteral(const dialect::Tree& tree, int n) { return tree.at(n).kind == Kind::Null; }

} // namespace

// A condition that a NULL literal makes NULL, which the planner folds whatever the rest:
// a comparison or LIKE with one, a BETWEEN or IN of one.
bool FoldBarriers::nullCondition(int n) const {
    const Node& node = m_tree.at(n);
    const std::vector<int>& k = node.kids;
    if (k.empty()) return false;
    if (node.kind == Kind::Not) return nullCondition(k[0]);   // NOT NULL is NULL
    if (node.kind == Kind::Compare || node.kind == Kind::Like)
        return std::any_of(k.begin(), k.end(), [&](int kid) { return kid >= 0 && isNullLiteral(m_tree, kid); });
    return (node.kind == Kind::Between || node.kind == Kind::In) && isNullLiteral(m_tree, k[0]);
}

FoldBarriers::FoldBarriers(const dialect::Tree& tree, bool literalsAtRunTime)
    : m_tree(tree), m_literalsAtRunTime(literalsAtRunTime), m_flags(tree.nodes.size(), 0) {
    if (tree.root >= 0) visit(tree.root);
}

bool FoldBarriers::constant(int n) const {
    std::uint8_t& f = m_flags[size_t(n)];
    if (f & ConstantKnown) return f & Constant;
    const Node& node = m_tree.at(n);
    bool c = false;
    switch (node.kind) {
    case Kind::Number: case Kind::String:
        c = !m_literalsAtRunTime;
        break;
    case Kind::Null:
    case Kind::Signed: case Kind::Cast: case Kind::Chain: case Kind::Case:
    case Kind::Compare: case Kind::IsNull: case Kind::Like: case Kind::Between: case Kind::In:
    case Kind::Not: case Kind::And: case Kind::Or:
        c = true;
        break;
    case Kind::Call:
        c = !node.star && !node.distinct
         && (typedArguments().contains(node.text) || passedThrough().contains(node.text) || choices().contains(node.text));
        break;
    default:
        break;
    }
    for (size_t i = 0; c && i < node.kids.size(); ++i) c = node.kids[i] >= 0 && constant(node.kids[i]);
    f |= ConstantKnown | (c ? Constant : 0);
    return c;
}

// Remembered per node, as the choices above a node ask it again.
bool FoldBarriers::settled(int n) const {
    if (n < 0) return false;
    std::uint8_t& f = m_flags[size_t(n)];
    if (!(f & SettledKnown)) f |= SettledKnown | (settledNode(n) ? Settled : 0);
    return f & Settled;
}

bool FoldBarriers::settledNode(int n) const {
    if (constant(n)) return true;
    const Node& node = m_tree.at(n);
    const std::vector<int>& k = node.kids;
    if (k.empty()) return false;
    if (node.kind == Kind::Signed || node.kind == Kind::Cast || node.kind == Kind::Not) return settled(k[0]);
    // a constant FALSE settles an AND, a constant TRUE an OR, whatever the rows say; a
    // BETWEEN is two comparisons ANDed, an IN comparisons ORed
    auto any = [&](size_t from) { return std::any_of(k.begin() + qsizetype(from), k.end(), [&](int kid) { return settled(kid); }); };
    auto all = [&] { return std::all_of(k.begin(), k.end(), [&](int kid) { return settled(kid); }); };
    if (node.kind == Kind::And || node.kind == Kind::Or) return any(0);
    if (node.kind == Kind::Between) return settled(k[0]) && any(1);
    if (node.kind == Kind::In) return m_tree.at(k[1]).kind != Kind::Subquery && settled(k[0]) && any(1);
    // an operator or strict function of settled values is worked out before the run
    if (node.kind == Kind::Chain || node.kind == Kind::Compare || node.kind == Kind::Like || node.kind == Kind::IsNull) return all();
    if (node.kind == Kind::Call && !node.star && !node.distinct
        && (typedArguments().contains(node.text) || passedThrough().contains(node.text)))
        return all();
    // pairs of a condition (or a value compared with the key) and a result, from `from`:
    // the planner takes the first result whose condition it works out true, so a result
    // is settled if the conditions before it are; an ELSE (NULL without one) if all are
    // (a condition with a NULL literal is NULL, no match, whatever its other side; so is a
    // CASE's WHEN NULL, and a DECODE of a NULL key matches only a NULL search value)
    auto pairs = [&](size_t from, size_t end, int otherwise, bool simple, bool nullKey) {
        for (size_t i = from; i + 1 < end; i += 2) {
            const bool nullSearch = isNullLiteral(m_tree, k[i]);
            if (nullKey) {
                if (nullSearch) return settled(k[i + 1]);
                continue;
            }
            if (simple && nullSearch) continue;
            if (!settled(k[i]) && !(!simple && nullCondition(k[i]))) return false;
            if (settled(k[i + 1])) return true;
        }
        return otherwise < 0 || settled(otherwise);
    };
    if (node.kind == Kind::Case) {
        if (node.simple && !settled(k[0])) return false;
        const size_t end = node.hasElse ? k.size() - 1 : k.size();
        return pairs(node.simple ? 1 : 0, end, node.hasElse ? k.back() : -1, node.simple, false);
    }
    if (node.kind != Kind::Call || node.star || node.distinct) return false;
    const QString& f = node.text;
    if (f == QLatin1String("DECODE") && k.size() >= 3) {
        const bool nullKey = isNullLiteral(m_tree, k[0]);
        if (!nullKey && !settled(k[0])) return false;
        const bool withDefault = k.size() % 2 == 0;
        return pairs(1, withDefault ? k.size() - 1 : k.size(), withDefault ? k.back() : -1, false, nullKey);
    }
    if (f == QLatin1String("NVL2") && k.size() == 3) {
        const Kind key = m_tree.at(k[0]).kind;
        if ((key == Kind::Number || key == Kind::String) && !m_literalsAtRunTime) return settled(k[1]);
        if (key == Kind::Null) return settled(k[2]);
        return settled(k[0]) && (settled(k[1]) || settled(k[2]));
    }
    // the planner keeps NVL's and COALESCE's first argument that is a constant
    if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE")) return settled(k[0]);
    return false;
}

// Whether n, as the emitter writes it, can fold to a constant NULL; decides the barriers
// inside it on the way.
bool FoldBarriers::visit(int n) {
    if (n < 0) return false;
    const bool f = visitNode(n);
    if (atRun(n)) set(n, AtRun);
    return f;
}

bool FoldBarriers::visitNode(int n) {
    const Node& node = m_tree.at(n);
    switch (node.kind) {
    case Kind::Null: return true;
    case Kind::Signed: return visit(node.kids[0]) && !isNullLiteral(m_tree, node.kids[0]);   // -NULL: a sub-select
    case Kind::Cast: return visit(node.kids[0]);
    case Kind::Chain: return chain(node);
    case Kind::Case: return choice(node);
    case Kind::Call: return call(n);
    case Kind::Compare: case Kind::Like: case Kind::Between: case Kind::In: {
        std::vector<bool> folds;
        for (int k : node.kids) folds.push_back(visit(k));
        guardBeside(node.kids, folds);
        return false;
    }
    default:
        for (int k : node.kids) visit(k);
        return false;
    }
}

// A run of operators, left to right as the server nests it: an operand that folds takes
// the value so far with it, and a value so far that folds takes the operands after it,
// up to a || (the server's CONCAT evaluates both sides and is worked out only as the
// statement runs). A NULL literal operand is a sub-select already.
bool FoldBarriers::chain(const Node& node) {
    const std::vector<int>& k = node.kids;
    auto operandFolds = [&](size_t i) { return visit(k[i]) && !isNullLiteral(m_tree, k[i]); };
    bool folds = operandFolds(0);
    bool raises = mayRaise(k[0]);
    for (size_t i = 1; i < k.size(); ++i) {
        bool operand = operandFolds(i);
        if (node.ops[qsizetype(i - 1)] == QLatin1String("||")) {
            folds = false;
            raises = raises || mayRaise(k[i]);
            continue;
        }
        if (operand && raises && guardable(k[i])) {
            set(k[i], Around);
            operand = false;
        }
        // after its barrier: a sub-select is planned only if it is not folded away
        const bool operandRaises = mayRaise(k[i]);
        if (folds && operandRaises) {
            if (i == 1 && guardable(k[0])) {
                set(k[0], Around);
                // the value so far is worked out as the statement runs now, and this
                // operand, if it folds, would skip it
                if (operand && guardable(k[i])) {
                    set(k[i], Around);
                    operand = false;
                }
            } else {
                set(k[i], Before);
            }
            folds = false;
        }
        folds = folds || operand;
        raises = raises || operandRaises || mayRaise(k[0]);
    }
    return folds;
}

// CASE: the planner works out its conditions up to the first that is not a constant, and
// folds to the branch a constant one chooses, or to the ELSE (NULL without one).
bool FoldBarriers::choice(const Node& node) {
    std::vector<bool> folds;
    for (int k : node.kids) folds.push_back(visit(k));
    // an operand that may fold to NULL matches no WHEN: the ELSE, or NULL
    if (node.simple && folds[0]) return !node.hasElse || folds.back();
    const bool operandConstant = !node.simple || settled(node.kids[0]);
    const size_t pairsEnd = node.hasElse ? node.kids.size() - 1 : node.kids.size();
    for (size_t i = node.simple ? 1 : 0; i + 1 < pairsEnd; i += 2) {
        // CASE x WHEN NULL never matches: the planner drops the pair, whatever x is
        if (node.simple && isNullLiteral(m_tree, node.kids[i])) continue;
        if (!operandConstant || !(settled(node.kids[i]) || (!node.simple && nullCondition(node.kids[i])))) return false;
        if (folds[i + 1]) return true;
    }
    return !node.hasElse || folds.back();
}

bool FoldBarriers::call(int n) {
    const Node& node = m_tree.at(n);
    const QString& f = node.text;
    const std::vector<int>& k = node.kids;
    std::vector<bool> folds;
    for (int kid : k) folds.push_back(visit(kid));
    if (node.star || node.distinct || (!k.empty() && m_tree.at(k.back()).kind == Kind::Over)) return false;
    auto all = [&] { return std::all_of(folds.begin(), folds.end(), [](bool b) { return b; }); };
    auto any = [&] { return std::any_of(folds.begin(), folds.end(), [](bool b) { return b; }); };
    if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE")) return !k.empty() && all();
    if (f == QLatin1String("DECODE") && k.size() >= 3) {
        // as CASE: DECODE(x, s1, r1, ..., default)
        // a NULL key: NULL = x folds to no match, whatever x; a NULL search value matches
        auto ofNullKey = [&] {
            size_t i = 1;
            for (; i + 1 < k.size(); i += 2)
                if (isNullLiteral(m_tree, k[i])) return bool(folds[i + 1]);
            return i >= k.size() || folds[i];
        };
        auto ofConstantKey = [&] {
            size_t i = 1;
            for (; i + 1 < k.size(); i += 2) {
                if (!settled(k[i])) return false;
                if (folds[i + 1]) return true;
            }
            return i >= k.size() || bool(folds[i]);
        };
        if (isNullLiteral(m_tree, k[0])) return ofNullKey();
        // a key that may fold to NULL may also be the value it is: either choice
        return (folds[0] && ofNullKey()) || (settled(k[0]) && ofConstantKey());
    }
    if (f == QLatin1String("NVL2") && k.size() == 3) return (settled(k[0]) || folds[0]) && (folds[1] || folds[2]);
    if (f == QLatin1String("GREATEST") || f == QLatin1String("LEAST")) {
        // NULL when NUM_NULLS of constants says one is
        for (size_t i = 0; i < k.size(); ++i)
            if (!folds[i] && !settled(k[i])) return false;
        return any();
    }
    const bool typed = typedArguments().contains(f);
    if (!typed && !passedThrough().contains(f)) return false;
    if (typed)
        for (size_t i = 0; i < k.size(); ++i) folds[i] = folds[i] && !isNullLiteral(m_tree, k[i]);
    // SUBSTR('a', -7, ...): a position before the text's start is NULL, worked out of
    // constants by the planner
    if (f == QLatin1String("SUBSTR") && k.size() >= 2 && constant(k[0]) && constant(k[1])) folds[1] = true;
    guardBeside(k, folds);
    return any() || (emptying().contains(f) && settled(n));
}

// The operands of a strict operator or function: one that folds is guarded where another
// one can raise an error, a guarded one too (its sub-select is planned only if it is not
// folded away).
void FoldBarriers::guardBeside(const std::vector<int>& kids, std::vector<bool>& folds) {
    for (bool guarded = true; guarded;) {
        guarded = false;
        int raising = 0;
        for (int k : kids) raising += k >= 0 && mayRaise(k);
        for (size_t i = 0; i < kids.size() && !guarded; ++i) {
            const int k = kids[i];
            if (k < 0 || !folds[i] || raising - int(mayRaise(k)) == 0) continue;
            if (isNullLiteral(m_tree, k) || !guardable(k)) continue;
            set(k, Around);
            folds[i] = false;
            guarded = true;
        }
    }
}

// Whether the server works n out only as the statement runs, its kids visited: a value of
// the rows, a function the server does not work out beforehand (TO_CHAR, TO_DATE of a
// text, TO_NUMBER with a model, || and CONCAT), or anything behind a barrier.
bool FoldBarriers::atRun(int n) const {
    if (!constant(n)) return true;
    const Node& node = m_tree.at(n);
    const std::vector<int>& k = node.kids;
    if (node.kind == Kind::Chain && node.ops.contains(QStringLiteral("||"))) return true;
    // a NULL operand of arithmetic or of a strict function is written as a sub-select
    const bool nullAsSubselect = node.kind == Kind::Chain || node.kind == Kind::Signed
        || (node.kind == Kind::Call && typedArguments().contains(node.text));
    if (nullAsSubselect && std::any_of(k.begin(), k.end(), [&](int kid) { return kid >= 0 && isNullLiteral(m_tree, kid); }))
        return true;
    if (node.kind == Kind::Call) {
        const QString& f = node.text;
        if (f == QLatin1String("CONCAT") || (f == QLatin1String("TO_NUMBER") && k.size() >= 2)) return true;
        if (f == QLatin1String("TO_DATE") && !k.empty() && m_tree.at(k[0]).type != Type::Date) return true;
        if (f == QLatin1String("TO_CHAR") && !k.empty() && (k.size() >= 2 || m_tree.at(k[0]).type == Type::Date)) return true;
    }
    return std::any_of(k.begin(), k.end(), [&](int kid) { return has(kid, AtRun | Around | Before); });
}

// A barrier is a sub-select of a constant, else a NULL of the value's type.
bool FoldBarriers::guardable(int n) const {
    const Type t = m_tree.at(n).type;
    return constant(n) || t == Type::Number || t == Type::Text || t == Type::Date;
}

// Whether n can raise an error that a fold beside it would skip: more than a literal, a
// column, a bind or the clock (or a text column or bind, which may be read as a number),
// worked out as the statement runs. A constant the planner works out raises its error
// while it does, whatever folds beside it.
bool FoldBarriers::mayRaise(int n) const {
    const Node& node = m_tree.at(n);
    switch (node.kind) {
    case Kind::Number: case Kind::String: case Kind::Null: case Kind::Clock: return false;
    case Kind::Name: case Kind::Bind: return node.type == Type::Text;
    case Kind::Signed: return mayRaise(node.kids[0]);
    default: return has(n, AtRun | Around | Before);
    }
}

} // namespace db::postgres
