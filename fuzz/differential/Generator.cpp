// The differential fuzzer's generator: see Generator.h.
//
// Left out on purpose, since no answer can be compared: SYSDATE and USER (the clock and
// the session differ), ROWNUM and analytic functions without a total order, and the
// month and day names of date models (they follow the session's language).
#include "Generator.h"

namespace difffuzz {

namespace {

using Pieces = std::vector<std::string>;

// Text pieces and kids alternate when rendered, so there must be one more piece than kids: "(", "
// + ", ")" with the kids A.N and 1 gives (A.N + 1). An operator with nothing before its first
// operand therefore starts with an empty piece. Aggregates and subqueries pass hoistable as false;
// their kids may name columns that mean nothing where the parent stands.
Expr make(Type type, Pieces text, std::vector<Expr> kids, bool hoistable = true) {
    Expr e;
    e.type = type;
    e.text = std::move(text);
    e.kids = std::move(kids);
    e.hoistable = hoistable;
    return e;
}

std::string toDate(const char* when) { return std::string("TO_DATE('") + when + "', 'YYYY-MM-DD HH24:MI:SS')"; }

const std::vector<std::string> numberLiterals = {"0", "1", "-1", "2", "3", "2.5", "-0.5", "0.001", "123.456789012345",
                                                 "1000000", "-7", "12345678901234", "0.3333333333", "10", "0.5"};
const std::vector<std::string> textLiterals = {"'abc'", "'ação'", "' x '", "'Bola'", "'123'", "'-4.5'", "'%'", "'a_b'",
                                               "''", "'É'", "'a b'", "' 7 '", "'ABC'", "'x'"};
const std::vector<std::string> dateLiterals = {toDate("2024-02-29 00:00:00"), toDate("2023-12-31 23:59:59"),
                                               toDate("2024-01-31 12:00:00"), toDate("2000-01-01 00:00:00"),
                                               toDate("2024-03-01 06:30:00"), toDate("1999-12-31 18:00:00")};
const std::vector<std::string> smallIntegers = {"0", "1", "2", "3", "-1", "-2", "5", "12"};
const std::vector<std::string> numericTexts = {"'123'", "'-4.5'", "' 7 '", "'0.001'", "'1e3'", "'+2'", "'.5'"};
const std::vector<std::string> likePatterns = {"'a%'", "'%b%'", "'_b%'", "'%'", "'A%'", "'%ç%'", "'% %'", "'1%'", "'%x'", "'\\%%'"};
// Models of TO_CHAR and TO_DATE that the product's statements use, and a few neighbours.
const std::vector<std::string> dateModels = {"'DD/MM/YYYY'", "'DD/MM/YYYY HH24:MI:SS'", "'YYYY-MM-DD'", "'MM/YYYY'",
                                             "'HH24:MI'", "'YYYYMMDD'", "'DD/MM/YY'", "'D'", "'DDD'", "'YYYY'"};
// Models of day counts and seconds past midnight that hold the whole date, for a date's
// text read back: the day of the year with its year, the Julian day, the time as seconds.
const std::vector<std::string> dayCountModels = {"'YYYY DDD'", "'YYYYDDD HH24:MI:SS'", "'J'", "'J SSSSS'",
                                                 "'YYYY-MM-DD SSSSS'", "'DD/MM/YYYY SSSSS'"};
// Texts that do not fit their model, each failing on another field: a day its month lacks
// (ORA-01839), a month, a day, an hour, a minute out of range, text left over (ORA-01830).
// Like the other invalid operands, they stand only where a scope is not `sure`.
const std::vector<std::string> unfitDates = {"TO_DATE('29/02/2023', 'DD/MM/YYYY')", "TO_DATE('31/04/2024', 'DD/MM/YYYY')",
                                             "TO_DATE('2024-13-01', 'YYYY-MM-DD')", "TO_DATE('32/01/2024', 'DD/MM/YYYY')",
                                             "TO_DATE('24:00', 'HH24:MI')", "TO_DATE('10:60', 'HH24:MI')",
                                             "TO_DATE('01/2024 x', 'MM/YYYY')"};
// FM and S models are left out: how wide Oracle's '#'s are when a number overflows one is
// not documented, and the two back ends differ by the sign's place.
const std::vector<std::string> numberModels = {"'09'", "'999'", "'9G990D00'", "'990D00'", "'999999999990'"};
const std::vector<std::string> truncDateModels = {"'MM'", "'YYYY'", "'DD'", "'Q'", "'HH24'", "'MI'", "'MON'", "'YEAR'", "'IW'"};
const std::vector<std::string> comparisons = {" = ", " <> ", " < ", " > ", " <= ", " >= "};

} // namespace

// outerA is set for FZ_A alone, because the correlated subqueries are written against A.ID.
Generator::Scope tableScope(const Table& table) {
    Generator::Scope s;
    for (const Column& c : table.columns) s.columns.emplace_back(std::string(table.alias) + "." + c.name, c.type);
    s.outerA = std::string(table.alias) == "A";
    return s;
}

Expr Generator::leaf(Type type, const Scope& scope) {
    if (type == Type::Bool) {
        const Type t = anyType();
        return make(Type::Bool, {"", oneOf(comparisons), ""}, {leaf(t, scope), leaf(t, scope)});
    }
    if (scope.grouped) {
        // a grouped result names grouping keys and aggregates
        std::vector<const Expr*> keys;
        for (const Expr& k : scope.groupKeys)
            if (k.type == type) keys.push_back(&k);
        if (!keys.empty() && chance(50)) return *keys[size_t(pick(int(keys.size())))];
        if (chance(60)) return aggregate(type, 1, scope);
    } else {
        std::vector<const std::pair<std::string, Type>*> columns;
        for (const auto& c : scope.columns)
            if (c.second == type) columns.push_back(&c);
        if (!columns.empty() && chance(55)) return literal(type, columns[size_t(pick(int(columns.size())))]->first);
    }
    // a date's NULL is written typed: Oracle resolves TRUNC(NULL) or NULL - date by
    // overloads that the back ends cannot follow, and no statement of the product relies on it
    if (chance(3)) return literal(type, type == Type::Date ? "TO_DATE(NULL)" : "NULL");
    switch (type) {
    case Type::Number: return literal(type, oneOf(numberLiterals));
    case Type::Text: return literal(type, oneOf(textLiterals));
    default: return literal(type, chance(4) && !scope.sure ? oneOf(unfitDates) : oneOf(dateLiterals));
    }
}

// Callers pass their depth less one, so the tree's height is bounded. The 25 percent chance of an
// early leaf varies the shapes below that bound.
Expr Generator::expr(Type type, int depth, const Scope& scope) {
    if (depth <= 0 || chance(25)) return leaf(type, scope);
    switch (type) {
    case Type::Number: return number(depth, scope);
    case Type::Text: return text(depth, scope);
    case Type::Date: return date(depth, scope);
    default: return condition(depth, scope);
    }
}

Expr Generator::value(int depth, const Scope& s) { return expr(anyType(), depth, s); }

// Used for lengths, positions, decimal places and months. Mostly literals, since a free number
// could be 99999999999 or NULL; a sure scope allows literals only.
Expr Generator::smallInteger(int depth, const Scope& s) {
    if (chance(80) || s.sure) return literal(Type::Number, oneOf(smallIntegers));
    return expr(Type::Number, depth, s);
}

// Fractions test the time of day: 0.5 is twelve hours, and 0.001 is 86.4 seconds, which does not
// fall on a whole second.
Expr Generator::days(int depth, const Scope& s) {
    static const std::vector<std::string> offsets = {"1", "-1", "0.5", "30", "365", "0.001", "2.5", "-0.25", "31"};
    if (chance(80) || s.sure) return literal(Type::Number, oneOf(offsets));
    return expr(Type::Number, depth, s);
}

// Holds the forms that work for any result type; number(), text() and date() come here for their
// remaining picks.
Expr Generator::common(Type type, int depth, const Scope& s) {
    const int d = depth - 1;
    // NVL2, DECODE and CASE may skip a branch. Their operands are built in a sure scope, without
    // division, free text read as a number or computed offsets, so that such an error does not
    // hinge on which branch is evaluated.
    Scope sure = s;
    sure.sure = true;
    switch (pick(5)) {
    case 0: return make(type, {"NVL(", ", ", ")"}, {expr(type, d, s), expr(type, d, s)});
    case 1: return make(type, {"NVL2(", ", ", ", ", ")"}, {value(d, sure), expr(type, d, sure), expr(type, d, sure)});
    case 2: {
        // The compared type is drawn apart from the result type, so a DECODE on a date may return
        // a text.
        const Type k = anyType();
        Pieces p = {"DECODE(", ", "};
        std::vector<Expr> kids = {expr(k, d, sure)};
        const int pairs = 1 + pick(2);
        for (int i = 0; i < pairs; ++i) {
            // DECODE takes two NULLs as equal, unlike =, so a NULL search can match and is asked
            // for more often than leaf() would give it.
            kids.push_back(chance(15) ? literal(k, "NULL") : leaf(k, Scope{}));
            kids.push_back(expr(type, d, sure));
            p.push_back(", ");
            p.push_back(", ");
        }
        if (chance(60)) {
            kids.push_back(expr(type, d, sure));
            p.push_back(", ");
        }
        // Each kid pushed a separator after itself, so the last one becomes the closing bracket.
        // One pair with a default makes four kids and five pieces, as in DECODE(A.N, 10, 'x',
        // 'abc').
        p.back() = ")";
        return make(type, std::move(p), std::move(kids));
    }
    case 3: {
        // The simple CASE compares with =, so a NULL after WHEN matches nothing, in contrast to
        // DECODE.
        if (chance(30)) {
            const Type k = anyType();
            return make(type, {"CASE ", " WHEN ", " THEN ", " ELSE ", " END"},
                        {expr(k, d, sure), leaf(k, Scope{}), expr(type, d, sure), expr(type, d, sure)});
        }
        // Without ELSE the result is NULL when the condition is false or unknown.
        if (chance(30))
            return make(type, {"CASE WHEN ", " THEN ", " END"}, {expr(Type::Bool, d, sure), expr(type, d, sure)});
        return make(type, {"CASE WHEN ", " THEN ", " WHEN ", " THEN ", " ELSE ", " END"},
                    {expr(Type::Bool, d, sure), expr(type, d, sure), expr(Type::Bool, d, sure), expr(type, d, sure), expr(type, d, sure)});
    }
    default:
        // A subquery needs A.ID for its correlation, which is not available under grouping or
        // outside FZ_A; those cases go on to GREATEST and LEAST. In Oracle these give NULL when an
        // argument is NULL, where PostgreSQL's own functions skip it.
        if (s.outerA && !s.grouped && chance(50)) return subquery(type, d, s);
        return make(type, {chance(50) ? "GREATEST(" : "LEAST(", ", ", ")"}, {expr(type, d, s), expr(type, d, s)});
    }
}

// The argument is built in the row scope with grouped cleared. Left set, leaf() could put an
// aggregate inside an aggregate.
Expr Generator::aggregate(Type type, int depth, const Scope& s) {
    Scope row = s;
    row.grouped = false;
    const int d = std::max(0, depth - 1);
    if (type == Type::Number) {
        // The sixth pick leaves the switch for MIN or MAX, the only aggregates here that also
        // serve texts and dates.
        switch (pick(6)) {
        case 0: return make(type, {"COUNT(*)"}, {}, false);
        case 1: return make(type, {"COUNT(", ")"}, {value(d, row)}, false);
        case 2: return make(type, {"COUNT(DISTINCT ", ")"}, {value(d, row)}, false);
        case 3: return make(type, {"SUM(", ")"}, {expr(type, d, row)}, false);
        case 4: return make(type, {"AVG(", ")"}, {expr(type, d, row)}, false);
        default: break;
        }
    }
    return make(type, {chance(50) ? "MIN(" : "MAX(", ")"}, {expr(type, d, row)}, false);
}

Expr Generator::subquery(Type type, int depth, const Scope& s) {
    Scope own = tableScope(fixtureTables()[1]);
    // Without outerA no further subquery is generated inside this one. A nested one would use the
    // alias B again and hide this B.
    own.outerA = false;
    // The COUNT form's condition may name columns of both B and the outer row, which is what can
    // correlate it.
    Scope inner = own;
    inner.columns.insert(inner.columns.end(), s.columns.begin(), s.columns.end());
    if (type == Type::Number && chance(30))
        return make(type, {"(SELECT COUNT(*) FROM VELSO.FZ_B B WHERE ", ")"}, {expr(Type::Bool, depth, inner)}, false);
    // the aggregate reads the subquery's own columns only: an aggregate of the outer row's
    // columns alone belongs to the outer query in the server's SQL, and Oracle's rule for it
    // is not one the product relies on
    return make(type, {chance(50) ? "(SELECT MAX(" : "(SELECT MIN(", ") FROM VELSO.FZ_B B WHERE B.K = A.ID)"},
                {expr(type, depth, own)}, false);
}

// Thirteen of the sixteen picks are numeric forms, three of them arithmetic; the other three go to
// common().
Expr Generator::number(int depth, const Scope& s) {
    const int d = depth - 1;
    switch (pick(16)) {
    case 0: case 1: case 2: {
        static const std::vector<std::string> ops = {" + ", " - ", " * ", " / "};
        static const std::vector<std::string> sureOps = {" + ", " - ", " * "};
        // now and then text in arithmetic: a number in Oracle when it reads as one. Its
        // other operand is no NULL: the server folds NULL + text to NULL without reading the
        // text, where Oracle refuses a text that is no number.
        if (chance(5) && !s.sure)
            return make(Type::Number, {"(", oneOf(ops), ")"}, {literal(Type::Number, oneOf(numberLiterals)), expr(Type::Text, d, s)});
        // A sure scope has no division, hence no zero divisor. The parentheses keep the tree's
        // grouping, since the pieces are simply joined.
        return make(Type::Number, {"(", oneOf(s.sure ? sureOps : ops), ")"}, {expr(Type::Number, d, s), expr(Type::Number, d, s)});
    }
    // The parentheses are needed: a minus directly before the literal -1 would give --, which
    // starts a comment in SQL.
    case 3: return make(Type::Number, {"-(", ")"}, {expr(Type::Number, d, s)});
    // MOD of columns and literals: of a computed number with many digits (a difference of
    // dates) the embedded back end's remainder keeps only the digits a double has left
    case 4: return make(Type::Number, {"MOD(", ", ", ")"}, {leaf(Type::Number, s), leaf(Type::Number, s)});
    case 5: {
        const char* f = chance(50) ? "TRUNC(" : "ROUND(";
        if (chance(50)) return make(Type::Number, {f, ")"}, {expr(Type::Number, d, s)});
        // A negative second argument works left of the decimal point: TRUNC(123.456789012345, -1)
        // is 120, and with 2 it is 123.45.
        return make(Type::Number, {f, ", ", ")"}, {expr(Type::Number, d, s), smallInteger(d, s)});
    }
    case 6: return make(Type::Number, {chance(50) ? "CEIL(" : "FLOOR(", ")"}, {expr(Type::Number, d, s)});
    case 7: return make(Type::Number, {"LENGTH(", ")"}, {expr(Type::Text, d, s)});
    case 8: {
        if (chance(40)) return make(Type::Number, {"INSTR(", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s)});
        // Negative positions search backwards from the end of the text. Unlike smallIntegers, this
        // list has no 0.
        static const std::vector<std::string> positions = {"1", "2", "3", "-1", "-2", "-3"};
        Expr from = s.sure ? literal(Type::Number, oneOf(positions)) : smallInteger(d, s);
        if (chance(50))
            return make(Type::Number, {"INSTR(", ", ", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s), std::move(from)});
        // The occurrence is a literal 1 or 2, because Oracle refuses one below 1.
        return make(Type::Number, {"INSTR(", ", ", ", ", ", ", ")"},
                    {expr(Type::Text, d, s), expr(Type::Text, d, s), std::move(from), literal(Type::Number, chance(50) ? "1" : "2")});
    }
    case 9: {
        // mostly texts that read as numbers; now and then one that does not (ORA-01722)
        if (chance(85) || s.sure) {
            // TO_CHAR without a model drops the zero before the point, so 0.5 comes back as '.5'
            // and TO_NUMBER must read that form.
            Expr t = chance(50) ? literal(Type::Text, oneOf(numericTexts))
                                : make(Type::Text, {"TO_CHAR(", ")"}, {expr(Type::Number, d, s)});
            return make(Type::Number, {"TO_NUMBER(", ")"}, {std::move(t)});
        }
        return make(Type::Number, {"TO_NUMBER(", ")"}, {expr(Type::Text, d, s)});
    }
    case 10: return make(Type::Number, {"(", " - ", ")"}, {expr(Type::Date, d, s), expr(Type::Date, d, s)});
    // Cutting the times first gives whole days. For the fixture's first row D - E is -20.5, while
    // the truncated dates differ by -21.
    case 11: return make(Type::Number, {"(TRUNC(", ") - TRUNC(", "))"}, {expr(Type::Date, d, s), expr(Type::Date, d, s)});
    case 12:
        return make(Type::Number, {chance(50) ? "GREATEST(" : "LEAST(", ", ", ", ", ")"},
                    {expr(Type::Number, d, s), expr(Type::Number, d, s), expr(Type::Number, d, s)});
    default: return common(Type::Number, depth, s);
    }
}

// Eleven of the sixteen picks are text forms; the other five go to common().
Expr Generator::text(int depth, const Scope& s) {
    const int d = depth - 1;
    switch (pick(16)) {
    // Operands may be of other types, which tests the implicit conversion to text. Oracle treats a
    // NULL operand as empty: 'a b' || NULL is 'a b'.
    case 0: case 1: return make(Type::Text, {"", " || ", ""}, {value(d, s), value(d, s)});
    case 2:
        if (chance(50)) return make(Type::Text, {"SUBSTR(", ", ", ")"}, {expr(Type::Text, d, s), smallInteger(d, s)});
        // In Oracle position 0 counts as 1, a negative one counts from the end, and a length below
        // 1 gives NULL: SUBSTR('abc', -2, 2) is 'bc'.
        return make(Type::Text, {"SUBSTR(", ", ", ", ", ")"}, {expr(Type::Text, d, s), smallInteger(d, s), smallInteger(d, s)});
    case 3: {
        static const std::vector<std::string> fs = {"UPPER(", "LOWER(", "INITCAP(", "TRIM(", "LTRIM(", "RTRIM("};
        return make(Type::Text, {oneOf(fs), ")"}, {expr(Type::Text, d, s)});
    }
    // The second argument is a set of characters, not a prefix: LTRIM('abc', 'ba') leaves 'c'.
    case 4: return make(Type::Text, {chance(50) ? "LTRIM(" : "RTRIM(", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s)});
    case 5: {
        // A length shorter than the text cuts it, so LPAD('Bola', 2) is 'Bo'; a length of 0 or
        // less gives NULL.
        const char* f = chance(50) ? "LPAD(" : "RPAD(";
        if (chance(40)) return make(Type::Text, {f, ", ", ")"}, {expr(Type::Text, d, s), smallInteger(d, s)});
        return make(Type::Text, {f, ", ", ", ", ")"}, {expr(Type::Text, d, s), smallInteger(d, s), expr(Type::Text, d, s)});
    }
    case 6:
        // With two arguments REPLACE removes the matches.
        if (chance(50)) return make(Type::Text, {"REPLACE(", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s)});
        return make(Type::Text, {"REPLACE(", ", ", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s), expr(Type::Text, d, s)});
    case 7:
        if (chance(40)) return make(Type::Text, {"TO_CHAR(", ")"}, {expr(Type::Number, d, s)});
        // The model is part of the text piece and not a kid, so it stays a constant whatever is
        // done to the kids.
        return make(Type::Text, {"TO_CHAR(", ", " + oneOf(numberModels) + ")"}, {expr(Type::Number, d, s)});
    case 8: case 9: return make(Type::Text, {"TO_CHAR(", ", " + oneOf(dateModels) + ")"}, {expr(Type::Date, d, s)});
    case 10: return make(Type::Text, {"CONCAT(", ", ", ")"}, {expr(Type::Text, d, s), expr(Type::Text, d, s)});
    default: return common(Type::Text, depth, s);
    }
}

Expr Generator::date(int depth, const Scope& s) {
    const int d = depth - 1;
    switch (pick(12)) {
    case 0: case 1: return make(Type::Date, {"(", chance(50) ? " + " : " - ", ")"}, {expr(Type::Date, d, s), days(d, s)});
    case 2: return make(Type::Date, {"(", " + ", ")"}, {days(d, s), expr(Type::Date, d, s)});
    case 3: {
        const char* f = chance(40) ? "ROUND(" : "TRUNC(";
        if (chance(50)) return make(Type::Date, {f, ")"}, {expr(Type::Date, d, s)});
        return make(Type::Date, {f, ", " + oneOf(truncDateModels) + ")"}, {expr(Type::Date, d, s)});
    }
    case 4: return make(Type::Date, {"ADD_MONTHS(", ", ", ")"}, {expr(Type::Date, d, s), smallInteger(d, s)});
    case 5: return make(Type::Date, {"LAST_DAY(", ")"}, {expr(Type::Date, d, s)});
    case 6: {
        // a date's own text read back; what a model leaves out is the current year and
        // month (both back ends read the clock at run time, so that only a run across the
        // end of a month could tell them apart), the first day, midnight. D and DDD alone
        // are left out: they read the 1st of this month (which D's day must then be) or a
        // day of this year, not the date written.
        const std::string model = chance(40) ? oneOf(dayCountModels) : oneOf(dateModels);
        if (model == "'D'" || model == "'DDD'") break;
        return make(Type::Date, {"TO_DATE(TO_CHAR(", ", " + model + "), " + model + ")"}, {expr(Type::Date, d, s)});
    }
    default: break;
    }
    return common(Type::Date, depth, s);
}

// Conditions do not use common(). Picks that find no form, including the subqueries outside FZ_A,
// end in a plain comparison of leaves.
Expr Generator::condition(int depth, const Scope& s) {
    const int d = depth - 1;
    switch (pick(14)) {
    case 0: case 1: case 2: {
        const Type t = anyType();
        // now and then a number against a text: Oracle reads the text as a number. Not a
        // text column: both back ends keep its own comparison (and its index), on purpose.
        if (t == Type::Number && chance(8) && !s.sure)
            return make(Type::Bool, {"", oneOf(comparisons), ""}, {expr(t, d, s), literal(Type::Text, oneOf(textLiterals))});
        return make(Type::Bool, {"", oneOf(comparisons), ""}, {expr(t, d, s), expr(t, d, s)});
    }
    case 3: return make(Type::Bool, {"(", " AND ", ")"}, {expr(Type::Bool, d, s), expr(Type::Bool, d, s)});
    case 4: return make(Type::Bool, {"(", " OR ", ")"}, {expr(Type::Bool, d, s), expr(Type::Bool, d, s)});
    case 5: return make(Type::Bool, {"NOT (", ")"}, {expr(Type::Bool, d, s)});
    // The fixture's third row has '' in S, which Oracle counts as NULL, so A.S IS NULL is true
    // there.
    case 6: return make(Type::Bool, {"", chance(50) ? " IS NULL" : " IS NOT NULL"}, {value(d, s)});
    case 7: {
        const char* op = chance(80) ? " LIKE " : " NOT LIKE ";
        if (chance(70)) {
            const std::string pattern = oneOf(likePatterns);
            // The clause is written out because Oracle has no default escape character, while
            // PostgreSQL takes the backslash by default.
            if (pattern == "'\\%%'") return make(Type::Bool, {"", op + pattern + " ESCAPE '\\'"}, {expr(Type::Text, d, s)});
            return make(Type::Bool, {"", op + pattern}, {expr(Type::Text, d, s)});
        }
        // Here the pattern is computed, so wildcards can come from the data, such as '%_x' in the
        // fixture's sixth row.
        return make(Type::Bool, {"", op, ""}, {expr(Type::Text, d, s), expr(Type::Text, d, s)});
    }
    case 8: {
        const Type t = anyType();
        // The bounds are not put in order; with the lower one above the upper one, BETWEEN is true
        // for no value.
        return make(Type::Bool, {"", chance(80) ? " BETWEEN " : " NOT BETWEEN ", " AND ", ""}, {expr(t, d, s), expr(t, d, s), expr(t, d, s)});
    }
    case 9: case 10: {
        const Type t = anyType();
        // A NULL in the list keeps NOT IN from being true: 5 NOT IN (1, NULL) is unknown.
        return make(Type::Bool, {"", chance(80) ? " IN (" : " NOT IN (", ", ", ", ", ")"},
                    {expr(t, d, s), leaf(t, Scope{}), leaf(t, Scope{}), expr(t, d, s)});
    }
    case 11: case 12:
        if (s.outerA && !s.grouped) {
            Scope inner = tableScope(fixtureTables()[1]);
            inner.columns.insert(inner.columns.end(), s.columns.begin(), s.columns.end());
            // As in subquery(), this stops a nested subquery that would use the alias B again.
            inner.outerA = false;
            switch (pick(3)) {
            // B.K has no NULL in the fixture, so NOT IN can be true, as for A.ID = 3. B.N in the
            // next case does have one.
            case 0: return make(Type::Bool, {"", chance(70) ? " IN (SELECT B.K FROM VELSO.FZ_B B)" : " NOT IN (SELECT B.K FROM VELSO.FZ_B B)"},
                                {expr(Type::Number, d, s)}, false);
            case 1: return make(Type::Bool, {"", " IN (SELECT B.N FROM VELSO.FZ_B B WHERE ", ")"},
                                {expr(Type::Number, d, s), expr(Type::Bool, d, inner)}, false);
            // An OR from condition() brings its own parentheses, so the AND joins the correlation
            // to the whole generated condition.
            default: return make(Type::Bool, {"EXISTS (SELECT 1 FROM VELSO.FZ_B B WHERE B.K = A.ID AND ", ")"},
                                 {expr(Type::Bool, d, inner)}, false);
            }
        }
        break;
    default: break;
    }
    return leaf(Type::Bool, s);
}

Query Generator::plain(const Table& table) {
    const Scope s = tableScope(table);
    Select sel;
    sel.from = std::string("VELSO.") + table.name + " " + table.alias;
    sel.distinct = chance(10);
    const int n = 1 + pick(3);
    if (chance(60)) sel.where = expr(Type::Bool, 1 + pick(3), s);
    Scope items = s;
    // With a WHERE, whether an item is computed for a row that the filter drops is up to the back
    // end. The items therefore leave out division and free text read as a number.
    items.sure = sel.where.has_value();
    for (int i = 0; i < n; ++i) sel.items.push_back(expr(anyType(), 1 + pick(4), items));
    Query q;
    q.terms.push_back(std::move(sel));
    return q;
}

// Keys and WHERE are built in the row scope, select items and HAVING in the grouped one. That
// keeps bare columns out of the places where only keys and aggregates are valid.
Query Generator::grouped() {
    const Scope row = tableScope(fixtureTables()[0]);
    Select sel;
    sel.from = "VELSO.FZ_A A";
    Scope g;
    g.grouped = true;
    // While grouped is set leaf() ignores these columns; they are here for the arguments of the
    // aggregates.
    g.columns = row.columns;
    // With no key the whole table is one group, which gives one row even if WHERE drops every row.
    const int keys = pick(3);
    for (int i = 0; i < keys; ++i) {
        Expr k = expr(anyType(), pick(2), row);
        // The same expression goes to the scope, the select list and GROUP BY, because the key
        // must be spelled alike wherever it is used.
        g.groupKeys.push_back(k);
        sel.items.push_back(k);
        sel.groupBy.push_back(std::move(k));
    }
    const int aggregates = 1 + pick(2);
    for (int i = 0; i < aggregates; ++i) sel.items.push_back(chance(50) ? aggregate(anyType(), 2, g) : expr(anyType(), 2, g));
    if (chance(40)) sel.where = expr(Type::Bool, 1 + pick(2), row);
    if (!sel.groupBy.empty() && chance(40)) sel.having = expr(Type::Bool, 2, g);
    Query q;
    q.terms.push_back(std::move(sel));
    return q;
}

Query Generator::dual() {
    Select sel;
    sel.from = "DUAL";
    const int n = 1 + pick(3);
    Scope constants;
    constants.sure = false;
    // With no columns in scope the leaves are constants. Depth runs from 2 to 5, one more than
    // plain() reaches.
    for (int i = 0; i < n; ++i) sel.items.push_back(expr(anyType(), 2 + pick(4), constants));
    Query q;
    q.terms.push_back(std::move(sel));
    return q;
}

Query Generator::compound() {
    static const std::vector<std::string> ops = {"UNION", "UNION ALL", "MINUS", "INTERSECT"};
    const Table& a = fixtureTables()[0];
    const Table& b = fixtureTables()[1];
    Scope sa = tableScope(a), sb = tableScope(b);
    sa.outerA = false;   // no correlated subqueries where two tables are named alike
    Select first, second;
    first.from = "VELSO.FZ_A A";
    second.from = "VELSO.FZ_B B";
    const int n = 1 + pick(2);
    // The parser reads a text literal written as a number ('123') in a set operation's
    // select list as a number, on purpose (the ERP stores such codes as numbers); so such
    // a literal, which a text column would meet as text in Oracle, is not generated there.
    auto item = [&](Type t, const Scope& s) {
        Expr e = expr(t, 1 + pick(3), s);
        // The whole rendered text is compared, so only a bare literal is wrapped in TRIM.
        // UPPER('123') passes as it is, being no literal.
        const std::string text = render(e);
        for (const std::string& number : numericTexts)
            if (text == number) return make(Type::Text, {"TRIM(", ")"}, {std::move(e)});
        return e;
    };
    for (int i = 0; i < n; ++i) {
        // One type serves both terms, because a set operation needs matching types in each
        // position.
        const Type t = anyType();
        first.items.push_back(item(t, sa));
        second.items.push_back(item(t, sb));
    }
    if (chance(50)) first.where = expr(Type::Bool, 1 + pick(2), sa);
    if (chance(50)) second.where = expr(Type::Bool, 1 + pick(2), sb);
    Query q;
    q.terms = {std::move(first), std::move(second)};
    q.ops = {oneOf(ops)};
    return q;
}

Query Generator::next() {
    // The shares are 40 percent FZ_A, 10 FZ_B, 20 grouped, 12 DUAL and 18 set operations.
    const int shape = pick(100);
    Query q = shape < 40 ? plain(fixtureTables()[0])
            : shape < 50 ? plain(fixtureTables()[1])
            : shape < 70 ? grouped()
            : shape < 82 ? dual()
                         : compound();
    q.ordered = chance(85);
    // Half the entries are the plain ascending order. Oracle puts NULLs last when ascending and
    // first when descending; the last two entries turn that round.
    static const std::vector<std::string> orders = {"", "", "", " DESC", " NULLS FIRST", " DESC NULLS LAST"};
    // There is one entry for each select item, so ordering by them all leaves ties only between
    // rows that compare equal throughout. The first term is enough for a set operation, whose
    // terms have equally many items.
    for (size_t i = 0; i < q.terms[0].items.size(); ++i) q.order.push_back(oneOf(orders));
    return q;
}

} // namespace difffuzz
