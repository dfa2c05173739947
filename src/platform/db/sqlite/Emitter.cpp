// SQLite text from the dialect's tree: see Emitter.h.
#include "db/sqlite/Emitter.h"

#include "db/dialect/Parser.h"
#include "db/dialect/Routines.h"
#include "db/sqlite/Translator.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace db::sqlite {

using dialect::Kind;
using dialect::Node;
using dialect::Token;
using dialect::TokenKind;
using dialect::Tree;
using dialect::Type;

namespace {

QString quoted(const QString& name) {
    QString s = name;
    return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
}

QString nameText(const QStringList& parts, const std::vector<bool>& quotedParts) {
    QString out;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i) out += u'.';
        const bool q = size_t(i) < quotedParts.size() && quotedParts[size_t(i)];
        out += q ? quoted(parts[i]) : parts[i];
    }
    return out;
}

bool isCondition(Kind k) {
    switch (k) {
    case Kind::Compare: case Kind::IsNull: case Kind::Like: case Kind::Between: case Kind::In:
    case Kind::Exists: case Kind::Not: case Kind::And: case Kind::Or:
        return true;
    default:
        return false;
    }
}

bool isArithmetic(const QString& op) { return op != QLatin1String("||"); }

// SQLite's limit on a function's arguments (SQLITE_MAX_FUNCTION_ARG, 127 unless built otherwise).
constexpr int maxArithmeticArgs = 127;

class Emitter {
public:
    explicit Emitter(const dialect::Statement& statement) : m_tree(statement.tree), m_tokens(statement.tokens) {}

    QString statement() {
        write(m_tree.root);
        return std::move(m_out);
    }

private:
    const Node& at(int i) const { return m_tree.at(i); }

    void write(int n) {
        const Node& node = at(n);
        switch (node.kind) {
        case Kind::Number: m_out += node.text; return;
        case Kind::String: {
            QString s = node.text;
            m_out += u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
            return;
        }
        case Kind::Null: m_out += QLatin1String("NULL"); return;
        case Kind::Bind: m_out += u':' + node.text; return;
        case Kind::Name: m_out += nameText(node.parts, node.quoted); return;
        case Kind::Star: m_out += node.parts.isEmpty() ? QStringLiteral("*") : nameText(node.parts, node.quoted) + QLatin1String(".*"); return;
        case Kind::Clock:
            m_out += u':' + QString::fromLatin1(node.text == QLatin1String("USER") ? userBind : sysdateBind);
            return;
        case Kind::Routine:
            m_out += dialect::routineFunctionName(node.text) + u'(';
            list(node.kids, 0, node.kids.size());
            m_out += u')';
            return;
        case Kind::Signed:
            for (QChar sign : node.text) m_out += sign + QStringLiteral(" ");
            m_out.chop(1);
            operand(node.kids[0], Type::Number, true);
            return;
        case Kind::Chain: return chain(n);
        case Kind::Compare: {
            // a text compared with a number is read as a number, as Oracle does; a
            // column keeps the comparison its declared type gives it (and its index)
            const Type left = at(node.kids[0]).type, right = at(node.kids[1]).type;
            if (comparedExactly({node.kids[0], node.kids[1]})) {
                exactComparison(node.kids[0], node.kids[1]);
                m_out += u' ' + node.text + QLatin1String(" 0");
                return;
            }
            auto side = [&](int kid, Type other) {
                const bool convert = other == Type::Number && at(kid).type == Type::Text && at(kid).kind != Kind::Name;
                operand(kid, convert ? Type::Number : Type::Unknown);
            };
            side(node.kids[0], right);
            m_out += u' ' + node.text + u' ';
            side(node.kids[1], left);
            return;
        }
        case Kind::IsNull:
            operand(node.kids[0]);
            m_out += node.negated ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL");
            return;
        case Kind::Like:
            operand(node.kids[0]);
            m_out += node.negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ");
            operand(node.kids[1]);
            if (node.kids.size() > 2) {
                m_out += QLatin1String(" ESCAPE ");
                operand(node.kids[2]);
            }
            return;
        case Kind::Between:
            if (comparedExactly({node.kids[0], node.kids[1], node.kids[2]})) {
                m_out += node.negated ? QLatin1String("NOT (") : QLatin1String("(");
                exactComparison(node.kids[0], node.kids[1]);
                m_out += QLatin1String(" >= 0 AND ");
                exactComparison(node.kids[0], node.kids[2]);
                m_out += QLatin1String(" <= 0)");
                return;
            }
            operand(node.kids[0]);
            m_out += node.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ");
            operand(node.kids[1]);
            m_out += QLatin1String(" AND ");
            operand(node.kids[2]);
            return;
        case Kind::In:
            if (at(node.kids[1]).kind != Kind::Subquery && comparedExactly(node.kids)) {
                // ORA_IN: 1 where one value equals the first exactly, NULL where none does
                // and one is NULL, 0 otherwise
                m_out += node.negated ? QLatin1String("NOT ORA_IN(") : QLatin1String("ORA_IN(");
                for (size_t i = 0; i < node.kids.size(); ++i) {
                    if (i) m_out += QLatin1String(", ");
                    digitsOperand(node.kids[i]);
                }
                m_out += u')';
                return;
            }
            operand(node.kids[0]);
            m_out += node.negated ? QLatin1String(" NOT IN ") : QLatin1String(" IN ");
            if (at(node.kids[1]).kind == Kind::Subquery) return write(node.kids[1]);
            m_out += u'(';
            list(node.kids, 1, node.kids.size());
            m_out += u')';
            return;
        case Kind::Exists:
            m_out += QLatin1String("EXISTS ");
            write(node.kids[0]);
            return;
        case Kind::Not:
            for (int i = 0; i < node.count; ++i) m_out += QLatin1String("NOT ");
            operand(node.kids[0]);
            return;
        case Kind::And:
        case Kind::Or: {
            const QLatin1String op = node.kind == Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
            for (size_t i = 0; i < node.kids.size(); ++i) {
                if (i) m_out += op;
                const Kind k = at(node.kids[i]).kind;
                const bool wrap = node.kind == Kind::And && k == Kind::Or;
                if (wrap) m_out += u'(';
                write(node.kids[i]);
                if (wrap) m_out += u')';
            }
            return;
        }
        case Kind::Call: return call(node);
        case Kind::Over: return over(node);
        case Kind::Case: return caseExpression(node);
        case Kind::Cast:
            m_out += QLatin1String("CAST(");
            write(node.kids[0]);
            m_out += QLatin1String(" AS ") + node.text + u')';
            return;
        case Kind::Subquery: return subquery(node, false);   // a value, IN's list or EXISTS
        case Kind::Query: return query(node);
        case Kind::Compound: return compound(node);
        case Kind::Select: return select(node);
        case Kind::Items: return list(node.kids, 0, node.kids.size());
        case Kind::Item: return item(node);
        case Kind::From: return list(node.kids, 0, node.kids.size());
        case Kind::Table:
            m_out += nameText(node.parts, node.quoted);
            if (!node.text.isEmpty()) m_out += u' ' + alias(node.text);
            return;
        case Kind::Derived:
            subquery(at(node.kids[0]), true);
            if (!node.text.isEmpty()) m_out += u' ' + alias(node.text);
            return;
        case Kind::Join: return join(node);
        case Kind::Where: m_out += QLatin1String(" WHERE "); return write(node.kids[0]);
        case Kind::Having: m_out += QLatin1String(" HAVING "); return write(node.kids[0]);
        case Kind::GroupBy: {
            // Oracle groups by a constant as by any value; SQLite reads a whole number as a
            // position in the select list
            m_out += QLatin1String(" GROUP BY ");
            const std::vector<int> keys = m_freeRowOrder.back() ? fastKeyOrder(node.kids) : node.kids;
            for (size_t i = 0; i < keys.size(); ++i) {
                if (i) m_out += QLatin1String(", ");
                const bool constant = dialect::isConstant(m_tree, keys[i]);
                // a run's value groups by its exact value, as a double could merge two groups
                if (!constant && comparedExactly({keys[i]})) {
                    exactKey(keys[i]);
                    continue;
                }
                if (constant) m_out += QLatin1String("CAST(");
                write(keys[i]);
                if (constant) m_out += QLatin1String(" AS TEXT)");
            }
            return;
        }
        case Kind::OrderBy:
            m_out += QLatin1String(" ORDER BY ");
            return list(node.kids, 0, node.kids.size());
        case Kind::Order:
            // Oracle sorts NULLs as the largest value (last going up, first going down);
            // SQLite as the smallest, so the placement is written out when not given.
            if (m_exactOrder && givesDigits(node.kids[0])) exactKey(node.kids[0]);
            else write(node.kids[0]);
            if (!node.text.isEmpty()) m_out += u' ' + node.text;
            if (!node.text.contains(QLatin1String("NULLS")))
                m_out += node.text.startsWith(QLatin1String("DESC")) ? QLatin1String(" NULLS FIRST") : QLatin1String(" NULLS LAST");
            return;
        case Kind::Insert: return insert(node);
        case Kind::Update: return update(node);
        case Kind::Delete:
            m_out += QLatin1String("DELETE FROM ");
            write(node.kids[0]);
            if (node.kids[1] >= 0) write(node.kids[1]);
            return;
        default:
            return;
        }
    }

    // Aliases keep their case only when quoted; the tree holds them as Oracle names them.
    static QString alias(const QString& name) {
        return name == name.toUpper() && !name.isEmpty() && name[0].isLetter() ? name : quoted(name);
    }

    void list(const std::vector<int>& kids, size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            if (at(kids[i]).kind == Kind::Over) continue;
            if (i > from) m_out += QLatin1String(", ");
            write(kids[i]);
        }
    }

    // An operand inside an operator: brackets where the tree's grouping needs them, and
    // a text made a number where Oracle's arithmetic converts it.
    void operand(int n, Type context = Type::Unknown, bool tight = false) {
        const Node& node = at(n);
        const bool toNumber = context == Type::Number && node.type == Type::Text;
        const bool wrap = isCondition(node.kind) || (tight && (node.kind == Kind::Chain || node.kind == Kind::Signed));
        if (toNumber) m_out += QLatin1String("TO_NUMBER(");
        else if (wrap) m_out += u'(';
        write(n);
        if (toNumber || wrap) m_out += u')';
    }

    // One precedence level of operators, left to right. Runs of || become one ORA_CONCAT
    // call; the brackets that a run after arithmetic (or arithmetic after a run) needs are
    // opened at the front, so the text grows linearly with the chain.
    void chain(int n) {
        // the value only an enclosing run reads: its digits are kept (ORA_ARITHMETIC_DIGITS)
        const bool keepDigits = std::exchange(m_keepDigits, false);
        const Node& node = at(n);
        const bool multiplicative = node.ops.first() == QLatin1String("*") || node.ops.first() == QLatin1String("/");
        std::vector<QString> opens;
        QString body;
        std::swap(body, m_out);
        bool inConcat = false;
        int arithmeticArgs = 0;   // of the ORA_ARITHMETIC call open at the end, if any
        const bool firstArithmetic = isArithmetic(node.ops.first());
        Type t = at(node.kids[0]).type;
        // a first operand that a run of numbers reads keeps its digits too
        // a day count before the date it moves (n + d): its seconds exactly, as after one
        const bool countFirst = node.ops.first() == QLatin1String("+") && t == Type::Number && at(node.kids[1]).type == Type::Date
            && exactDayCount(node.kids[0]);
        if (countFirst) {
            opens.push_back(QStringLiteral("ORA_MOVED_DATE("));
            digitsOperand(node.kids[0]);
            m_out += QLatin1String(", ");
            operand(node.kids[1], Type::Unknown, true);
            m_out += QLatin1String(", 2)");
            t = Type::Date;
        } else if (firstArithmetic && decimalOperator(node.ops.first(), t, at(node.kids[1]).type) && givesDigits(node.kids[0]))
            digitsOperand(node.kids[0]);
        else if (firstArithmetic)
            operand(node.kids[0], Type::Number, multiplicative);
        else
            textOperand(node.kids[0]);
        for (size_t i = countFirst ? 2 : 1; i < node.kids.size(); ++i) {
            const QString& op = node.ops[qsizetype(i - 1)];
            const Type kt = at(node.kids[i]).type;
            if (!isArithmetic(op)) {
                if (arithmeticArgs != 0) {
                    // the run so far made text with every digit it has
                    m_out += QLatin1String("))");
                    opens.back() = QStringLiteral("ORA_ARITHMETIC_DIGITS(");
                    opens.push_back(QStringLiteral("ORA_NUMBER_TEXT("));
                    arithmeticArgs = 0;
                }
                if (!inConcat && t == Type::Date && i > 1) {
                    // a date made by the arithmetic before is written as Oracle writes dates
                    opens.push_back(QStringLiteral("TO_CHAR("));
                    m_out += QLatin1String(", 'DD-MON-YY')");
                }
                if (!inConcat) opens.push_back(QStringLiteral("ORA_CONCAT("));
                inConcat = true;
                m_out += QLatin1String(", ");
                textOperand(node.kids[i]);
                t = Type::Text;
                continue;
            }
            if (inConcat) {
                m_out += u')';
                inConcat = false;
                opens.push_back(QStringLiteral("TO_NUMBER("));
                m_out += u')';
            }
            if (decimalOperator(op, t, kt)) {
                // numbers are decimal in Oracle (0.1 + 0.2 is 0.3, not SQLite's binary sum), a
                // division is never whole-number and refuses zero: one ORA_ARITHMETIC call per
                // run, a new one only past SQLite's limit of arguments
                if (arithmeticArgs == 0 || arithmeticArgs + 2 > maxArithmeticArgs) {
                    if (arithmeticArgs != 0) {
                        m_out += u')';
                        opens.back() = QStringLiteral("ORA_ARITHMETIC_DIGITS(");
                    }
                    opens.push_back(QStringLiteral("ORA_ARITHMETIC("));
                    arithmeticArgs = 1;
                }
                m_out += QLatin1String(", '") + op + QLatin1String("', ");
                digitsOperand(node.kids[i]);
                arithmeticArgs += 2;
                t = Type::Number;
                continue;
            }
            if (arithmeticArgs != 0) {
                m_out += u')';
                arithmeticArgs = 0;
            }
            if (op == QLatin1String("-") && t == Type::Date && kt == Type::Date && !(i == 1 && isDayOf(node.kids[0]) && isDayOf(node.kids[1]))) {
                // dates are whole seconds: their difference is too, whatever the day counts' binary
                // fractions (two whole days, as TRUNC(d1) - TRUNC(d2), need nothing: a row's cost);
                // in days, a run of its own that arithmetic after it goes on with
                opens.push_back(QStringLiteral("ROUND(("));
                opens.push_back(QStringLiteral("ORA_ARITHMETIC("));
                m_out += QLatin1String(" - ");
                operand(node.kids[i], Type::Number, true);
                m_out += QLatin1String(") * 86400), '/', 86400");
                arithmeticArgs = 3;
                t = Type::Number;
                continue;
            }
            if (t == Type::Date && kt == Type::Number && exactDayCount(node.kids[i])) {
                // a day count of more digits than a double holds, or with a fraction: its
                // seconds exactly, as a double may put a half second either side
                opens.push_back(QStringLiteral("ORA_MOVED_DATE("));
                m_out += QLatin1String(", ");
                digitsOperand(node.kids[i]);
                m_out += op == QLatin1String("-") ? QLatin1String(", -1)") : QLatin1String(", 1)");
                continue;
            }
            m_out += u' ' + op + u' ';
            operand(node.kids[i], Type::Number, multiplicative || op == QLatin1String("-"));
            // a date less a date (two whole days, TRUNC(d1) - TRUNC(d2)) is a number of days
            const bool difference = t == Type::Date && kt == Type::Date && op == QLatin1String("-");
            t = !difference && (t == Type::Date || (kt == Type::Date && op == QLatin1String("+"))) ? Type::Date : Type::Number;
            if (t == Type::Date) {
                opens.push_back(QStringLiteral("ORA_SECONDS("));
                m_out += u')';
            }
        }
        if (inConcat || arithmeticArgs != 0) m_out += u')';
        if (keepDigits && arithmeticArgs != 0) opens.back() = QStringLiteral("ORA_ARITHMETIC_DIGITS(");
        std::swap(body, m_out);
        for (auto it = opens.rbegin(); it != opens.rend(); ++it) m_out += *it;
        m_out += body;
    }

    // Numbers compared where one may have more digits than a double holds (a run, SUM,
    // AVG): compared on their exact values, as two doubles could tie or swap. Not a whole
    // day count (TRUNC(d1) - TRUNC(d2)), which a double holds: the report's bands compare
    // those on every row.
    bool comparedExactly(std::initializer_list<int> kids) const { return comparedExactly(std::vector<int>(kids)); }

    bool comparedExactly(const std::vector<int>& kids) const {
        bool digits = false;
        for (int k : kids) {
            const Type t = at(k).type;
            if (t != Type::Number && t != Type::Null) return false;
            const Node& c = at(k);
            const bool wholeDays = c.kind == Kind::Chain && c.kids.size() == 2 && c.ops[0] == QLatin1String("-")
                && isDayOf(c.kids[0]) && isDayOf(c.kids[1]);
            digits = digits || (t == Type::Number && !wholeDays && givesDigits(k));
        }
        return digits;
    }

    // ORA_COMPARE(a, b): below, at or above zero as a is below, equal to or above b.
    void exactComparison(int a, int b) {
        m_out += QLatin1String("ORA_COMPARE(");
        digitsOperand(a);
        m_out += QLatin1String(", ");
        digitsOperand(b);
        m_out += u')';
    }

    // A day count whose seconds are worked out exactly (ORA_MOVED_DATE): a run's, a column's,
    // a literal's with a fraction; not a whole number's nor a bind's (TRUNC(SYSDATE) + :DIAS,
    // the report's, per row).
    bool exactDayCount(int n) const {
        const Node& c = at(n);
        const Node& inner = c.kind == Kind::Signed ? at(c.kids[0]) : c;
        if (inner.kind == Kind::Bind) return false;
        if (inner.kind == Kind::Number) {
            bool ok = false;
            const double days = inner.text.toDouble(&ok);
            return !ok || days != std::trunc(days) || givesDigits(n);
        }
        return inner.kind == Kind::Name || givesDigits(n);
    }

    // An operator of ORA_ARITHMETIC: any on numbers, and / whatever its operands.
    static bool decimalOperator(const QString& op, Type left, Type right) {
        return op == QLatin1String("/") || (left != Type::Date && right != Type::Date);
    }

    // TRUNC(date) or ROUND(date): a whole day count.
    bool isDayOf(int n) const {
        const Node& c = at(n);
        return c.kind == Kind::Call && (c.text == QLatin1String("TRUNC") || c.text == QLatin1String("ROUND")) && c.kids.size() == 1
            && at(c.kids[0]).type == Type::Date;
    }

    // An operand of ||: a date is written in Oracle's default date format, not as its day
    // count; a number with every digit it has.
    void textOperand(int n) {
        if (givesDigits(n)) return numberText(n);
        if (at(n).type != Type::Date) return operand(n, Type::Unknown, true);
        m_out += QLatin1String("TO_CHAR(");
        write(n);
        m_out += QLatin1String(", 'DD-MON-YY')");
    }

    // A value that can have more digits than a double holds: a run of arithmetic (a quotient,
    // a difference of dates), SUM or AVG, which ORA_ARITHMETIC_DIGITS, ORA_SUM_DIGITS and
    // ORA_AVG_DIGITS give as text; or a value that passes one of those on unchanged: signed,
    // or a result of CASE, DECODE, NVL, NVL2, GREATEST, LEAST or TO_NUMBER. Remembered per
    // node, as nested CASEs and NVLs ask it of the same nodes again.
    bool givesDigits(int n) const {
        if (m_givesDigits.empty()) m_givesDigits.assign(m_tree.nodes.size(), -1);
        signed char& known = m_givesDigits[size_t(n)];
        if (known < 0) known = passesDigits(n) ? 1 : 0;
        return known != 0;
    }

    bool passesDigits(int n) const {
        const Node& c = at(n);
        if (c.type != Type::Number) return false;
        switch (c.kind) {
        case Kind::Chain: return true;
        case Kind::Subquery: return subqueryDigits(c);
        case Kind::Number: return longLiteral(c.text);
        case Kind::Signed: return givesDigits(c.kids[0]);
        case Kind::Case:
            for (size_t i = 0; i < c.kids.size(); ++i)
                if (isCaseResult(c, i) && givesDigits(c.kids[i])) return true;
            return false;
        case Kind::Call: {
            const size_t args = argumentCount(c);
            if (c.star) return false;
            if (args == 1 && (c.text == QLatin1String("SUM") || c.text == QLatin1String("AVG"))) return true;
            // the extreme of a run's values, not over a window
            if (args == 1 && args == c.kids.size() && !c.distinct && (c.text == QLatin1String("MAX") || c.text == QLatin1String("MIN")))
                return givesDigits(c.kids[0]);
            // a whole number of a run's digits: more of them than a double holds
            if (args == 1 && (c.text == QLatin1String("CEIL") || c.text == QLatin1String("FLOOR"))) return givesDigits(c.kids[0]);
            // a number rounded or cut, or a remainder, of a run's digits
            if ((args == 1 || args == 2) && (c.text == QLatin1String("TRUNC") || c.text == QLatin1String("ROUND"))) return givesDigits(c.kids[0]);
            if (args == 2 && c.text == QLatin1String("MOD")) return givesDigits(c.kids[0]) || givesDigits(c.kids[1]);
            for (size_t i = 0; i < args; ++i) {
                if (!passesOn(c, i, args)) continue;
                if (givesDigits(c.kids[i])) return true;
                // TO_NUMBER(TO_CHAR(x)), TO_NUMBER(x || ...): the text's every digit
                const Node& k = at(c.kids[i]);
                if (c.text == QLatin1String("TO_NUMBER") && k.kind == Kind::Call && k.text == QLatin1String("TO_CHAR")
                    && argumentCount(k) == 1 && givesDigits(k.kids[0]))
                    return true;
                if (c.text == QLatin1String("TO_NUMBER") && k.kind == Kind::Chain && k.ops.contains(QStringLiteral("||"))
                    && std::any_of(k.kids.begin(), k.kids.end(), [&](int o) { return givesDigits(o); }))
                    return true;
            }
            return false;
        }
        default: return false;
        }
    }

    // Whether the argument `i` of `call` (of `args`) can be its value, unchanged: every one
    // of NVL, COALESCE, GREATEST and LEAST, NVL2's second and third, DECODE's results, the
    // one of TO_NUMBER.
    static bool passesOn(const Node& call, size_t i, size_t args) {
        const QString& f = call.text;
        if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE") || f == QLatin1String("GREATEST")
            || f == QLatin1String("LEAST"))
            return true;
        if (f == QLatin1String("NVL2")) return args == 3 && i > 0;
        if (f == QLatin1String("DECODE")) return (i >= 2 && i % 2 == 0) || (args % 2 == 0 && args >= 4 && i + 1 == args);
        return f == QLatin1String("TO_NUMBER") && args == 1;
    }

    // The kid `i` of a CASE is a THEN or the ELSE.
    static bool isCaseResult(const Node& c, size_t i) {
        if (c.hasElse && i + 1 == c.kids.size()) return true;
        const size_t start = c.simple ? 1 : 0;
        return i >= start && (i - start) % 2 == 1;
    }

    // The function that gives a digits-carrying value as the digits' text (fn::resultDigits)
    // for a reader that reads them: SUM's and AVG's own, DECODE's that leaves its results as
    // they come, GREATEST's and LEAST's that compare exact values, TO_NUMBER's that reads a
    // text to its last digit. NVL and NVL2 pass any value on as it is.
    static QString digitsFunction(const QString& f) {
        static const QHash<QString, QString> names = {
            {QStringLiteral("SUM"), QStringLiteral("ORA_SUM_DIGITS")},
            {QStringLiteral("AVG"), QStringLiteral("ORA_AVG_DIGITS")},
            {QStringLiteral("DECODE"), QStringLiteral("ORA_DECODE_DIGITS")},
            {QStringLiteral("GREATEST"), QStringLiteral("ORA_GREATEST_DIGITS")},
            {QStringLiteral("LEAST"), QStringLiteral("ORA_LEAST_DIGITS")},
            {QStringLiteral("TO_NUMBER"), QStringLiteral("ORA_NUMBER_DIGITS")},
            {QStringLiteral("CEIL"), QStringLiteral("ORA_CEIL_DIGITS")},
            {QStringLiteral("FLOOR"), QStringLiteral("ORA_FLOOR_DIGITS")},
            {QStringLiteral("TRUNC"), QStringLiteral("ORA_TRUNC_DIGITS")},
            {QStringLiteral("ROUND"), QStringLiteral("ORA_ROUND_DIGITS")},
            {QStringLiteral("MOD"), QStringLiteral("ORA_MOD_DIGITS")},
            {QStringLiteral("MAX"), QStringLiteral("ORA_MAX_DIGITS")},
            {QStringLiteral("MIN"), QStringLiteral("ORA_MIN_DIGITS")}};
        return names.value(f, f);
    }

    // A call's arguments, its OVER clause (the last kid, when windowed) not counted.
    size_t argumentCount(const Node& call) const {
        return !call.kids.empty() && at(call.kids.back()).kind == Kind::Over ? call.kids.size() - 1 : call.kids.size();
    }

    // A value that is read digit by digit next (ORA_ARITHMETIC, MOD, ORA_NUMBER_TEXT).
    void digitsOperand(int n) {
        const Node& c = at(n);
        if (c.kind == Kind::Signed && givesDigits(c.kids[0])) {
            const bool negative = c.text.count(u'-') % 2 == 1;
            if (negative) m_out += QLatin1String("ORA_ARITHMETIC_DIGITS(0, '-', ");
            digitsOperand(c.kids[0]);
            if (negative) m_out += u')';
            return;
        }
        if (c.kind == Kind::Number && longLiteral(c.text)) {
            // SQLite would read it as a double: its text keeps every digit for the reader
            m_out += u'\'' + c.text + u'\'';
            return;
        }
        m_keepDigits = givesDigits(n);
        write(n);
        m_keepDigits = false;
    }

    // A number literal of more significant digits than a double holds.
    static bool longLiteral(const QString& text) {
        int digits = 0;
        bool leading = true;
        for (const QChar ch : text) {
            if (ch == u'e' || ch == u'E') break;
            if (!ch.isDigit()) continue;
            if (leading && ch == u'0') continue;
            leading = false;
            ++digits;
        }
        return digits > 15;
    }

    // A number where Oracle makes it text: every digit, not the 15 a double keeps.
    void numberText(int n) {
        m_out += QLatin1String("ORA_NUMBER_TEXT(");
        digitsOperand(n);
        m_out += u')';
    }

    // The arguments that functions cut to a whole number: a month count, a position, a
    // length, an occurrence, a number of places.
    static bool wholeCount(const QString& f, size_t i) {
        static const QHash<QString, unsigned> positions = {
            {QStringLiteral("ADD_MONTHS"), 2u}, {QStringLiteral("SUBSTR"), 6u}, {QStringLiteral("INSTR"), 12u},
            {QStringLiteral("LPAD"), 2u},       {QStringLiteral("RPAD"), 2u},   {QStringLiteral("ROUND"), 2u},
            {QStringLiteral("TRUNC"), 2u}};
        return i < 8 && (positions.value(f) >> i & 1u) != 0;
    }

    // The arguments of two or more that are numbers, other than counts (wholeCount): the
    // operands of MOD, POWER and LOG, the number that ROUND and TRUNC round or cut.
    static bool numberArgument(const QString& f, size_t i) {
        static const QHash<QString, unsigned> positions = {
            {QStringLiteral("MOD"), 3u}, {QStringLiteral("POWER"), 3u}, {QStringLiteral("LOG"), 3u},
            {QStringLiteral("ROUND"), 1u}, {QStringLiteral("TRUNC"), 1u}};
        return i < 8 && (positions.value(f) >> i & 1u) != 0;
    }

    // The arguments of text functions that take text, where a number becomes its text.
    static bool textArgument(const QString& f, size_t i) {
        static const QHash<QString, unsigned> positions = {
            {QStringLiteral("TO_CHAR"), 1u},   {QStringLiteral("LENGTH"), 1u}, {QStringLiteral("SUBSTR"), 1u},
            {QStringLiteral("INSTR"), 3u},     {QStringLiteral("LPAD"), 5u},   {QStringLiteral("RPAD"), 5u},
            {QStringLiteral("TRIM"), 1u},      {QStringLiteral("LTRIM"), 3u},  {QStringLiteral("RTRIM"), 3u},
            {QStringLiteral("UPPER"), 1u},     {QStringLiteral("LOWER"), 1u},  {QStringLiteral("INITCAP"), 1u},
            {QStringLiteral("REPLACE"), 7u},   {QStringLiteral("CONCAT"), 3u}};
        return i < 8 && (positions.value(f) >> i & 1u) != 0;
    }

    void call(const Node& node) {
        const bool keepDigits = std::exchange(m_keepDigits, false);
        // nested NVLs are one COALESCE, written shallow however deep the nesting, as
        // SQLite's parser refuses a few dozen nested calls
        // NVL evaluates every argument (ORA_NVL) where one can raise an error
        const bool eager = dialect::isNvlCall(node) && dialect::nvlEvaluatesAll(m_tree, node);
        if (dialect::isNvlCall(node)
            && (eager || std::any_of(node.kids.begin(), node.kids.end(), [&](int k) { return dialect::isNvlCall(at(k)); }))) {
            const std::vector<int> args = dialect::nvlArguments(m_tree, node);
            return coalesce(args, 0, args.size(), eager ? QLatin1String("ORA_NVL(") : QLatin1String("COALESCE("), node.type, keepDigits);
        }
        if (dialect::isNvlCall(node) && node.text == QLatin1String("NVL"))
            return coalesce(node.kids, 0, node.kids.size(), QLatin1String("IFNULL("), node.type, keepDigits);
        if ((node.text == QLatin1String("TRUNC") || node.text == QLatin1String("ROUND")) && node.kids.size() == 1
            && at(node.kids[0]).type == Type::Date) {
            // to the day as a date: a day count before 1899-12-30 is negative, where
            // truncating a number toward zero would move it a day on
            m_out += node.text + u'(';
            write(node.kids[0]);
            m_out += QLatin1String(", 'DD')");
            return;
        }
        const size_t args = argumentCount(node);
        if (node.text == QLatin1String("TO_CHAR") && args == 1 && givesDigits(node.kids[0])) return numberText(node.kids[0]);
        if (node.text == QLatin1String("TO_CHAR") && args >= 2 && at(node.kids[0]).type == Type::Number && givesDigits(node.kids[0])) {
            // a number's model, applied to every digit of a run
            m_out += QLatin1String("TO_CHAR(");
            digitsOperand(node.kids[0]);
            for (size_t i = 1; i < args; ++i) {
                m_out += QLatin1String(", ");
                write(node.kids[i]);
            }
            m_out += u')';
            return;
        }
        if (keepDigits)   // its value is read digit by digit next
            m_out += digitsFunction(node.text);
        else
            m_out += node.text == QLatin1String("NVL") ? QStringLiteral("IFNULL") : node.text;
        m_out += u'(';
        if (node.star) m_out += u'*';
        if (node.distinct) m_out += QLatin1String("DISTINCT ");
        // MOD, SUM, AVG, CEIL and FLOOR read every digit of their arguments, TRUNC and ROUND of their
        // first (a text second one is a date format)
        static const QStringList exactReaders = {QStringLiteral("MOD"), QStringLiteral("SUM"), QStringLiteral("AVG"),
                                                 QStringLiteral("CEIL"), QStringLiteral("FLOOR")};
        const bool exactArguments = exactReaders.contains(node.text);
        const bool exactFirst = node.text == QLatin1String("TRUNC") || node.text == QLatin1String("ROUND");
        const bool extreme = node.text == QLatin1String("MAX") || node.text == QLatin1String("MIN");
        for (size_t i = 0; i < args; ++i) {
            if (i) m_out += QLatin1String(", ");
            if (node.type == Type::Text && at(node.kids[i]).type == Type::Number && passesOn(node, i, args) && givesDigits(node.kids[i])) {
                // a number with more digits than a double, chosen as text (LEAST('a', d1 - d2)):
                // the text of every digit
                numberText(node.kids[i]);
            } else if (numberArgument(node.text, i) && at(node.kids[i]).type == Type::Text) {
                // so is a text of a number's place, with every digit it has
                m_out += QLatin1String("ORA_NUMBER_DIGITS(");
                write(node.kids[i]);
                m_out += u')';
            } else if (wholeCount(node.text, i) && at(node.kids[i]).type == Type::Text && !(exactFirst && at(node.kids[0]).type == Type::Date)) {
                // a text count is made a number first, as Oracle converts every argument
                // before the function runs: RPAD(NULL, 'a') is ORA-01722, not NULL
                m_out += QLatin1String("TO_NUMBER(");
                write(node.kids[i]);
                m_out += u')';
            } else if (exactFirst && i == 1 && at(node.kids[0]).type == Type::Number && at(node.kids[1]).type == Type::Text) {
                // a number's places given as text: a number, not a date's format
                m_out += QLatin1String("TO_NUMBER(");
                write(node.kids[1]);
                m_out += u')';
            } else if (exactArguments || (exactFirst && i == 0) || (keepDigits && (passesOn(node, i, args) || extreme))) digitsOperand(node.kids[i]);
            else if (wholeCount(node.text, i) && givesDigits(node.kids[i])) {
                // a count that the function cuts to a whole number: cut from every digit, as
                // a double would make 0.99...9 (a third times three) one; a whole number that
                // a double holds (a text of digits would be read as a date's format)
                m_out += QLatin1String("TRUNC(");
                digitsOperand(node.kids[i]);
                m_out += u')';
            }
            else if (textArgument(node.text, i) && givesDigits(node.kids[i])) numberText(node.kids[i]);
            else write(node.kids[i]);
        }
        m_out += u')';
        if (!node.kids.empty() && at(node.kids.back()).kind == Kind::Over) over(at(node.kids.back()));
    }

    // COALESCE (or ORA_NVL) is the first value that is not NULL, however its arguments are
    // grouped: groups of at most a hundred keep each call, and the nesting, small. A text
    // among numbers is made a number, as Oracle converts NVL's arguments to the first's type.
    // `keepDigits`: the value is read digit by digit next, and so are the arguments'.
    void coalesce(const std::vector<int>& args, size_t from, size_t to, QLatin1String open, Type type, bool keepDigits) {
        constexpr size_t perCall = 100;
        if (to - from == 1) {
            // a number among texts is text, as Oracle gives NVL the first argument's type
            if (type == Type::Text && at(args[from]).type == Type::Number) return numberText(args[from]);
            return keepDigits && givesDigits(args[from]) ? digitsOperand(args[from]) : operand(args[from], type);
        }
        m_out += open;
        const size_t step = to - from <= perCall ? 1 : (to - from + perCall - 1) / perCall;
        for (size_t i = from; i < to; i += step) {
            if (i > from) m_out += QLatin1String(", ");
            coalesce(args, i, std::min(to, i + step), open, type, keepDigits);
        }
        m_out += u')';
    }

    void over(const Node& node) {
        m_out += QLatin1String(" OVER (");
        const size_t partitions = size_t(node.count);
        if (partitions) {
            m_out += QLatin1String("PARTITION BY ");
            list(node.kids, 0, partitions);
        }
        if (node.kids.size() > partitions) {
            m_out += partitions ? QLatin1String(" ORDER BY ") : QLatin1String("ORDER BY ");
            list(node.kids, partitions, node.kids.size());
        }
        if (!node.text.isEmpty()) m_out += u' ' + node.text;
        m_out += u')';
    }

    void caseExpression(const Node& node) {
        // read digit by digit next: so are its results
        const bool keepDigits = std::exchange(m_keepDigits, false);
        const auto result = [&](int k) { keepDigits ? digitsOperand(k) : write(k); };
        m_out += QLatin1String("CASE");
        size_t i = 0;
        if (node.simple) {
            m_out += u' ';
            write(node.kids[i++]);
        }
        const size_t pairsEnd = node.hasElse ? node.kids.size() - 1 : node.kids.size();
        for (; i + 1 < pairsEnd + 1 && i < pairsEnd; i += 2) {
            m_out += QLatin1String(" WHEN ");
            write(node.kids[i]);
            m_out += QLatin1String(" THEN ");
            result(node.kids[i + 1]);
        }
        if (node.hasElse) {
            m_out += QLatin1String(" ELSE ");
            result(node.kids.back());
        }
        m_out += QLatin1String(" END");
    }

    // The groups of a GROUP BY do not depend on the order of its keys, and SQLite's
    // sorter compares keys in the order written: numbers and dates (cheap to compare)
    // first, texts last. Used where the rows' order is free: inside a derived table or
    // subquery, or under an ORDER BY that fixes the output order anyway.
    std::vector<int> fastKeyOrder(std::vector<int> keys) const {
        auto rank = [&](int k) {
            switch (at(k).type) {
            case Type::Number: case Type::Date: return 0;
            case Type::Text: return 2;
            default: return 1;
            }
        };
        std::stable_sort(keys.begin(), keys.end(), [&](int a, int b) { return rank(a) < rank(b); });
        return keys;
    }

    // A bracketed query. `named`: whether its columns' names are seen (a derived table's
    // are, a scalar, IN or EXISTS subquery's are not); unseen headings are not written,
    // which keeps the text linear in a deep nesting of subqueries.
    // A scalar subquery of one column that gives digits, without a WITH (whose columns
    // would be written first): its value is read digit by digit where it is.
    bool subqueryDigits(const Node& sub) const {
        const Node& q = at(sub.kids[0]);
        if (q.kind != Kind::Query || q.kids[0] >= 0 || at(q.kids[1]).kind != Kind::Select) return false;
        const std::vector<int>& items = at(at(q.kids[1]).kids[0]).kids;
        return items.size() == 1 && at(items[0]).kind == Kind::Item && givesDigits(at(items[0]).kids[0]);
    }

    void subquery(const Node& node, bool named) {
        // a value read digit by digit: its one column is written so (item)
        m_itemDigits = std::exchange(m_keepDigits, false) && !named;
        const bool outer = std::exchange(m_queryUnnamed, !named);
        m_out += u'(';
        write(node.kids[0]);
        m_out += u')';
        m_queryUnnamed = outer;
    }

    void query(const Node& node) {
        const bool unnamed = std::exchange(m_queryUnnamed, false);
        const bool outerExactOrder = std::exchange(m_exactOrder, false);
        // the statement's own result: the columns it compares exactly
        const bool result = &node == &at(m_tree.root);
        const std::vector<bool> exact = result ? exactColumns(node) : std::vector<bool>();
        m_freeRowOrder.push_back(m_freeRowOrder.size() > 1 || node.kids[2] >= 0);
        struct Pop {
            std::vector<bool>& s;
            ~Pop() { s.pop_back(); }
        } pop{m_freeRowOrder};
        if (node.kids[0] >= 0) {
            m_out += QLatin1String("WITH ");
            const std::vector<int>& ctes = at(node.kids[0]).kids;
            for (size_t i = 0; i < ctes.size(); ++i) {
                const Node& c = at(ctes[i]);
                if (i) m_out += QLatin1String(", ");
                m_out += c.text;
                if (!c.parts.isEmpty()) m_out += u'(' + c.parts.join(QLatin1String(", ")) + u')';
                m_out += QLatin1String(" AS (");
                write(c.kids[0]);
                m_out += QLatin1String(") ");
            }
        }
        m_queryUnnamed = unnamed;
        m_exactItems = exact.empty() ? nullptr : &exact;
        term(node.kids[1]);
        m_exactItems = nullptr;
        m_queryUnnamed = false;
        // a compound's ORDER BY names its columns, which SQLite matches as written
        m_exactOrder = result && at(node.kids[1]).kind == Kind::Select;
        if (node.kids[2] >= 0) write(node.kids[2]);
        m_exactOrder = outerExactOrder;
        if (node.kids[3] >= 0 || node.kids[4] >= 0) {
            m_out += QLatin1String(" LIMIT ");
            if (node.kids[3] >= 0) write(node.kids[3]);
            else m_out += QLatin1String("-1");
            if (node.kids[4] >= 0) {
                m_out += QLatin1String(" OFFSET ");
                write(node.kids[4]);
            }
        }
    }

    // A member of a set operation in brackets: SQLite takes it as a derived table.
    void term(int n) {
        if (at(n).kind != Kind::Subquery) return write(n);
        m_out += QLatin1String("SELECT * FROM ");
        subquery(at(n), true);
    }

    void compound(const Node& node) {
        const bool unnamed = m_queryUnnamed;
        const std::vector<bool>* exact = std::exchange(m_exactItems, nullptr);
        for (size_t i = 0; i < node.kids.size(); ++i) {
            m_queryUnnamed = unnamed;
            m_exactItems = exact;   // the same columns of every member
            if (i) {
                const QString& op = node.ops[qsizetype(i - 1)];
                m_out += u' ' + (op == QLatin1String("MINUS") ? QStringLiteral("EXCEPT") : op) + u' ';
            }
            term(node.kids[i]);
        }
    }

    void select(const Node& node) {
        const std::vector<bool>* exact = std::exchange(m_exactItems, nullptr);
        m_out += node.distinct ? QLatin1String("SELECT DISTINCT ") : QLatin1String("SELECT ");
        const bool outerItems = std::exchange(m_itemsUnnamed, std::exchange(m_queryUnnamed, false));
        if (exact) {
            const std::vector<int>& items = at(node.kids[0]).kids;
            for (size_t i = 0; i < items.size(); ++i) {
                if (i) m_out += QLatin1String(", ");
                if ((*exact)[i]) exactItem(at(items[i]));
                else write(items[i]);
            }
        } else {
            write(node.kids[0]);
        }
        m_itemsUnnamed = outerItems;
        if (node.kids[1] >= 0) {
            m_out += QLatin1String(" FROM ");
            write(node.kids[1]);
        }
        for (size_t i = 2; i < node.kids.size(); ++i)
            if (node.kids[i] >= 0) write(node.kids[i]);
    }

    void item(const Node& node) {
        const bool unnamed = m_itemsUnnamed;
        const int e = node.kids[0];
        if (std::exchange(m_itemDigits, false)) digitsOperand(e);
        else write(e);
        if (!node.text.isEmpty()) {
            const bool q = !node.quoted.empty() && node.quoted[0];
            m_out += u' ' + (q ? quoted(node.text) : node.text);
        } else if (at(e).kind != Kind::Name && !unnamed) {
            m_out += QLatin1String(" AS ") + quoted(headingOf(node));
        }
    }

    QString headingOf(const Node& item) const { return dialect::headingText(m_tokens, item.first, item.last); }

    // The columns of the statement's result that its DISTINCT, set operators or ORDER BY
    // compare and that a member gives with digits (givesDigits), numbers in every member:
    // a double would tie or merge two that differ beyond its digits, where Oracle keeps them
    // apart. None when a member's columns cannot be told one by one (a star, a bracketed
    // member).
    std::vector<bool> exactColumns(const Node& query) const {
        const int body = query.kids[1];
        const bool compound = at(body).kind == Kind::Compound;
        const std::vector<int> members = compound ? at(body).kids : std::vector<int>{body};
        bool compared = false;   // every column: a set operator but UNION ALL, or DISTINCT
        if (compound)
            for (const QString& op : at(body).ops) compared = compared || op != QLatin1String("UNION ALL");
        const size_t width = at(members.front()).kind == Kind::Select ? at(at(members.front()).kids[0]).kids.size() : 0;
        for (int m : members) {
            if (at(m).kind != Kind::Select) return {};
            const std::vector<int>& items = at(at(m).kids[0]).kids;
            if (items.size() != width) return {};
            for (int it : items)
                if (at(it).kind == Kind::Star) return {};
            compared = compared || at(m).distinct;
        }
        std::vector<bool> columns(width, compared);
        if (query.kids[2] >= 0)
            for (int o : at(query.kids[2]).kids) {
                const int c = resultColumn(at(at(members.front()).kids[0]).kids, at(o).kids[0]);
                if (c >= 0) columns[size_t(c)] = true;
            }
        bool any = false;
        for (size_t i = 0; i < width; ++i) {
            bool digits = false, numbers = true;
            for (int m : members) {
                const int e = at(at(at(m).kids[0]).kids[i]).kids[0];
                digits = digits || givesDigits(e);
                numbers = numbers && (at(e).type == Type::Number || at(e).type == Type::Null);
            }
            columns[i] = columns[i] && digits && numbers;
            any = any || columns[i];
        }
        return any ? columns : std::vector<bool>();
    }

    // The select list's column that an ORDER BY key names: by position or by its name; -1
    // for an expression of its own.
    int resultColumn(const std::vector<int>& items, int key) const {
        const Node& k = at(key);
        if (k.kind == Kind::Number) {
            bool whole = false;
            const int position = k.text.toInt(&whole);
            return whole && position >= 1 && size_t(position) <= items.size() ? position - 1 : -1;
        }
        if (k.kind != Kind::Name || k.parts.size() != 1) return -1;
        for (size_t i = 0; i < items.size(); ++i) {
            const Node& item = at(items[i]);
            const Node& e = at(item.kids[0]);
            if (item.text.isEmpty() ? e.kind == Kind::Name && e.parts.last() == k.parts[0] : item.text == k.parts[0])
                return int(i);
        }
        return -1;
    }

    // A value compared exactly: the text of its every digit, which the ORA_NUMBER collation
    // orders as the number it is.
    void exactKey(int n) {
        m_out += QLatin1String("ORA_NUMBER_KEY(");
        digitsOperand(n);
        m_out += QLatin1String(") COLLATE ORA_NUMBER");
    }

    // A column of the result compared exactly, under the name it would have had; the reader
    // takes its text for the number (a NUMBER column).
    void exactItem(const Node& item) {
        const Node& e = at(item.kids[0]);
        exactKey(item.kids[0]);
        if (!item.text.isEmpty()) {
            const bool q = !item.quoted.empty() && item.quoted[0];
            m_out += QLatin1String(" AS ") + (q ? quoted(item.text) : item.text);
        } else if (e.kind == Kind::Name) {
            m_out += QLatin1String(" AS ") + quoted(e.parts.last());
        } else if (!m_itemsUnnamed) {
            m_out += QLatin1String(" AS ") + quoted(headingOf(item));
        }
    }

    void join(const Node& node) {
        write(node.kids[0]);
        m_out += u' ' + node.text + u' ';
        write(node.kids[1]);
        if (node.kids.size() < 3) return;
        const Node& how = at(node.kids[2]);
        if (how.kind == Kind::Using) {
            m_out += QLatin1String(" USING (") + how.parts.join(QLatin1String(", ")) + u')';
            return;
        }
        m_out += QLatin1String(" ON ");
        write(node.kids[2]);
    }

    void insert(const Node& node) {
        m_out += QLatin1String("INSERT INTO ");
        const Node& table = at(node.kids[0]);
        m_out += nameText(table.parts, table.quoted);
        if (!table.text.isEmpty()) m_out += QLatin1String(" AS ") + alias(table.text);
        if (node.kids[1] >= 0) m_out += QLatin1String(" (") + at(node.kids[1]).parts.join(QLatin1String(", ")) + u')';
        for (size_t i = 2; i < node.kids.size(); ++i) {
            if (at(node.kids[i]).kind == Kind::Query) {
                m_out += u' ';
                write(node.kids[i]);
                continue;
            }
            m_out += i == 2 ? QLatin1String(" VALUES (") : QLatin1String(", (");
            list(at(node.kids[i]).kids, 0, at(node.kids[i]).kids.size());
            m_out += u')';
        }
    }

    void update(const Node& node) {
        m_out += QLatin1String("UPDATE ");
        const Node& table = at(node.kids[0]);
        m_out += nameText(table.parts, table.quoted);
        if (!table.text.isEmpty()) m_out += QLatin1String(" AS ") + alias(table.text);
        m_out += QLatin1String(" SET ");
        for (size_t i = 1; i + 1 < node.kids.size(); ++i) {
            const Node& set = at(node.kids[i]);
            if (i > 1) m_out += QLatin1String(", ");
            m_out += nameText(set.parts, set.quoted) + QLatin1String(" = ");
            write(set.kids[0]);
        }
        if (node.kids.back() >= 0) write(node.kids.back());
    }

    const Tree& m_tree;
    const std::vector<Token>& m_tokens;
    QString m_out;
    bool m_keepDigits = false;   // the value written next is read digit by digit (digitsOperand)
    bool m_itemDigits = false;   // ... a scalar subquery's: its column, written next (item)
    mutable std::vector<signed char> m_givesDigits;   // per node: givesDigits, -1 until asked
    const std::vector<bool>* m_exactItems = nullptr;   // the select written next: exactColumns
    bool m_exactOrder = false;   // the ORDER BY being written is the statement's result's
    std::vector<bool> m_freeRowOrder{false};   // per query level being written
    bool m_queryUnnamed = false;   // the query about to be written: its headings are unseen
    bool m_itemsUnnamed = false;   // the select list being written: its headings are unseen
};

QString rawWord(const std::vector<Token>& t, size_t i) {
    const Token& k = t[i];
    const bool call = i + 1 < t.size() && t[i + 1].isOp("(");
    const bool qualified = (i > 0 && t[i - 1].isOp(".")) || (i + 1 < t.size() && t[i + 1].isOp("."));
    if (!call && !qualified) {
        const bool defaultValue = i > 0 && t[i - 1].isWord("DEFAULT");
        const QString clock = k.isWord("USER") ? QStringLiteral("ORA_USER()")
                            : (k.isWord("SYSDATE") || k.isWord("SYSTIMESTAMP") || k.isWord("CURRENT_DATE")) ? QStringLiteral("ORA_SYSDATE()")
                                                                                                            : QString();
        if (!clock.isEmpty()) return defaultValue ? u'(' + clock + u')' : clock;
    }
    if (call && k.isWord("NVL")) return QStringLiteral("IFNULL");
    if (k.isWord("MINUS")) return QStringLiteral("EXCEPT");
    return k.text.toUpper();
}

} // namespace

QString emitStatement(const dialect::Statement& statement) { return Emitter(statement).statement(); }

QString emitRaw(const std::vector<Token>& t) {
    QString out;
    for (size_t i = 0; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.spaceBefore && !out.isEmpty() && !out.endsWith(u'(') && !k.isOp(")")) out += u' ';
        if (k.kind == TokenKind::Word) out += rawWord(t, i);
        else if (k.kind == TokenKind::String && k.text.isEmpty()) out += QLatin1String("NULL");
        else if (k.isOp("^=")) out += QLatin1String("<>");
        else if (k.kind == TokenKind::Bind) out += u':' + k.text.toUpper();
        else out += dialect::tokenSql(k);
    }
    return out;
}

} // namespace db::sqlite
