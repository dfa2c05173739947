// Expressions and functions of the dialect in the server's SQL: see PgEmitter.h.
#include "db/postgres/PgEmitterState.h"
#include "db/postgres/PgForms.h"

#include "db/Error.h"
#include "db/ZeroDivisor.h"
#include "db/dialect/DateFormat.h"

#include <cmath>
#include <optional>

namespace db::postgres {

using dialect::Kind;
using dialect::Node;
using dialect::Type;

namespace {

bool isCondition(Kind k) {
    switch (k) {
    case Kind::Compare: case Kind::IsNull: case Kind::Like: case Kind::Between: case Kind::In:
    case Kind::Exists: case Kind::Not: case Kind::And: case Kind::Or:
        return true;
    default:
        return false;
    }
}

// Oracle writes a number without trailing zeros and without the zero before the point.
const Wrap numberText{QStringLiteral("REGEXP_REPLACE(CAST(TRIM_SCALE(CAST("),
                      QStringLiteral(" AS NUMERIC)) AS TEXT), '^(-?)0\\.', '\\1.')")};
// ... and past 40 digits before the point, or 41 zeros after it, in scientific notation
// (1.5E+48), as the embedded back end writes it: the session's function (PgEmitter.h).
const Wrap sessionNumberText{QStringLiteral("pg_temp.velso_number_text(CAST("), QStringLiteral(" AS NUMERIC))")};
const Wrap dateText{QStringLiteral("TO_CHAR("), QStringLiteral(", 'DD-MON-YY')")};
const Wrap anyText{QStringLiteral("CAST("), QStringLiteral(" AS TEXT)")};
const Wrap toNumber{QStringLiteral("CAST("), QStringLiteral(" AS NUMERIC)")};
const Wrap wholeSeconds{QStringLiteral("CAST("), QStringLiteral(" AS TIMESTAMP(0))")};

// COALESCE(value, NULL of its type from a sub-select): the value, which the planner cannot
// fold to a constant NULL.
Wrap nullBeside(Type t) {
    const char* type = t == Type::Number ? "NUMERIC" : t == Type::Date ? "TIMESTAMP(0)" : "TEXT";
    return {QStringLiteral("COALESCE("), QStringLiteral(", (SELECT CAST(NULL AS %1)))").arg(QLatin1String(type))};
}

const Wrap* textWrap(Type t, bool sessionNumbers) {
    switch (t) {
    case Type::Number: return sessionNumbers ? &sessionNumberText : &numberText;
    case Type::Date: return &dateText;
    case Type::Text: return nullptr;
    default: return &anyText;
    }
}

// TRUNC(date, model): the server's unit for Oracle's format model.
QString truncUnit(const QString& model) {
    static const QHash<QString, QString> units = {
        {QStringLiteral("DD"), QStringLiteral("day")},    {QStringLiteral("DDD"), QStringLiteral("day")},
        {QStringLiteral("J"), QStringLiteral("day")},     {QStringLiteral("MM"), QStringLiteral("month")},
        {QStringLiteral("MON"), QStringLiteral("month")}, {QStringLiteral("MONTH"), QStringLiteral("month")},
        {QStringLiteral("RM"), QStringLiteral("month")},  {QStringLiteral("YYYY"), QStringLiteral("year")},
        {QStringLiteral("YYY"), QStringLiteral("year")},  {QStringLiteral("YY"), QStringLiteral("year")},
        {QStringLiteral("Y"), QStringLiteral("year")},    {QStringLiteral("YEAR"), QStringLiteral("year")},
        {QStringLiteral("SYYYY"), QStringLiteral("year")}, {QStringLiteral("Q"), QStringLiteral("quarter")},
        {QStringLiteral("IW"), QStringLiteral("week")},   {QStringLiteral("HH"), QStringLiteral("hour")},
        {QStringLiteral("HH12"), QStringLiteral("hour")}, {QStringLiteral("HH24"), QStringLiteral("hour")},
        {QStringLiteral("MI"), QStringLiteral("minute")},
    };
    return units.value(model.toUpper(), QString());
}

QString quotedText(QString s) { return u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\''; }

bool isYearElement(const QString& e) {
    return e == u"YYYY" || e == u"YYY" || e == u"YY" || e == u"Y" || e == u"RRRR" || e == u"RR";
}

// A literal date model for the server's TO_CHAR: RR and RRRR, which the server does not
// know, write what YY and YYYY write; the year elements in capitals, which the server
// reads as one element whatever their case in Oracle's model ("Yy" would be two).
QString charModel(const QString& model) {
    std::vector<dialect::DateElement> elements;
    if (!dialect::dateElements(model, elements)) return model;
    QString out = model;
    for (const dialect::DateElement& e : elements) {
        if (e.name == u"RRRR") out.replace(e.at, e.size, QStringLiteral("YYYY"));
        else if (e.name == u"RR") out.replace(e.at, e.size, QStringLiteral("YY"));
        else if (isYearElement(e.name)) out.replace(e.at, e.size, e.name);
    }
    return out;
}

// How the server is to read a literal TO_DATE model so that Oracle's year can be made of
// what it reads. The server's YY, Y and YYY read the year nearest 2020 and it knows no RR;
// Oracle's YY, Y and YYY take the leading digits of the current year, RR (and RRRR given
// two digits) a century by Oracle's rule (dialect::oracleYear). So the year element becomes
// YYYY, which reads the digits as written. Where an element of digits follows with nothing
// between (YYMMDD) the server reads exactly the element's own digits: the element stays,
// and of the year it makes only those digits are kept.
struct YearReading {
    QString model;     // for TO_TIMESTAMP
    QString written;   // for TO_CHAR of what it read: the year first, in four digits (or more)
    QString element;   // Oracle's element: Y, YY, YYY or RR
};

// nullopt: no year element but YYYY, more than one, or an element this driver does not
// know; then the model goes to the server as it is.
std::optional<YearReading> yearReading(const QString& model) {
    std::vector<dialect::DateElement> elements;
    if (!dialect::dateElements(model, elements)) return std::nullopt;
    std::optional<size_t> found;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (!isYearElement(elements[i].name)) continue;
        if (found) return std::nullopt;
        found = i;
    }
    if (!found || elements[*found].name == u"YYYY") return std::nullopt;
    const dialect::DateElement& y = elements[*found];
    bool exact = false;
    if (*found + 1 < elements.size()) {
        const dialect::DateElement& next = elements[*found + 1];
        exact = next.digits && next.at == y.at + y.size + (next.fillMode ? 2 : 0);
    }
    // the server's FM reads all the digits there are: it goes (it does nothing else here)
    const QString before = model.left(y.fillMode ? y.at - 2 : y.at), after = model.mid(y.at + y.size);
    const QString rest = QStringLiteral("-MM-DD HH24:MI:SS BC");
    YearReading r;
    r.element = y.name == u"RRRR" ? QStringLiteral("RR") : y.name;
    if (exact && y.name != u"RRRR") {
        const QString kept = y.name == u"RR" ? QStringLiteral("YY") : y.name;
        r.model = before + kept + after;
        r.written = u'"' + QString(4 - kept.size(), u'0') + u'"' + kept + rest;
    } else {
        r.model = before + QStringLiteral("YYYY") + after;
        r.written = QStringLiteral("YYYY") + rest;
    }
    return r;
}

QString castType(const QString& oracleType) {
    QString t = oracleType.toUpper().simplified();
    if (t.startsWith(QLatin1String("VARCHAR2"))) return QStringLiteral("VARCHAR") + t.mid(8);
    if (t.startsWith(QLatin1String("NVARCHAR2"))) return QStringLiteral("VARCHAR") + t.mid(9);
    if (t.startsWith(QLatin1String("NUMBER"))) return QStringLiteral("NUMERIC") + t.mid(6);
    if (t == QLatin1String("DATE")) return QStringLiteral("TIMESTAMP(0)");
    if (t == QLatin1String("CLOB")) return QStringLiteral("TEXT");
    return t;
}

} // namespace

void PgEmitter::bind(const QString& name) {
    qsizetype i = m_binds.indexOf(name);
    if (i < 0) {
        m_binds << name;
        i = m_binds.size() - 1;
    }
    m_out += u'$' + QString::number(i + 1);
}

// A value that the server's planner could fold to a constant NULL, skipping the other
// operands of its operator (see PgFolding.h), is written behind a barrier.
void PgEmitter::write(int n) {
    if (!m_folds.around(n)) return writeNode(n);
    const Wrap w = barrier(n);
    m_out += w.open;
    writeNode(n);
    m_out += w.close;
}

// A constant as a sub-select; a value of the rows beside a NULL of its type from one,
// which keeps it whole for a GROUP BY expression to be found in it.
Wrap PgEmitter::barrier(int n) const {
    if (m_folds.constant(n)) return {QStringLiteral("(SELECT "), QStringLiteral(")")};
    return nullBeside(at(n).type);
}

void PgEmitter::writeNode(int n) {
    const Node& node = at(n);
    switch (node.kind) {
    case Kind::Number:
    case Kind::String: {
        QString s = node.text;
        const QString literal = node.kind == Kind::Number ? s : u'\'' + s.replace(u'\'', QLatin1String("''")) + u'\'';
        m_out += m_literalsAtRunTime ? QStringLiteral("(SELECT ") + literal + u')' : literal;
        return;
    }
    case Kind::Null: m_out += QLatin1String("NULL"); return;   // untyped: a sub-select would make it text
    case Kind::Bind: return bind(node.text);
    case Kind::Name: m_out += nameText(node.parts, node.quoted); return;
    case Kind::Star: m_out += node.parts.isEmpty() ? QStringLiteral("*") : nameText(node.parts, node.quoted) + QLatin1String(".*"); return;
    case Kind::Clock: return bind(QString::fromLatin1(node.text == QLatin1String("USER") ? userBind : sysdateBind));
    case Kind::Routine:
        m_out += routineFunction(node.text) + u'(';
        list(node.kids, 0, node.kids.size());
        m_out += u')';
        return;
    case Kind::Signed:
        for (QChar sign : node.text) m_out += sign + QStringLiteral(" ");
        m_out.chop(1);
        if (at(node.kids[0]).type == Type::Text || at(node.kids[0]).type == Type::Null) return asNumber(node.kids[0]);
        // -1000000 * -1000000: a NUMERIC, not the server's integer, which overflows
        return arithmeticOperand(node.kids[0], true);
    case Kind::Chain: return chain(n);
    case Kind::Compare: case Kind::IsNull: case Kind::Like: case Kind::Between: case Kind::In:
    case Kind::Exists: case Kind::Not: case Kind::And: case Kind::Or:
        return condition(node);
    case Kind::Call: return call(node);
    case Kind::Over: return over(node);
    case Kind::Case: return caseExpression(node);
    case Kind::Cast:
        m_out += QLatin1String("CAST(");
        write(node.kids[0]);
        m_out += QLatin1String(" AS ") + castType(node.text) + u')';
        return;
    case Kind::Subquery: return subquery(node, false);   // a value, IN's list or EXISTS
    default: return writeStatementNode(n);
    }
}

// An operand inside an operator: brackets where the tree's grouping needs them.
void PgEmitter::operand(int n, bool tight) {
    const Node& node = at(n);
    const bool wrap = isCondition(node.kind) || (tight && (node.kind == Kind::Chain || node.kind == Kind::Signed));
    if (wrap) m_out += u'(';
    write(n);
    if (wrap) m_out += u')';
}

// A value in a type of the server's. A NULL literal is given as a sub-select, which the
// server's planner cannot fold: a constant NULL would let it drop an operator's other
// operands unevaluated (NULL * (1 / A.N)), where Oracle evaluates them and raises their
// errors, as the embedded database does. A text literal that is no number is made a
// number from a text: where the planner works out the other constants, in their order,
// rather than while the server parses the statement, before anything else
// ((1 / 0) C1, TO_NUMBER('a') C2 is ORA-01476, as in Oracle).
void PgEmitter::typed(int n, const Wrap& w) {
    const bool null = at(n).kind == Kind::Null;
    static const QRegularExpression number(QStringLiteral("^\\s*[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?\\s*$"));
    const bool noNumber = &w == &toNumber && at(n).kind == Kind::String && !number.match(at(n).text).hasMatch();
    m_out += null ? QStringLiteral("(SELECT ") + w.open : w.open;
    if (noNumber) m_out += QLatin1String("CAST(");
    write(n);
    if (noNumber) m_out += QLatin1String(" AS TEXT)");
    m_out += null ? w.close + u')' : w.close;
}

void PgEmitter::asNumber(int n) {
    if (at(n).type == Type::Number) return operand(n, true);
    typed(n, toNumber);
}

// An operand of + - *: a whole-number literal is the server's NUMERIC, not its 32-bit
// integer, whose products overflow (1000000 * 1000000) where Oracle's NUMBER does not.
// So is a choice among values (CASE, DECODE, NVL...), which whole-number literals alone
// would make an integer; the server drops the cast where the value is NUMERIC already.
void PgEmitter::arithmeticOperand(int n, bool tight) {
    const dialect::Node& node = at(n);
    // ... and MIN, MAX, SUM and COUNT, which the server gives as its integers of integers
    // (MAX(12345678901234) * MIN(1000000) would overflow)
    static const QStringList choices = {QStringLiteral("DECODE"), QStringLiteral("NVL"), QStringLiteral("NVL2"),
                                        QStringLiteral("COALESCE"), QStringLiteral("GREATEST"), QStringLiteral("LEAST"),
                                        QStringLiteral("MIN"), QStringLiteral("MAX"), QStringLiteral("SUM"), QStringLiteral("COUNT")};
    const bool choice = node.kind == Kind::Case || (node.kind == Kind::Call && choices.contains(node.text));
    if (choice && node.type == Type::Number) {
        m_out += toNumber.open;
        write(n);
        m_out += toNumber.close;
        return;
    }
    if (node.kind != Kind::Number || node.text.contains(u'.') || node.text.contains(u'e', Qt::CaseInsensitive))
        return operand(n, tight);
    // a query run once more in order takes its literals as values of the run (see PgFolding.h)
    const QString literal = toNumber.open + node.text + toNumber.close;
    m_out += m_literalsAtRunTime ? QStringLiteral("(SELECT ") + literal + u')' : literal;
}

// A date operand: NULL, a bind or a routine's value given the server's date type.
void PgEmitter::asDate(int n) {
    if (at(n).type == Type::Date) return operand(n, true);
    typed(n, wholeSeconds);
}

void PgEmitter::asText(int n) {
    const Wrap* w = textWrap(at(n).type, m_sessionNumbers);
    // a text bind's type is left to the server, which cannot tell it inside CONCAT
    if (!w && at(n).kind == Kind::Bind) w = &anyText;
    if (!w) return operand(n, true);
    typed(n, *w);
}

// The operand of IS NULL: a bind of no known type is given one, which the server needs.
void PgEmitter::nullTested(int n) {
    if (at(n).kind == Kind::Bind && at(n).type == Type::Unknown) return asText(n);
    operand(n);
}

// A value where Oracle converts it to the type of its context (a DECODE's or CASE's
// result, NVL's arguments).
void PgEmitter::valueAs(int n, Type type) {
    const Type own = at(n).type;
    if (type == Type::Number && own == Type::Text) return asNumber(n);
    if (type == Type::Text && (own == Type::Number || own == Type::Date)) return asText(n);
    // an expression that is always NULL (CASE ... THEN NULL END, MAX(NULL)) is text to the
    // server, where Oracle lets it take any type; a bare NULL adapts by itself
    if (own == Type::Null && at(n).kind != Kind::Null) {
        if (type == Type::Number) return asNumber(n);
        if (type == Type::Date) return asDate(n);
    }
    operand(n);
}

// The type of values taken together (BETWEEN, IN, NVL): the first that says one.
Type PgEmitter::commonType(const std::vector<int>& kids) const {
    for (int k : kids)
        if (at(k).type != Type::Null && at(k).type != Type::Unknown) return at(k).type;
    return Type::Unknown;
}

// One of values compared together: one that is always NULL takes the others' type.
void PgEmitter::comparedOperand(int n, Type common) {
    if (at(n).type == Type::Null) valueAs(n, common);
    else operand(n);
}

void PgEmitter::condition(const Node& node) {
    switch (node.kind) {
    case Kind::Compare: {
        // a text compared with a number is read as a number, as Oracle does
        // ... but a text column keeps its comparison (and its index): the number is written as text
        auto isTextColumn = [&](int kid) { return at(kid).kind == Kind::Name && at(kid).type == Type::Text; };
        auto side = [&](int kid, int otherKid) {
            const Type other = at(otherKid).type;
            const Type own = at(kid).type;
            if (other == Type::Number && (own == Type::Text || own == Type::Null) && !isTextColumn(kid)) asNumber(kid);
            else if (at(kid).type == Type::Number && isTextColumn(otherKid)) asText(kid);
            else operand(kid);
        };
        side(node.kids[0], node.kids[1]);
        m_out += u' ' + node.text + u' ';
        side(node.kids[1], node.kids[0]);
        return;
    }
    case Kind::IsNull:
        nullTested(node.kids[0]);
        m_out += node.negated ? QLatin1String(" IS NOT NULL") : QLatin1String(" IS NULL");
        return;
    case Kind::Like:
        asText(node.kids[0]);
        m_out += node.negated ? QLatin1String(" NOT LIKE ") : QLatin1String(" LIKE ");
        asText(node.kids[1]);
        m_out += QLatin1String(" ESCAPE ");
        // the server's LIKE escapes with a backslash unless told otherwise; Oracle's with nothing
        if (node.kids.size() > 2) operand(node.kids[2]);
        else m_out += QLatin1String("''");
        return;
    case Kind::Between: {
        const Type common = commonType(node.kids);
        comparedOperand(node.kids[0], common);
        m_out += node.negated ? QLatin1String(" NOT BETWEEN ") : QLatin1String(" BETWEEN ");
        comparedOperand(node.kids[1], common);
        m_out += QLatin1String(" AND ");
        comparedOperand(node.kids[2], common);
        return;
    }
    case Kind::In: {
        const Type common = commonType(node.kids);
        comparedOperand(node.kids[0], common);
        m_out += node.negated ? QLatin1String(" NOT IN ") : QLatin1String(" IN ");
        if (at(node.kids[1]).kind == Kind::Subquery) return write(node.kids[1]);
        m_out += u'(';
        for (size_t i = 1; i < node.kids.size(); ++i) {
            if (i > 1) m_out += QLatin1String(", ");
            comparedOperand(node.kids[i], common);
        }
        m_out += u')';
        return;
    }
    case Kind::Exists:
        m_out += QLatin1String("EXISTS ");
        return write(node.kids[0]);
    case Kind::Not:
        for (int i = 0; i < node.count; ++i) m_out += QLatin1String("NOT ");
        return operand(node.kids[0]);
    default: {
        const QLatin1String op = node.kind == Kind::And ? QLatin1String(" AND ") : QLatin1String(" OR ");
        for (size_t i = 0; i < node.kids.size(); ++i) {
            if (i) m_out += op;
            const bool wrap = node.kind == Kind::And && at(node.kids[i]).kind == Kind::Or;
            if (wrap) m_out += u'(';
            write(node.kids[i]);
            if (wrap) m_out += u')';
        }
        return;
    }
    }
}

// The days a date moves by, in brackets. A literal beyond 200,000,000 days moves by that
// many: the server's interval of the literal itself would overflow while planning, even
// where the date is NULL and Oracle's answer is NULL; and that many days still take any
// date past the server's years, so a date that is not NULL fails as in Oracle (ORA-01841).
void PgEmitter::dayCount(int n) {
    if (hugeDayCount(n)) return;
    m_out += u'(';
    asNumber(n);
    m_out += u')';
}

// Writes the bounded count of a literal day count beyond 200,000,000 days; false otherwise.
bool PgEmitter::hugeDayCount(int n) {
    const Node& node = at(n);
    const bool negative = node.kind == Kind::Signed && node.text.count(u'-') % 2 == 1;
    const Node& literal = unsignedNode(n);
    bool ok = false;
    const double days = literal.kind == Kind::Number ? literal.text.toDouble(&ok) : 0;
    if (!ok || std::abs(days) <= 200000000) return false;
    m_out += (days > 0) != negative ? QLatin1String("(200000000)") : QLatin1String("(-200000000)");
    return true;
}

// A day count that the statement gives (a literal, signed or not, or a bind) rather than
// its rows: the server's interval takes it as it is, bounded as dayCount bounds it.
bool PgEmitter::givenDayCount(int n) const {
    const Node& inner = unsignedNode(n);
    return inner.kind == Kind::Number || inner.kind == Kind::Bind;
}

// Around the seconds of a day count: rounded to 38 digits, where the session has its functions.
QString PgEmitter::secondsOpen() const { return m_sessionNumbers ? QString::fromLatin1(numberFunction) + u'(' : QString(); }
QString PgEmitter::secondsClose() const { return m_sessionNumbers ? QStringLiteral(")") : QString(); }

// A number literal with a fraction (0.5, 1e-5): a day count of seconds to round.
bool PgEmitter::fractionLiteral(int n) const {
    const Node& literal = unsignedNode(n);
    if (literal.kind != Kind::Number) return false;
    bool ok = false;
    const double days = literal.text.toDouble(&ok);
    return ok && days != std::trunc(days);
}

// The node under a prefix sign (-5, +:N), or the node itself.
const dialect::Node& PgEmitter::unsignedNode(int n) const {
    const Node& node = at(n);
    return node.kind == Kind::Signed ? at(node.kids[0]) : node;
}

// TRUNC(d1) - TRUNC(d2): whole days between two dates, as the server's date difference.
// Not in a grouped select: the server matches a GROUP BY TRUNC(d) only to the TRUNC as
// written everywhere else.
bool PgEmitter::daysBetweenTruncs(int left, int right) {
    if (m_grouped) return false;
    auto dayOf = [&](int n) {
        const Node& c = at(n);
        return c.kind == Kind::Call && c.text == QLatin1String("TRUNC") && c.kids.size() == 1
            && at(c.kids[0]).type == Type::Date ? c.kids[0] : -1;
    };
    const int a = dayOf(left), b = dayOf(right);
    if (a < 0 || b < 0 || m_folds.before(right)) return false;
    // a TRUNC behind a barrier (see PgFolding.h) puts its date there
    auto day = [&](int trunc, int date) {
        const Wrap w = m_folds.around(trunc) ? barrier(trunc) : Wrap{};
        m_out += w.open;
        write(date);
        m_out += w.close;
    };
    // the server's day difference is a 32-bit integer, which a product overflows long
    // before Oracle's numbers do
    m_out += QLatin1String("CAST(CAST(");
    day(left, a);
    m_out += QLatin1String(" AS DATE) - CAST(");
    day(right, b);
    m_out += QLatin1String(" AS DATE) AS BIGINT)");
    return true;
}

// A number literal whose sum or product with a column's value can run past NUMBER's 38
// digits: more than 19 digits of its own, or beyond 10^20 or below 10^-10 (1E40 + 1).
bool PgEmitter::wideLiteral(int n) const {
    const Node& node = unsignedNode(n);
    if (node.kind != Kind::Number) return false;
    QString digits = node.text.section(u'e', 0, 0, QString::SectionCaseInsensitiveSeps);
    digits.remove(u'.');
    while (digits.startsWith(u'0')) digits.remove(0, 1);
    while (digits.endsWith(u'0')) digits.chop(1);
    const double value = std::abs(node.text.toDouble());
    return digits.size() > 19 || value >= 1e20 || (value != 0 && value < 1e-10);
}

// The text that `write` adds, taken aside.
QString PgEmitter::captured(const std::function<void()>& write) {
    QString aside;
    std::swap(aside, m_out);
    write();
    std::swap(aside, m_out);
    return aside;
}

// Whether a call of a form that reads its arguments more than once (PgForms.h) goes
// through its session function: where one of the arguments `args` is more than a column,
// literal or bind.
bool PgEmitter::once(std::initializer_list<size_t> args, const Node& call) const {
    if (!m_sessionNumbers) return false;
    for (size_t i : args)
        if (i < call.kids.size() && !isLeaf(call.kids[i])) return true;
    return false;
}

// A value with no more digits than a stored NUMBER: a column, bind or literal not wide,
// or a choice among those (CASE, DECODE, NVL, NVL2, COALESCE): the report's
// CASE WHEN ... THEN 0 ELSE T.CAIXAS_VENCIDAS END, subtracted per row.
bool PgEmitter::storedNumber(int n) const {
    if (isLeaf(n)) return !wideLiteral(n);
    const Node& node = at(n);
    const std::vector<int>& k = node.kids;
    auto all = [&](size_t from, size_t step, bool withLast) {
        for (size_t i = from; i < k.size(); i += step)
            if (!storedNumber(k[i])) return false;
        return !withLast || k.empty() || storedNumber(k.back());
    };
    if (node.kind == Kind::Case) {
        for (size_t i = 0; i < k.size(); ++i) {
            const bool result = (node.hasElse && i + 1 == k.size()) || (i >= (node.simple ? 1u : 0u) && (i - (node.simple ? 1 : 0)) % 2 == 1);
            if (result && !storedNumber(k[i])) return false;
        }
        return true;
    }
    if (node.kind != Kind::Call || node.star || node.distinct) return false;
    const QString& f = node.text;
    if (f == QLatin1String("NVL") || f == QLatin1String("COALESCE")) return all(0, 1, false);
    if (f == QLatin1String("NVL2") && k.size() == 3) return storedNumber(k[1]) && storedNumber(k[2]);
    if (f == QLatin1String("DECODE") && k.size() >= 3) return all(2, 2, k.size() % 2 == 0);
    return false;
}

// A column, literal or bind, signed or not: a number with NUMBER's digits at most.
bool PgEmitter::isLeaf(int n) const {
    const Node& node = unsignedNode(n);
    return node.kind == Kind::Number || node.kind == Kind::String || node.kind == Kind::Null || node.kind == Kind::Bind
        || node.kind == Kind::Name;
}

// One precedence level of operators, left to right, with Oracle's conversions: a run of
// || is one CONCAT, dates move by days, text in arithmetic is read as a number. What
// wraps the value so far opens at the front, so the text grows linearly with the chain.
void PgEmitter::chain(int n) {
    const Node& node = at(n);
    if (node.kids.size() == 2 && node.ops[0] == QLatin1String("-") && daysBetweenTruncs(node.kids[0], node.kids[1])) return;
    std::vector<QString> opens;
    QString body;
    std::swap(body, m_out);
    auto wrapSoFar = [&](const Wrap& w) {
        opens.push_back(w.open);
        m_out += w.close;
    };
    // a date past year 9999 (which the server's dates reach) fails with ORA-01841 where it
    // is computed, as in Oracle, not only where it is read
    auto oracleYears = [&] {
        if (m_sessionNumbers) wrapSoFar({QString::fromLatin1(dateFunction) + u'(', QStringLiteral(")")});
    };
    Type t = at(node.kids[0]).type;
    const bool startsArithmetic = node.ops.first() != QLatin1String("||");
    if (startsArithmetic && (t == Type::Text || t == Type::Null)) {
        asNumber(node.kids[0]);
        t = Type::Number;
    } else if (startsArithmetic) {
        const bool daysBeforeDate = node.ops.first() == QLatin1String("+") && at(node.kids[1]).type == Type::Date;
        if (!daysBeforeDate || !hugeDayCount(node.kids[0])) arithmeticOperand(node.kids[0], true);
    } else {
        operand(node.kids[0], true);
    }
    bool inConcat = false;
    bool computed = !storedNumber(node.kids[0]);   // the value so far: more than a column, literal or bind
    for (size_t i = 1; i < node.kids.size(); ++i) {
        const QString& op = node.ops[qsizetype(i - 1)];
        const int k = node.kids[i];
        const Type kt = at(k).type;
        if (op == QLatin1String("||")) {
            if (!inConcat) {
                const Wrap* w = textWrap(t, m_sessionNumbers);
                opens.push_back(QStringLiteral("NULLIF(CONCAT(") + (w ? w->open : QString()));
                if (w) m_out += w->close;
                inConcat = true;
            }
            m_out += QLatin1String(", ");
            asText(k);
            t = Type::Text;
            continue;
        }
        if (inConcat) {
            m_out += QLatin1String("), '')");
            inConcat = false;
        }
        if (t == Type::Text) {
            wrapSoFar(toNumber);
            t = Type::Number;
        }
        // the value so far could fold to NULL and skip this operand (see PgFolding.h)
        if (m_folds.before(k)) wrapSoFar(nullBeside(t == Type::Date ? Type::Date : Type::Number));
        if ((op == QLatin1String("+") || op == QLatin1String("-")) && t == Type::Date && kt == Type::Date) {
            // the seconds between them, a quotient in days; thirty places without the function,
            // not the few the server's division would give a small difference
            wrapSoFar({m_sessionNumbers ? QString::fromLatin1(quotientFunction) + QStringLiteral("(CAST(EXTRACT(EPOCH FROM (")
                                        : QStringLiteral("(CAST(EXTRACT(EPOCH FROM ("),
                       QString()});
            m_out += QLatin1String(" - ");
            operand(k, true);
            m_out += m_sessionNumbers ? QLatin1String(")) AS NUMERIC), 86400)") : QLatin1String(")) AS NUMERIC(60, 30)) / 86400)");
            t = Type::Number;
        } else if (t == Type::Date && (!givenDayCount(k) || fractionLiteral(k))) {
            // a count the row gives moves the date in seconds: a count too large for the
            // server's interval fails only where the date is not NULL, as in Oracle (the
            // seconds are NUMERIC: a count of whole numbers is the server's integer). The
            // seconds are rounded exactly, half a second up, as on the embedded back end:
            // the server's interval and timestamp would round them twice, and from 2000
            // (the seconds of the count a computed product, of 38 digits, as the embedded
            // back end's)
            wrapSoFar({QStringLiteral("(TO_TIMESTAMP(FLOOR(EXTRACT(EPOCH FROM "), QString()});
            m_out += QLatin1String(") ") + op + u' ' + secondsOpen();
            dayCount(k);
            m_out += QLatin1String(" * CAST(86400 AS NUMERIC)") + secondsClose() + QLatin1String(" + 0.5)) AT TIME ZONE 'UTC')");
            wrapSoFar(wholeSeconds);
            oracleYears();
        } else if (t == Type::Date) {
            // a date is whole seconds: what a fraction of a day leaves over rounds, as in Oracle
            m_out += u' ' + op + u' ';
            dayCount(k);
            m_out += QLatin1String(" * INTERVAL '1 day'");
            wrapSoFar(wholeSeconds);
            oracleYears();
        } else if (kt == Type::Date && op == QLatin1String("+") && !(i == 1 && givenDayCount(node.kids[0]) && !fractionLiteral(node.kids[0]))) {
            wrapSoFar({QStringLiteral("(TO_TIMESTAMP(FLOOR(") + secondsOpen() + u'(',
                       QStringLiteral(") * CAST(86400 AS NUMERIC)") + secondsClose() + QStringLiteral(" + EXTRACT(EPOCH FROM ")});
            operand(k, true);
            m_out += QLatin1String(") + 0.5)) AT TIME ZONE 'UTC')");
            wrapSoFar(wholeSeconds);
            oracleYears();
            t = Type::Date;
        } else if (kt == Type::Date && op == QLatin1String("+")) {
            wrapSoFar({QStringLiteral("("), QStringLiteral(") * INTERVAL '1 day' + ")});
            operand(k, true);
            wrapSoFar(wholeSeconds);
            oracleYears();
            t = Type::Date;
        } else if (op == QLatin1String("/")) {
            // Oracle's numbers never divide as whole numbers
            if (m_sessionNumbers) wrapSoFar({QString::fromLatin1(quotientFunction) + u'(', QStringLiteral(", ")});
            else m_out += QLatin1String(" / ");
            if (zeroDivisorGivesNull()) m_out += QLatin1String("NULLIF(");
            typed(k, toNumber);
            if (zeroDivisorGivesNull()) m_out += QLatin1String(", 0)");
            if (m_sessionNumbers) m_out += u')';
        } else {
            // a computed operand's digits may run past NUMBER's 38: rounded as Oracle rounds
            const bool rounded = m_sessionNumbers && (computed || !storedNumber(k) || (i == 1 && wideLiteral(node.kids[0])));
            if (rounded) wrapSoFar({QString::fromLatin1(numberFunction) + u'(', QString()});
            // a bracketed operand keeps its brackets, also after a +: the server finds a
            // GROUP BY expression only as a whole operand (GROUP BY A + 0 ... 3 + (A + 0))
            m_out += u' ' + op + u' ';
            if (kt == Type::Text || kt == Type::Null) asNumber(k);
            else arithmeticOperand(k, true);
            if (rounded) m_out += u')';
        }
        computed = true;
    }
    if (inConcat) m_out += QLatin1String("), '')");
    std::swap(body, m_out);
    for (auto it = opens.rbegin(); it != opens.rend(); ++it) m_out += *it;
    m_out += body;
}

// COALESCE stops at the first value that is not NULL; where NVL must evaluate every
// argument, as Oracle's does, the values are gathered in an array first and the first
// that is not NULL taken from it.
void PgEmitter::coalesce(const std::vector<int>& args, bool evaluateAll) {
    m_out += evaluateAll ? QLatin1String("(ARRAY_REMOVE(ARRAY[") : QLatin1String("COALESCE(");
    const Type t = commonType(args);
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) m_out += QLatin1String(", ");
        valueAs(args[i], t);
    }
    m_out += evaluateAll ? QLatin1String("], NULL))[1]") : QLatin1String(")");
}

void PgEmitter::decode(const Node& node) {
    const std::vector<int>& k = node.kids;
    const int x = k[0];
    // the first search's type rules the comparisons; after an always-NULL one, the expression's
    // or a later search's
    std::vector<int> typed = {k[1], x};
    for (size_t s = 3; s + 1 < k.size(); s += 2) typed.push_back(k[s]);
    const Type searchType = at(k[1]).type == Type::Unknown ? Type::Unknown : commonType(typed);
    m_out += QLatin1String("CASE");
    size_t i = 1;
    for (; i + 1 < k.size(); i += 2) {
        const Node& s = at(k[i]);
        m_out += QLatin1String(" WHEN ");
        if (s.kind == Kind::Null) {
            nullTested(x);
            m_out += QLatin1String(" IS NULL");
        } else {
            // DECODE matches NULL with NULL; a literal never is NULL, so = suffices there
            valueAs(x, searchType);
            m_out += s.kind == Kind::Number || s.kind == Kind::String ? QLatin1String(" = ") : QLatin1String(" IS NOT DISTINCT FROM ");
            valueAs(k[i], searchType);
        }
        m_out += QLatin1String(" THEN ");
        valueAs(k[i + 1], node.type);
    }
    if (i < k.size()) {
        m_out += QLatin1String(" ELSE ");
        valueAs(k[i], node.type);
    }
    m_out += QLatin1String(" END");
}

void PgEmitter::caseExpression(const Node& node) {
    m_out += QLatin1String("CASE");
    size_t i = 0;
    if (node.simple) {
        m_out += u' ';
        // a NULL compared takes the type of what it is compared with
        const Type compared = at(node.kids[1]).type;
        if (at(node.kids[0]).type == Type::Null && compared == Type::Number) asNumber(node.kids[0]);
        else if (at(node.kids[0]).type == Type::Null && compared == Type::Date) asDate(node.kids[0]);
        else if (at(node.kids[0]).type == Type::Null && compared == Type::Text) asText(node.kids[0]);
        else write(node.kids[0]);
        ++i;
    }
    const size_t pairsEnd = node.hasElse ? node.kids.size() - 1 : node.kids.size();
    for (; i < pairsEnd; i += 2) {
        m_out += QLatin1String(" WHEN ");
        write(node.kids[i]);
        m_out += QLatin1String(" THEN ");
        valueAs(node.kids[i + 1], node.type);
    }
    if (node.hasElse) {
        m_out += QLatin1String(" ELSE ");
        valueAs(node.kids.back(), node.type);
    }
    m_out += QLatin1String(" END");
}

void PgEmitter::over(const Node& node) {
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

void PgEmitter::call(const Node& node) {
    const QString& f = node.text;
    const std::vector<int>& k = node.kids;
    const size_t argc = !k.empty() && at(k.back()).kind == Kind::Over ? k.size() - 1 : k.size();
    auto arg = [&](size_t i) { write(k[i]); };
    // a count as the server's integer (PgForms.h), its argument written once
    auto integer = [&](size_t i, const char* bound = "2147483647") {
        const QString n = captured([&] { asNumber(k[i]); });
        if (m_sessionNumbers && !isLeaf(k[i]))
            m_out += QString::fromLatin1(countFunction) + u'(' + n + QStringLiteral(", ") + QLatin1String(bound) + u')';
        else
            m_out += countForm(n, QLatin1String(bound));
    };
    auto text = [&](const char* s) { m_out += QLatin1String(s); };
    auto isDate = [&](size_t i) { return at(k[i]).type == Type::Date; };
    // a format model; a NULL one is typed, so a sub-select (see typed)
    auto model = [&](size_t i) {
        if (at(k[i]).kind == Kind::Null) typed(k[i], anyText);
        else arg(i);
    };

    if ((f == QLatin1String("NVL") || f == QLatin1String("COALESCE")) && argc >= 2) {
        // Nested NVLs are one COALESCE only beyond a depth: the server matches a GROUP BY
        // key, such as NVL(a, b), only where it is still written in the select list.
        int nested = 0;
        const std::vector<int> args = dialect::nvlArguments(m_tree, node, &nested);
        constexpr int flattenedBeyond = 16;
        return coalesce(nested > flattenedBeyond ? args : node.kids, dialect::nvlEvaluatesAll(m_tree, node));
    }
    if (f == QLatin1String("DECODE") && argc >= 3) return decode(node);
    if (f == QLatin1String("NVL2") && argc == 3) {
        const Type t = node.type;
        text("CASE WHEN ");
        operand(k[0]);
        text(" IS NOT NULL THEN ");
        valueAs(k[1], t);
        text(" ELSE ");
        valueAs(k[2], t);
        text(" END");
        return;
    }
    if ((f == QLatin1String("TRUNC") || f == QLatin1String("ROUND")) && argc >= 1 && isDate(0)) {
        QString unit = QStringLiteral("day");
        if (argc == 2 && at(k[1]).kind == Kind::String) unit = truncUnit(at(k[1]).text);
        if (unit.isEmpty()) throw Error(QStringLiteral("ORA-01899: bad precision specifier"), 1899);
        if (f == QLatin1String("TRUNC")) {
            text("DATE_TRUNC('");
            m_out += unit;
            text("', ");
            arg(0);
            text(")");
            return;
        }
        // Oracle rounds a day from noon, an hour from the half hour, a minute from the
        // half minute, a week from Thursday noon, and the calendar units on the date: a
        // month from its 16th day, a quarter from the 16th day of its second month, a year
        // from July. Moved back by that much, down to the unit, and on by one unit.
        static const QHash<QString, std::pair<const char*, const char*>> shifts = {
            {QStringLiteral("day"), {" + INTERVAL '12 hours'", ""}},
            {QStringLiteral("hour"), {" + INTERVAL '30 minutes'", ""}},
            {QStringLiteral("minute"), {" + INTERVAL '30 seconds'", ""}},
            {QStringLiteral("week"), {" + INTERVAL '3 days 12 hours'", ""}},
            {QStringLiteral("month"), {" - INTERVAL '15 days'", " + INTERVAL '1 month'"}},
            {QStringLiteral("quarter"), {" - INTERVAL '1 month 15 days'", " + INTERVAL '3 months'"}},
            {QStringLiteral("year"), {" - INTERVAL '6 months'", " + INTERVAL '1 year'"}},
        };
        const auto shift = shifts.value(unit, {"", ""});
        const bool onTheDate = *shift.second != 0;
        text("(DATE_TRUNC('");
        m_out += unit;
        text("', ");
        if (onTheDate) text("DATE_TRUNC('day', ");
        arg(0);
        if (onTheDate) text(")");
        text(shift.first);
        text(")");
        text(shift.second);
        text(")");
        return;
    }
    if ((f == QLatin1String("TRUNC") || f == QLatin1String("ROUND")) && (argc == 1 || argc == 2)) {
        m_out += f + u'(';
        typed(k[0], toNumber);
        if (argc == 2) {
            text(", ");
            integer(1);
        }
        text(")");
        return;
    }
    if (f == QLatin1String("MOD") && argc == 2) {
        const QString a = captured([&] { asNumber(k[0]); }), b = captured([&] { asNumber(k[1]); });
        m_out += once({0, 1}, node) ? QString::fromLatin1(modFunction) + u'(' + a + QStringLiteral(", ") + b + u')' : modForm(a, b);
        return;
    }
    if ((f == QLatin1String("GREATEST") || f == QLatin1String("LEAST")) && argc >= 1) {
        // Oracle's answer is NULL when any argument is; with a NULL first argument it is
        // always NULL, of no type of its own (a text to the client, as the bare NULL).
        // NUM_NULLS evaluates every argument, as Oracle does, where a chain of IS NULL
        // tests would stop at a NULL literal and skip the errors after it.
        const bool alwaysNull = node.type == Type::Null;
        if (alwaysNull) text("CAST(");
        text("CASE WHEN NUM_NULLS(");
        for (size_t i = 0; i < argc; ++i) {
            if (i) text(", ");
            nullTested(k[i]);
        }
        text(") > 0");
        if (alwaysNull) {
            // the arguments stay (an aggregate among them keeps the query grouped)
            text(" THEN NULL END AS TEXT)");
            return;
        }
        QString args;
        for (size_t i = 0; i < argc; ++i) {
            if (i) args += QStringLiteral(", ");
            // the first argument's type rules the others, also one of no type the server
            // knows (a routine's value); valueAs gives it to an always-NULL one
            const bool unknown = at(k[i]).type == Type::Unknown;
            args += captured([&] {
                if (unknown && node.type == Type::Number) asNumber(k[i]);
                else if (unknown && node.type == Type::Date) asDate(k[i]);
                else valueAs(k[i], node.type);
            });
        }
        m_out += QLatin1String(" THEN NULL ELSE ") + f + u'(' + args + QStringLiteral(") END");
        return;
    }
    if (f == QLatin1String("TO_CHAR") && argc >= 1) {
        const Type t = at(k[0]).type;
        if (argc == 1) return asText(k[0]);
        if (t == Type::Date) {
            text("NULLIF(TO_CHAR(");
            arg(0);
            text(", ");
            if (at(k[1]).kind == Kind::String) m_out += quotedText(charModel(at(k[1]).text));
            else model(1);
            text("), '')");
            return;
        }
        if (t == Type::Number || t == Type::Text) {
            // a text is made a number for a number's model, as Oracle does (ORA-01722 if it
            // is none); a number too wide for its model is all '#', sign place included
            const QString n = captured([&] { asNumber(k[0]); }), m = captured([&] { model(1); });
            m_out += once({0, 1}, node) ? QString::fromLatin1(numberCharFunction) + u'(' + n + QStringLiteral(", ") + m + u')'
                                       : numberCharForm(n, m);
            return;
        }
        return asText(k[0]);
    }
    if (f == QLatin1String("TO_DATE") && argc >= 1) {
        if (isDate(0)) return arg(0);
        if (m_sessionNumbers) {
            // the session's reader: the embedded parser's answers and errors, any model
            text(toDateFunction);
            text("(");
            asText(k[0]);
            text(", ");
            if (argc >= 2) asText(k[1]);
            else text("''");
            text(")");
            return;
        }
        // Without it (a session that may not make temporary objects), a literal model is
        // read with Oracle's years (yearReading): what the server read is written back as
        // text, its year in four digits, the leading digits that the year lacks put in by
        // Oracle's rule from the server's clock (LOCALTIMESTAMP), and the text read as a
        // timestamp, which refuses a 29 February that the year does not have. The text
        // operand is evaluated once, and a chain of functions carries its value: a
        // sub-select would take over an aggregate of constants in it (COUNT(*)). A model
        // that is no literal (a bind, a column) goes to the server as it is, whose YY reads
        // the year nearest 2020 and which knows no RR; what a model leaves out and the
        // error numbers are the server's there.
        const std::optional<YearReading> year =
            argc >= 2 && at(k[1]).kind == Kind::String ? yearReading(at(k[1]).text) : std::nullopt;
        if (!year) {
            text("CAST(TO_TIMESTAMP(");
            asText(k[0]);
            text(", ");
            if (argc >= 2) {
                model(1);
            } else {
                // the dialect's two shapes of a date, told apart by the year first
                text("CASE WHEN ");
                asText(k[0]);
                text(" ~ '^\\s*[0-9]{4}([^0-9]|\\s*$)' THEN 'YYYY-MM-DD HH24:MI:SS' ELSE 'DD/MM/YYYY HH24:MI:SS' END");
            }
            text(") AS TIMESTAMP(0))");
            return;
        }
        const QString now = QStringLiteral("CAST(EXTRACT(YEAR FROM LOCALTIMESTAMP) AS INTEGER)");
        // the year's leading digits, by the element, for the years that lack them
        std::vector<std::pair<QString, QString>> centuries;
        if (year->element == u"Y") centuries = {{"^000(\\d)", now + " / 10"}};
        else if (year->element == u"YYY") centuries = {{"^0(\\d\\d\\d)", now + " / 1000"}};
        else if (year->element == u"YY") centuries = {{"^00(\\d\\d)", now + " / 100"}};
        else centuries = {{"^00([0-4]\\d)", "(" + now + " + 50) / 100"}, {"^00([5-9]\\d)", "(" + now + " + 50) / 100 - 1"}};
        text("CAST(");
        for (size_t i = 0; i < centuries.size() + 2; ++i) text("REGEXP_REPLACE(");
        text("TO_CHAR(CAST(TO_TIMESTAMP(");
        asText(k[0]);
        m_out += QLatin1String(", ") + quotedText(year->model) + QLatin1String(") AS TIMESTAMP(0)), ") + quotedText(year->written) + u')';
        // the server reads a year 0 as 1 BC, and one with a minus sign (no date's text) as
        // before Christ: the year of its digits, as the embedded parser reads them
        text(", '^0001(.*) BC$', '0000\\1 AD'), ' BC$', ' AD')");
        for (const auto& [pattern, digits] : centuries)
            m_out += QLatin1String(", '") + pattern + QLatin1String("', CAST(") + digits + QLatin1String(" AS TEXT) || '\\1')");
        text(" AS TIMESTAMP(0))");
        return;
    }
    if (f == QLatin1String("TO_NUMBER") && argc >= 1) {
        if (argc == 1) return asNumber(k[0]);
        text("TO_NUMBER(");
        asText(k[0]);
        text(", ");
        model(1);
        text(")");
        return;
    }
    if (f == QLatin1String("ADD_MONTHS") && argc == 2) {
        const QString d = captured([&] { asDate(k[0]); }), months = captured([&] { asNumber(k[1]); });
        m_out += once({0, 1}, node) ? QString::fromLatin1(addMonthsFunction) + u'(' + d + QStringLiteral(", ") + months + u')'
                                   : addMonthsForm(d, months);
        return;
    }
    if (f == QLatin1String("LAST_DAY") && argc == 1) {
        const QString d = captured([&] { asDate(k[0]); });
        m_out += once({0}, node) ? QString::fromLatin1(lastDayFunction) + u'(' + d + u')' : lastDayForm(d);
        return;
    }
    if (f == QLatin1String("SUBSTR") && (argc == 2 || argc == 3)) {
        const QString t = captured([&] { asText(k[0]); }), position = captured([&] { asNumber(k[1]); });
        const QString length = argc == 3 ? captured([&] { asNumber(k[2]); }) : QString();
        if (once({0, 1, 2}, node))
            m_out += QString::fromLatin1(substrFunction) + u'(' + t + QStringLiteral(", ") + position
                + (argc == 3 ? QStringLiteral(", ") + length : QString()) + u')';
        else
            m_out += substrForm(t, position, length);
        return;
    }
    if (f == QLatin1String("INSTR") && argc == 2) {
        text("STRPOS(");
        asText(k[0]);
        text(", ");
        asText(k[1]);
        text(")");
        return;
    }
    if (f == QLatin1String("INSTR") && (argc == 3 || argc == 4)) {
        const QString t = captured([&] { asText(k[0]); }), sought = captured([&] { asText(k[1]); });
        const QString position = captured([&] { asNumber(k[2]); });
        const QString occurrence = argc == 4 ? captured([&] { asNumber(k[3]); }) : QString();
        if (once({0, 1, 2, 3}, node))
            m_out += QString::fromLatin1(instrFunction) + u'(' + t + QStringLiteral(", ") + sought + QStringLiteral(", ") + position
                + (argc == 4 ? QStringLiteral(", ") + occurrence : QString()) + u')';
        else
            m_out += instrForm(t, sought, position, occurrence);
        return;
    }
    if (f == QLatin1String("CONCAT") && argc == 2) {
        text("NULLIF(CONCAT(");
        asText(k[0]);
        text(", ");
        asText(k[1]);
        text("), '')");
        return;
    }
    if (f == QLatin1String("LENGTH") && argc == 1) {
        text("LENGTH(");
        asText(k[0]);
        text(")");
        return;
    }
    if (f == QLatin1String("REPLACE") && (argc == 2 || argc == 3)) {
        text("NULLIF(REPLACE(");
        asText(k[0]);
        text(", COALESCE(");
        asText(k[1]);
        text(", ''), ");
        if (argc == 3) {
            text("COALESCE(");
            asText(k[2]);
            text(", '')");
        } else {
            text("''");
        }
        text("), '')");
        return;
    }
    if ((f == QLatin1String("LPAD") || f == QLatin1String("RPAD")) && (argc == 2 || argc == 3)) {
        m_out += QLatin1String("NULLIF(") + f + u'(';
        asText(k[0]);
        text(", ");
        // a text of SQL holds at most 4000 characters, as Oracle's VARCHAR2
        integer(1, "4000");
        if (argc == 3) {
            text(", ");
            asText(k[2]);
        }
        text("), '')");
        return;
    }
    if ((f == QLatin1String("CEIL") || f == QLatin1String("FLOOR")) && argc == 1) {
        // of the server's NUMERIC: an integer literal would make them double precision
        m_out += f + u'(';
        typed(k[0], toNumber);
        text(")");
        return;
    }
    if (f == QLatin1String("CHR") && argc == 1) {
        text("CHR(");
        integer(0);
        text(")");
        return;
    }
    static const QSet<QString> textFunctions = {QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("INITCAP"),
                                                QStringLiteral("TRIM"), QStringLiteral("LTRIM"), QStringLiteral("RTRIM")};
    if (textFunctions.contains(f) && argc >= 1) {
        m_out += QLatin1String("NULLIF(") + f + u'(';
        for (size_t i = 0; i < argc; ++i) {
            if (i) text(", ");
            asText(k[i]);
        }
        text("), '')");
        return;
    }
    if (f == QLatin1String("AVG") && argc == 1 && m_sessionNumbers) return average(node, argc);
    if ((f == QLatin1String("SUM") || f == QLatin1String("AVG")) && argc == 1 && !node.distinct && at(k[0]).type == Type::Null) {
        // of a NULL: the server needs to know it sums numbers
        m_out += f + u'(';
        asNumber(k[0]);
        m_out += u')';
        if (argc < k.size()) over(at(k.back()));
        return;
    }
    static const QStringList ofNumbers = {QStringLiteral("ABS"), QStringLiteral("SIGN"), QStringLiteral("POWER"), QStringLiteral("SQRT"),
                                          QStringLiteral("EXP"), QStringLiteral("LN"), QStringLiteral("LOG")};
    if (ofNumbers.contains(f) && argc == k.size()) {
        // a text argument is a number: POWER('2', 3) is NUMERIC, as the rest of the run
        m_out += f + u'(';
        for (size_t i = 0; i < argc; ++i) {
            if (i) text(", ");
            if (at(k[i]).type == Type::Text) asNumber(k[i]);
            else write(k[i]);
        }
        m_out += u')';
        return;
    }
    m_out += f + u'(';
    if (node.star) m_out += u'*';
    if (node.distinct) m_out += QLatin1String("DISTINCT ");
    list(k, 0, k.size());
    m_out += u')';
    if (argc < k.size()) over(at(k.back()));
}

// AVG is the quotient of SUM by COUNT, with the digits of every other quotient (the
// server's own keeps as many places as its values have, from 16 significant digits).
void PgEmitter::average(const Node& node, size_t argc) {
    const std::vector<int>& k = node.kids;
    auto aggregate = [&](const char* f) {
        m_out += QLatin1String(f);
        if (node.distinct) m_out += QLatin1String("DISTINCT ");
        if (at(k[0]).type == Type::Null) asNumber(k[0]);   // the server needs to know it sums numbers
        else write(k[0]);
        m_out += u')';
        if (argc < k.size()) over(at(k.back()));
    };
    m_out += QString::fromLatin1(quotientFunction) + u'(';
    aggregate("SUM(");
    m_out += QLatin1String(", ");
    aggregate("COUNT(");
    m_out += u')';
}

} // namespace db::postgres
