// The server forms of functions that read an argument more than once: see PgForms.h.
#include "db/postgres/PgForms.h"

namespace db::postgres {

namespace {

// A count as the server's integer: beyond its integers every position and length means
// "past the end"; the server's GREATEST passes over a NULL, which the product 0 * NULL
// brings back.
QString integer(const QString& n, const QString& bound = QStringLiteral("2147483647")) {
    return QStringLiteral("CAST(TRUNC(LEAST(GREATEST(%1, -2147483647), %2) + 0 * %1) AS INTEGER)").arg(n, bound);
}

} // namespace

// The last day of a month moves to the last day of the other month; a million months is
// past year 9999 already, and within the server's integers. A result outside Oracle's
// years (4713 BC to 9999) is pushed past the server's own, so that it fails with ORA-01841
// where it is computed, not only where read.
QString addMonthsForm(const QString& d, const QString& months) {
    const QString m = integer(months, QStringLiteral("1000000"));
    return QStringLiteral("(CASE WHEN CAST(%1 AS DATE) = CAST(DATE_TRUNC('month', %1) + INTERVAL '1 month - 1 day' AS DATE)"
                          " THEN DATE_TRUNC('month', %1) + MAKE_INTERVAL(months => %2 + 1) - INTERVAL '1 day' + (%1 - DATE_TRUNC('day', %1))"
                          " ELSE %1 + MAKE_INTERVAL(months => %2) END"
                          " + CASE WHEN (EXTRACT(YEAR FROM %1) + CASE WHEN EXTRACT(YEAR FROM %1) < 0 THEN 1 ELSE 0 END) * 12"
                          " + EXTRACT(MONTH FROM %1) + %2 NOT BETWEEN -56543 AND 120000 THEN INTERVAL '300000 years' ELSE INTERVAL '0' END)")
        .arg(d, m);
}

QString lastDayForm(const QString& d) {
    return QStringLiteral("(DATE_TRUNC('month', %1) + INTERVAL '1 month - 1 day' + (%1 - DATE_TRUNC('day', %1)))").arg(d);
}

// Position 0 is 1; a negative one counts from the end; what is empty is NULL.
QString substrForm(const QString& t, const QString& position, const QString& length) {
    const QString p = integer(position);
    QString out = QStringLiteral("NULLIF(SUBSTR(%1, CASE WHEN %2 > 0 THEN %2 WHEN %2 = 0 THEN 1 WHEN -%2 > LENGTH(%1) THEN NULL"
                                 " ELSE LENGTH(%1) + %2 + 1 END").arg(t, p);
    if (!length.isEmpty()) out += QStringLiteral(", GREATEST(%1, 0)").arg(integer(length));
    return out + QStringLiteral("), '')");
}

// From a position, the n-th occurrence: the text searched for as a literal pattern; from a
// negative position, backwards: forwards in both texts reversed, from where the last
// candidate that starts at or before that position ends. A look-ahead: occurrences that
// overlap count, as Oracle counts them ('00:00' twice in '00:00:00'). Every argument
// first, left to right, as Oracle evaluates them (their errors in that order, a NULL
// position's too); then the search the position chooses.
QString instrForm(const QString& t, const QString& s, const QString& position, const QString& occurrence) {
    const QString p = integer(position);
    const QString n = occurrence.isEmpty() ? QString() : QStringLiteral(", ") + integer(occurrence);
    auto search = [&](bool reversed) {
        const QString text = reversed ? QStringLiteral("REVERSE(") + t + u')' : t;
        const QString sought = reversed ? QStringLiteral("REVERSE(") + s + u')' : s;
        const QString from = reversed ? QStringLiteral("GREATEST(1, - ") + p + QStringLiteral(" - LENGTH(") + s + QStringLiteral(") + 1)") : p;
        return QStringLiteral("REGEXP_INSTR(") + text + QStringLiteral(", '(?=' || REGEXP_REPLACE(") + sought
            + QStringLiteral(", '([.^$*+?()\\[\\]{}|\\\\])', '\\\\\\1', 'g') || ')', ") + from + n + u')';
    };
    return QStringLiteral("CASE WHEN NUM_NULLS(") + t + QStringLiteral(", ") + s + QStringLiteral(", ") + p + n
        + QStringLiteral(") >= 0 THEN CASE WHEN ") + p + QStringLiteral(" >= 0 THEN ") + search(false) + QStringLiteral(" WHEN ") + p
        + QStringLiteral(" < 0 THEN CASE ") + search(true) + QStringLiteral(" WHEN 0 THEN 0 ELSE LENGTH(") + t + QStringLiteral(") - ")
        + search(true) + QStringLiteral(" - LENGTH(") + s + QStringLiteral(") + 2 END END END");
}

QString countForm(const QString& n, const QString& bound) { return integer(n, bound); }

// MOD(a, 0) is a in Oracle.
QString modForm(const QString& a, const QString& b) {
    return QStringLiteral("COALESCE(MOD(%1, NULLIF(%2, 0)), CASE WHEN %2 = 0 THEN %1 END)").arg(a, b);
}

// A number too wide for its model is all '#', sign place included.
QString numberCharForm(const QString& n, const QString& model) {
    const QString formatted = QStringLiteral("TO_CHAR(%1, %2)").arg(n, model);
    return QStringLiteral("NULLIF(CASE WHEN STRPOS(%1, '#') > 0 THEN REPEAT('#', LENGTH(%1)) ELSE %1 END, '')").arg(formatted);
}

// Plain SQL and not STRICT, as the number functions (PgEmitter.h): the planner writes a
// call in place where its arguments are cheap, and works out one of constants before the
// run, raising its error then, as it does for the form written in place.
QStringList formFunctions() {
    const QString head = QStringLiteral("CREATE OR REPLACE FUNCTION %1(%2) RETURNS %3 LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$SELECT %4$$");
    return {head.arg(QLatin1String(addMonthsFunction), QStringLiteral("d TIMESTAMP, m NUMERIC"), QStringLiteral("TIMESTAMP"),
                     addMonthsForm(QStringLiteral("d"), QStringLiteral("m"))),
            head.arg(QLatin1String(lastDayFunction), QStringLiteral("d TIMESTAMP"), QStringLiteral("TIMESTAMP"), lastDayForm(QStringLiteral("d"))),
            head.arg(QLatin1String(substrFunction), QStringLiteral("t TEXT, p NUMERIC"), QStringLiteral("TEXT"),
                     substrForm(QStringLiteral("t"), QStringLiteral("p"), QString())),
            head.arg(QLatin1String(substrFunction), QStringLiteral("t TEXT, p NUMERIC, l NUMERIC"), QStringLiteral("TEXT"),
                     substrForm(QStringLiteral("t"), QStringLiteral("p"), QStringLiteral("l"))),
            head.arg(QLatin1String(instrFunction), QStringLiteral("t TEXT, s TEXT, p NUMERIC"), QStringLiteral("INTEGER"),
                     instrForm(QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("p"), QString())),
            head.arg(QLatin1String(instrFunction), QStringLiteral("t TEXT, s TEXT, p NUMERIC, n NUMERIC"), QStringLiteral("INTEGER"),
                     instrForm(QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("p"), QStringLiteral("n"))),
            head.arg(QLatin1String(modFunction), QStringLiteral("a NUMERIC, b NUMERIC"), QStringLiteral("NUMERIC"),
                     modForm(QStringLiteral("a"), QStringLiteral("b"))),
            head.arg(QLatin1String(numberCharFunction), QStringLiteral("n NUMERIC, m TEXT"), QStringLiteral("TEXT"),
                     numberCharForm(QStringLiteral("n"), QStringLiteral("m"))),
            head.arg(QLatin1String(countFunction), QStringLiteral("n NUMERIC, b INTEGER"), QStringLiteral("INTEGER"),
                     countForm(QStringLiteral("n"), QStringLiteral("b")))};
}

} // namespace db::postgres
