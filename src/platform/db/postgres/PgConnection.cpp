// A session on the server: see PgConnection.h.
#include "db/postgres/PgConnection.h"
#include "db/postgres/PgForms.h"

#include "db/postgres/PgErrors.h"
#include "db/postgres/PgEmitterState.h"
#include "db/postgres/PgResult.h"
#include "db/postgres/PgValues.h"

#include "db/DateTime.h"
#include "db/Secrets.h"
#include "db/ServerClock.h"
#include "db/StatementWatch.h"
#include "db/dialect/DateFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <poll.h>

namespace db::postgres {

namespace {

constexpr int maxPrepared = 500;
constexpr int maxNameBytes = 63;   // the server's longest name (NAMEDATALEN - 1)

// The session's number functions (PgEmitter.h), each one expression and not STRICT (a NULL
// gives NULL all the same), so that the planner writes it in place. The quotient, rounded half away from
// zero to 37 significant digits: the whole quotient at 10^-300, cut (which the rounding after
// it cannot tell from the exact quotient: NUMBER's smallest quotient is 10^-256), rounded at
// its 37th digit. A number rounded half away from zero to 38 significant digits; one of
// fewer than 20 digits before the point and 18 after it has no more than 38, and is kept
// without the costlier rounding (the report's sums, per row). One of 10^126 or more is
// beyond a NUMBER's range: the cast to one digit fails as numeric overflow (ORA-01426).
QStringList numberFunctions() {
    return {QStringLiteral("CREATE OR REPLACE FUNCTION %1(a NUMERIC, b NUMERIC) RETURNS NUMERIC"
                           " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS"
                           " $$SELECT TRIM_SCALE(ROUND(DIV(a * 1e300, b), LEAST(0, 37 - LENGTH(ABS(DIV(a * 1e300, b))::TEXT))) * 1e-300)$$")
                .arg(QLatin1String(quotientFunction)),
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(a NUMERIC) RETURNS NUMERIC"
                           " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS"
                           " $$SELECT CASE WHEN SCALE(a) <= 18 AND ABS(a) < 1e20 THEN TRIM_SCALE(a)"
                           " WHEN ABS(a) >= 1e126 THEN CAST(a AS NUMERIC(1))"
                           " ELSE TRIM_SCALE(ROUND(a, 338 - LENGTH(TRUNC(ABS(a) * 1e300)::TEXT))) END$$")
                .arg(QLatin1String(numberFunction)),
            // pushed past the server's own years, where it fails as Oracle does past 9999
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(d TIMESTAMP(0)) RETURNS TIMESTAMP(0)"
                           " LANGUAGE sql IMMUTABLE PARALLEL SAFE AS"
                           " $$SELECT d + CASE WHEN d >= TIMESTAMP '10000-01-01 00:00:00' THEN INTERVAL '300000 years' ELSE INTERVAL '0' END$$")
                .arg(QLatin1String(dateFunction)),
            // Oracle's text of a number: no trailing zeros, no zero before the point (cut off
            // the server's text of a fraction, "0.5" or "-0.5"); from
            // 10^40 on, or below 10^-41, the digits in scientific notation ("1.5E+48"). One
            // expression (t: the magnitude's text, d: its digits), written in place.
            QStringLiteral("CREATE OR REPLACE FUNCTION %1(n NUMERIC) RETURNS TEXT LANGUAGE sql IMMUTABLE PARALLEL SAFE AS $$"
                           "SELECT CASE WHEN ABS(n) >= 1e40 OR (n <> 0 AND ABS(n) < 1e-41) THEN"
                           " CASE WHEN n < 0 THEN '-' ELSE '' END || LEFT(d, 1) || CASE WHEN LENGTH(d) > 1 THEN '.' || SUBSTR(d, 2) ELSE '' END"
                           " || CASE WHEN ABS(n) >= 1 THEN 'E+' || (POSITION('.' IN t || '.') - 2)"
                           " ELSE 'E-' || (LENGTH(SUBSTR(t, 3)) - LENGTH(LTRIM(SUBSTR(t, 3), '0')) + 1) END"
                           " WHEN n >= 1 OR n <= -1 OR n = 0 THEN CAST(TRIM_SCALE(n) AS TEXT)"
                           " WHEN n > 0 THEN SUBSTR(CAST(TRIM_SCALE(n) AS TEXT), 2)"
                           " ELSE '-' || SUBSTR(CAST(TRIM_SCALE(n) AS TEXT), 3) END$$")
                .replace(QLatin1String("LENGTH(d)"), QLatin1String("LENGTH(@d)"))
                .replace(QLatin1String("(d, "), QLatin1String("(@d, "))
                .replace(QLatin1String("@d"), QLatin1String("RTRIM(LTRIM(REPLACE(@t, '.', ''), '0'), '0')"))
                .replace(QLatin1String("SUBSTR(t, 3)"), QLatin1String("SUBSTR(@t, 3)"))
                .replace(QLatin1String("IN t ||"), QLatin1String("IN @t ||"))
                .replace(QLatin1String("@t"), QLatin1String("CAST(TRIM_SCALE(ABS(n)) AS TEXT)"))
                .arg(QLatin1String(numberTextFunction))};
}

// TO_DATE, read as the embedded parser reads it (dialect::readDate, step for step): the
// same elements, separators matched loosely, a text that may end before the time, the
// current year and month of the server's clock for what the model leaves out, a Julian
// day, a day of the year, a day of the week and seconds past midnight checked against the
// fields they may contradict in the same order, and the same error numbers, raised as
// "ORA-nnnnn: ..." texts (PgErrors keeps their number). An empty model reads the
// dialect's two shapes of a date. STABLE: it reads the clock.
QString toDateDefinition() {
    QString messages;
    for (const int code : {1811, 1821, 1830, 1831, 1833, 1834, 1835, 1836, 1837, 1838, 1839, 1840, 1841, 1843, 1846, 1847, 1848,
                           1849, 1850, 1851, 1852, 1853, 1854, 1855, 1858, 1861})
        messages += QStringLiteral(" WHEN %1 THEN '%2'").arg(code).arg(dialect::dateErrorText(code).replace(u'\'', QLatin1String("''")));
    return QStringLiteral(
               "CREATE OR REPLACE FUNCTION %1(t TEXT, model TEXT) RETURNS TIMESTAMP(0) LANGUAGE plpgsql STABLE PARALLEL SAFE AS $$\n"
               "DECLARE\n"
               // longest first, as DateFormat.cpp matches them
               "  elements CONSTANT TEXT[] := '{SSSSS,MONTH,YYYY,RRRR,HH24,HH12,A.M.,P.M.,YYY,MON,DDD,DAY,YY,RR,MM,DD,DY,HH,MI,SS,AM,PM,Y,D,J,Q}';\n"
               "  months CONSTANT TEXT[] := '{JANUARY,FEBRUARY,MARCH,APRIL,MAY,JUNE,JULY,AUGUST,SEPTEMBER,OCTOBER,NOVEMBER,DECEMBER}';\n"
               // Sunday first: a day's place is its number for D
               "  weekdays CONSTANT TEXT[] := '{SUNDAY,MONDAY,TUESDAY,WEDNESDAY,THURSDAY,FRIDAY,SATURDAY}';\n"
               "  this_year CONSTANT INT := EXTRACT(YEAR FROM CURRENT_DATE);\n"
               "  x TEXT := regexp_replace(t, '^\\s+|\\s+$', '', 'g');\n"
               "  m TEXT := model;\n"
               "  toks TEXT[] := '{}';\n"
               "  tok TEXT; e TEXT; hit TEXT; num TEXT; nxt TEXT;\n"
               "  i INT := 1; a INT := 1; seps INT := 0; k INT; v INT; span INT; base INT; err INT := 0;\n"
               "  unmatched BOOL; adjacent BOOL; pm BOOL := false; meridian BOOL := false;\n"
               "  y INT := this_year; mo INT := EXTRACT(MONTH FROM CURRENT_DATE); d INT := 1; h INT := 0; mi INT := 0; s INT := 0;\n"
               // a day of the year, a Julian day, a day of the week, seconds past midnight:
               // not read yet; and which fields the text gave
               "  yd INT := 0; jd INT := 0; wd INT := 0; sod INT := -1; dt DATE;\n"
               "  has_y BOOL := false; has_mo BOOL := false; has_d BOOL := false; has_h BOOL := false; has_mi BOOL := false; has_s BOOL := false;\n"
               "BEGIN\n"
               "  IF t IS NULL OR model IS NULL THEN RETURN NULL; END IF;\n"
               "  IF m = '' THEN\n"
               "    m := CASE WHEN x ~ '^[0-9]{4}([^0-9]|$)' THEN 'YYYY-MM-DD HH24:MI:SS' ELSE 'DD/MM/YYYY HH24:MI:SS' END;\n"
               "  END IF;\n"
               "  <<parse>> BEGIN\n"
               // the model's elements, quoted texts (after a quote) and separators; FM goes
               "    WHILE i <= length(m) LOOP\n"
               "      IF substr(m, i, 1) = '\"' THEN\n"
               "        k := strpos(substr(m, i + 1), '\"');\n"
               "        IF k = 0 THEN err := 1821; EXIT parse; END IF;\n"
               "        toks := toks || ('\"' || substr(m, i + 1, k - 1));\n"
               "        i := i + k + 1;\n"
               "      ELSIF upper(substr(m, i, 2)) = 'FM' THEN\n"
               "        i := i + 2;\n"
               "      ELSIF substr(m, i, 1) !~ '[[:alnum:]]' THEN\n"
               "        toks := toks || substr(m, i, 1);\n"
               "        i := i + 1;\n"
               "      ELSE\n"
               "        hit := NULL;\n"
               "        FOREACH e IN ARRAY elements LOOP\n"
               "          IF upper(substr(m, i, length(e))) = e THEN hit := e; EXIT; END IF;\n"
               "        END LOOP;\n"
               "        IF hit IS NULL OR NOT hit = ANY('{YYYY,RRRR,YYY,YY,RR,Y,MM,MON,MONTH,DD,DDD,J,D,DY,DAY,HH24,HH,HH12,MI,SS,SSSSS,AM,PM,A.M.,P.M.}') THEN\n"
               "          err := 1821; EXIT parse;\n"
               "        END IF;\n"
               "        toks := toks || hit;\n"
               "        i := i + length(hit);\n"
               "      END IF;\n"
               "    END LOOP;\n"
               // the Julian day holds the day of the year
               "    IF 'J' = ANY(toks) AND 'DDD' = ANY(toks) THEN err := 1811; EXIT parse; END IF;\n"
               "    FOR j IN 1 .. coalesce(array_length(toks, 1), 0) LOOP\n"
               "      tok := toks[j];\n"
               "      IF left(tok, 1) = '\"' THEN\n"
               "        IF a <= length(x) AND upper(substr(x, a, length(tok) - 1)) <> upper(substr(tok, 2)) THEN err := 1861; EXIT parse; END IF;\n"
               "        a := least(length(x) + 1, a + length(tok) - 1);\n"
               "        seps := 0;\n"
               "        CONTINUE;\n"
               "      END IF;\n"
               "      IF tok !~ '^[A-Z]' THEN\n"
               "        IF seps = 0 THEN seps := a; END IF;\n"
               "        WHILE a <= length(x) AND substr(x, a, 1) !~ '[[:alnum:]]' LOOP a := a + 1; END LOOP;\n"
               "        CONTINUE;\n"
               "      END IF;\n"
               "      WHILE a <= length(x) AND substr(x, a, 1) ~ '\\s' LOOP a := a + 1; END LOOP;\n"
               "      IF a > length(x) THEN\n"
               "        IF tok NOT IN ('HH24', 'HH', 'HH12', 'MI', 'SS', 'SSSSS', 'AM', 'PM', 'A.M.', 'P.M.') THEN err := 1840; EXIT parse; END IF;\n"
               "        EXIT;\n"
               "      END IF;\n"
               "      unmatched := seps = a;\n"
               "      seps := 0;\n"
               "      nxt := toks[j + 1];\n"
               "      adjacent := coalesce(nxt ~ '^[A-Z]' AND NOT nxt = ANY('{MONTH,MON,DAY,DY,AM,PM,A.M.,P.M.}'), false);\n"
               "      IF tok IN ('MM', 'MON', 'MONTH') THEN has_mo := true; ELSIF tok = 'DD' THEN has_d := true;\n"
               "      ELSIF tok IN ('HH24', 'HH', 'HH12') THEN has_h := true; ELSIF tok = 'MI' THEN has_mi := true; ELSIF tok = 'SS' THEN has_s := true;\n"
               "      END IF;\n"
               "      IF tok IN ('YYYY', 'RRRR', 'YYY', 'YY', 'RR', 'Y', 'MM', 'DD', 'DDD', 'J', 'D', 'HH24', 'HH', 'HH12', 'MI', 'SS', 'SSSSS') THEN\n"
               "        k := CASE WHEN tok IN ('MM', 'DD', 'HH24', 'HH', 'HH12', 'MI', 'SS') THEN 2 WHEN tok = 'DDD' THEN 3 WHEN tok = 'J' THEN 7\n"
               "                  WHEN tok = 'SSSSS' THEN 5 WHEN tok = 'D' THEN 1 WHEN adjacent THEN length(tok) ELSE 4 END;\n"
               "        num := substring(substr(x, a) FROM '^[0-9]{1,' || k || '}');\n"
               "        IF num IS NULL THEN\n"
               "          err := CASE WHEN unmatched AND substr(x, a, 1) ~ '[[:alpha:]]' THEN 1861 ELSE 1858 END;\n"
               "          EXIT parse;\n"
               "        END IF;\n"
               "        a := a + length(num);\n"
               "        v := num::INT;\n"
               "      END IF;\n"
               "      IF tok IN ('YYYY', 'RRRR', 'YYY', 'YY', 'RR', 'Y') THEN\n"
               // Oracle's year of fewer digits (dialect::oracleYear)
               "        e := CASE tok WHEN 'RRRR' THEN 'RR' ELSE tok END;\n"
               "        span := CASE e WHEN 'Y' THEN 10 WHEN 'YYY' THEN 1000 ELSE 100 END;\n"
               "        base := this_year - this_year % span;\n"
               "        y := CASE WHEN e = 'YYYY' OR v >= span THEN v WHEN e <> 'RR' THEN base + v\n"
               "                  WHEN this_year % 100 < 50 AND v >= 50 THEN base - 100 + v\n"
               "                  WHEN this_year % 100 >= 50 AND v < 50 THEN base + 100 + v ELSE base + v END;\n"
               "        has_y := true;\n"
               "        IF y = 0 THEN err := 1841; EXIT parse; END IF;\n"
               "      ELSIF tok = 'MM' THEN\n"
               "        mo := v;\n"
               "        IF v NOT BETWEEN 1 AND 12 THEN err := 1843; EXIT parse; END IF;\n"
               "      ELSIF tok IN ('MON', 'MONTH') THEN\n"
               "        hit := NULL;\n"
               "        FOR n IN 1 .. 12 LOOP\n"
               "          IF upper(substr(x, a, length(months[n]))) = months[n] THEN hit := months[n];\n"
               "          ELSIF upper(substr(x, a, 3)) = left(months[n], 3) THEN hit := left(months[n], 3);\n"
               "          END IF;\n"
               "          IF hit IS NOT NULL THEN mo := n; a := a + length(hit); EXIT; END IF;\n"
               "        END LOOP;\n"
               "        IF hit IS NULL THEN err := 1843; EXIT parse; END IF;\n"
               "      ELSIF tok = 'DD' THEN\n"
               "        d := v;\n"
               "        IF v NOT BETWEEN 1 AND 31 THEN err := 1847; EXIT parse; END IF;\n"
               "      ELSIF tok = 'DDD' THEN\n"
               "        yd := v;\n"
               "        IF v NOT BETWEEN 1 AND 366 THEN err := 1848; EXIT parse; END IF;\n"
               "      ELSIF tok = 'J' THEN\n"
               "        jd := v;\n"
               "        IF v NOT BETWEEN 1 AND 5373484 THEN err := 1854; EXIT parse; END IF;\n"
               "      ELSIF tok = 'D' THEN\n"
               "        wd := v;\n"
               "        IF v NOT BETWEEN 1 AND 7 THEN err := 1846; EXIT parse; END IF;\n"
               "      ELSIF tok IN ('DY', 'DAY') THEN\n"
               "        hit := NULL;\n"
               "        FOR n IN 1 .. 7 LOOP\n"
               "          IF upper(substr(x, a, length(weekdays[n]))) = weekdays[n] THEN hit := weekdays[n];\n"
               "          ELSIF upper(substr(x, a, 3)) = left(weekdays[n], 3) THEN hit := left(weekdays[n], 3);\n"
               "          END IF;\n"
               "          IF hit IS NOT NULL THEN wd := n; a := a + length(hit); EXIT; END IF;\n"
               "        END LOOP;\n"
               "        IF hit IS NULL THEN err := 1846; EXIT parse; END IF;\n"
               "      ELSIF tok = 'HH24' THEN\n"
               "        h := v;\n"
               "        IF v > 23 THEN err := 1850; EXIT parse; END IF;\n"
               "      ELSIF tok IN ('HH', 'HH12') THEN\n"
               "        h := v;\n"
               "        IF v NOT BETWEEN 1 AND 12 THEN err := 1849; EXIT parse; END IF;\n"
               "      ELSIF tok = 'MI' THEN\n"
               "        mi := v;\n"
               "        IF v > 59 THEN err := 1851; EXIT parse; END IF;\n"
               "      ELSIF tok = 'SS' THEN\n"
               "        s := v;\n"
               "        IF v > 59 THEN err := 1852; EXIT parse; END IF;\n"
               "      ELSIF tok = 'SSSSS' THEN\n"
               "        sod := v;\n"
               "        IF v > 86399 THEN err := 1853; EXIT parse; END IF;\n"
               "      ELSE\n"
               // AM or PM, A.M. or P.M. as the model writes it
               "        num := upper(substr(x, a, length(tok)));\n"
               "        IF num NOT IN (CASE WHEN length(tok) = 4 THEN 'A.M.' ELSE 'AM' END, CASE WHEN length(tok) = 4 THEN 'P.M.' ELSE 'PM' END) THEN\n"
               "          err := 1855; EXIT parse;\n"
               "        END IF;\n"
               "        meridian := true;\n"
               "        pm := left(num, 1) = 'P';\n"
               "        a := a + length(tok);\n"
               "      END IF;\n"
               "    END LOOP;\n"
               "    WHILE a <= length(x) AND substr(x, a, 1) ~ '\\s' LOOP a := a + 1; END LOOP;\n"
               "    IF a <= length(x) THEN err := 1830; EXIT parse; END IF;\n"

               "    IF meridian THEN h := h % 12 + CASE WHEN pm THEN 12 ELSE 0 END; END IF;\n"
               // the date: of the Julian day, of the day of the year, or of the year, month and day
               "    IF jd > 0 THEN\n"
               "      dt := DATE '2000-01-01' + (jd - 2451545);\n"
               "      IF has_y AND y <> EXTRACT(YEAR FROM dt) THEN err := 1831; EXIT parse; END IF;\n"
               "      IF has_mo AND mo <> EXTRACT(MONTH FROM dt) THEN err := 1833; EXIT parse; END IF;\n"
               "      IF has_d AND d <> EXTRACT(DAY FROM dt) THEN err := 1834; EXIT parse; END IF;\n"
               "    ELSIF yd > 0 THEN\n"
               "      dt := make_date(y, 1, 1);\n"
               "      IF yd > make_date(y, 12, 31) - dt + 1 THEN err := 1848; EXIT parse; END IF;\n"
               "      dt := dt + (yd - 1);\n"
               "      IF has_mo AND mo <> EXTRACT(MONTH FROM dt) THEN err := 1833; EXIT parse; END IF;\n"
               "      IF has_d AND d <> EXTRACT(DAY FROM dt) THEN err := 1834; EXIT parse; END IF;\n"
               "    ELSE\n"
               "      IF d > EXTRACT(DAY FROM make_date(y, mo, 1) + INTERVAL '1 month - 1 day') THEN err := 1839; EXIT parse; END IF;\n"
               "      dt := make_date(y, mo, d);\n"
               "    END IF;\n"
               "    IF wd > 0 AND wd <> EXTRACT(DOW FROM dt) + 1 THEN err := 1835; EXIT parse; END IF;\n"
               // seconds past midnight are the time; an hour, minute or second read must agree
               "    IF sod >= 0 THEN\n"
               "      IF has_h AND h <> sod / 3600 THEN err := 1836; EXIT parse; END IF;\n"
               "      IF has_mi AND mi <> sod / 60 % 60 THEN err := 1837; EXIT parse; END IF;\n"
               "      IF has_s AND s <> sod % 60 THEN err := 1838; EXIT parse; END IF;\n"
               "      h := sod / 3600; mi := sod / 60 % 60; s := sod % 60;\n"
               "    END IF;\n"
               "    RETURN dt + make_interval(hours => h, mins => mi, secs => s);\n"
               "  END;\n"
               "  RAISE EXCEPTION USING ERRCODE = '22008', MESSAGE = CASE err%2 END;\n"
               "END $$")
        .arg(QLatin1String(postgres::toDateFunction), messages);
}

} // namespace

PgConnection::PgConnection(PGconn* conn) : m_conn(conn), m_catalog(conn) {}

PgConnection::~PgConnection() { PQfinish(m_conn); }

std::unique_ptr<PgConnection> PgConnection::open(const QString& conninfo, const QString& user, const QString& password) {
    // an Oracle user name is upper case unless quoted; the server's roles are lower case
    const QString login = user == user.toUpper() ? user.toLower() : user;
    const QByteArray info = conninfo.trimmed().toUtf8(), u = login.toUtf8(), p = password.toUtf8();
    std::vector<const char*> keys{"dbname", "application_name", "connect_timeout", "client_encoding"};
    std::vector<const char*> values{info.constData(), "velso", "10", "UTF8"};
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(u.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(p.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        const Error e = connectionError(conn);
        PQfinish(conn);
        throw e;
    }
    std::unique_ptr<PgConnection> c(new PgConnection(conn));
    c->start();
    return c;
}

// The session's settings, its user, the routines it may call, and how far the server's
// clock is from ours (SYSDATE is the server's clock, read without a round trip).
void PgConnection::start() {
    // The server's notices (a long heading cut to its names' length, for one) are not
    // errors; libpq would print them on the host's standard error.
    PQsetNoticeProcessor(m_conn, [](void*, const char*) {}, nullptr);
    // Every execution of a prepared statement is planned for its binds: a report's binds
    // decide which rows count (0 for all), and the plan the server would otherwise settle
    // on from the sixth run, made for unknown values, took twice as long.
    for (const char* setting : {"SET datestyle TO ISO, YMD", "SET intervalstyle TO postgres", "SET lock_timeout TO 5000",
                                "SET plan_cache_mode TO force_custom_plan"})
        postgres::run(m_conn, QString::fromLatin1(setting));
    const QDateTime before = QDateTime::currentDateTime();
    const Result r = postgres::run(m_conn, QStringLiteral("SELECT UPPER(SESSION_USER), TO_CHAR(LOCALTIMESTAMP, 'YYYY-MM-DD HH24:MI:SS.US')"));
    const QDateTime after = QDateTime::currentDateTime();
    m_user = QString::fromUtf8(PQgetvalue(r.get(), 0, 0));
    const QDateTime server = QDateTime::fromString(QString::fromLatin1(PQgetvalue(r.get(), 0, 1)), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    const double ours = (DateTime::fromQDateTime(before).days + DateTime::fromQDateTime(after).days) / 2;
    if (server.isValid()) m_clockSkewDays = DateTime::fromQDateTime(server).days - ours;
    m_catalog.declareRoutines(m_routines);
    // a session that may not make temporary objects divides with the server's own digits,
    // and TO_DATE is the server's to_timestamp
    try {
        // one round trip, all or none
        postgres::run(m_conn, QStringLiteral("DO $velso$ BEGIN ") + (numberFunctions() + formFunctions()).join(QStringLiteral("; ")) + QStringLiteral("; ")
                                  + toDateDefinition() + QStringLiteral("; END $velso$"));
    } catch (const Error&) {
        m_translations.setSessionNumbers(false);
    }
}

QDateTime PgConnection::sysdate() const {
    double days = 0;
    if (const std::optional<double> fixed = fixedClockDays()) {
        days = *fixed;
    } else {
        days = DateTime::now().days + m_clockSkewDays + clockOffsetDays();
        days = std::floor(days * 86400.0 + 1e-6) / 86400.0;   // a DATE holds whole seconds
    }
    return DateTime{days}.toQDateTime();
}

bool PgConnection::inTransaction() const {
    const PGTransactionStatusType status = PQtransactionStatus(m_conn);
    return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
}

void PgConnection::command(const char* sql, const QString& statement) { postgres::run(m_conn, QString::fromLatin1(sql), {}, statement); }

ResultSet PgConnection::execute(const QString& statement, const std::vector<BoundParam>& params) {
    QHash<QString, dialect::Type> bindTypes;
    for (const BoundParam& p : params) bindTypes.insert(p.name.toUpper(), dialectType(p));
    const BindTypedCatalog catalog(m_catalog, bindTypes);
    std::shared_ptr<const Translation> tr;
    try {
        tr = m_translations.translate(statement, m_routines, catalog);
    } catch (const Error& e) {
        throw Error(e.message(), e.nativeCode(), maskSecrets(statement));
    }
    if (!tr->changesSchema) {
        if (!tr->query) return run(*tr, params, statement);
        try {
            return run(*tr, params, statement);
        } catch (const Error& e) {
            // The server works out constants while it plans, and raises their errors before
            // any that the rows give. A query refused on its data runs once more with every
            // literal a value of the run: its error is then the first met, row by row and
            // left to right, as Oracle meets it (or none, where the failing constant lay in
            // a branch never taken). Other errors, and a retry refused otherwise, stand.
            if (!e.driverMessage().startsWith(QLatin1String("22"))) throw;
            const Translation inOrder = translateStatement(statement, m_routines, catalog, {m_translations.sessionNumbers(), true});
            try {
                return run(inOrder, params, statement);
            } catch (const Error& again) {
                if (again.driverMessage().startsWith(QLatin1String("22"))) throw;
                throw e;
            }
        }
    }
    // what was learnt of the schema may be stale after DDL
    struct Forget {
        PgConnection& c;
        ~Forget() {
            c.m_catalog.forget();
            c.m_translations.clear();
            c.m_prepared.clear();
            PQclear(PQexec(c.m_conn, "DEALLOCATE ALL"));
            try {
                c.m_catalog.declareRoutines(c.m_routines);
            } catch (const Error&) {
                // the next statement reports a lost session
            }
        }
    } forget{*this};
    return run(*tr, params, statement);
}

ResultSet PgConnection::run(const Translation& tr, const std::vector<BoundParam>& params, const QString& statement) {
    using Kind = Translation::Kind;
    switch (tr.kind) {
    case Kind::Sql: return runSql(tr.text, tr, params, statement);
    case Kind::Block: return runBlock(tr, params, statement);
    case Kind::SetRole: setRole(tr, statement); return {};
    case Kind::Commit:
        if (inTransaction()) command("COMMIT", maskSecrets(statement));
        return {};
    case Kind::Rollback:
        if (inTransaction()) command("ROLLBACK", maskSecrets(statement));
        return {};
    case Kind::LockTable: {
        const bool begins = !inTransaction();
        if (begins) command("BEGIN", statement);
        try {
            runPrepared(tr.text, tr, {}, statement);
        } catch (...) {
            if (begins) PQclear(PQexec(m_conn, "ROLLBACK"));
            throw;
        }
        return {};
    }
    case Kind::Nothing: return {};
    }
    return {};
}

// Inside an open transaction a failed statement must not end it: it runs in a savepoint.
ResultSet PgConnection::runSql(const SqlText& text, const Translation& tr, const std::vector<BoundParam>& params,
                               const QString& statement) {
    if (!inTransaction()) return runPrepared(text, tr, params, statement);
    command("SAVEPOINT ora_statement", statement);
    try {
        ResultSet result = runPrepared(text, tr, params, statement);
        command("RELEASE SAVEPOINT ora_statement", statement);
        return result;
    } catch (...) {
        PQclear(PQexec(m_conn, "ROLLBACK TO SAVEPOINT ora_statement; RELEASE SAVEPOINT ora_statement"));
        throw;
    }
}

ResultSet PgConnection::runPrepared(const SqlText& text, const Translation& tr, const std::vector<BoundParam>& params,
                                    const QString& statement) {
    const QString masked = maskSecrets(statement);
    std::vector<ServerValue> values;
    for (const QString& name : text.binds) {
        if (name == QLatin1String(sysdateBind)) {
            values.push_back(serverDate(sysdate()));
            continue;
        }
        if (name == QLatin1String(userBind)) {
            values.push_back(serverText(m_user));
            continue;
        }
        const auto p = std::find_if(params.begin(), params.end(), [&](const BoundParam& b) { return b.name.compare(name, Qt::CaseInsensitive) == 0; });
        if (p == params.end()) throw Error(QStringLiteral("ORA-01008: not all variables bound"), 1008, masked);
        values.push_back(serverValue(*p));
    }
    std::vector<Oid> types;
    std::vector<const char*> texts;
    QString key = text.sql + QChar(0x1f);
    for (const ServerValue& v : values) {
        types.push_back(v.type);
        texts.push_back(v.null ? nullptr : v.text.constData());
        key += QString::number(v.type) + u',';
    }
    QByteArray name = m_prepared.value(key);
    if (name.isEmpty()) {
        if (m_prepared.size() >= maxPrepared) {
            PQclear(PQexec(m_conn, "DEALLOCATE ALL"));
            m_prepared.clear();
        }
        name = "velso_" + QByteArray::number(quintptr(this), 16) + '_' + QByteArray::number(m_prepared.size());
        const Result prepared(PQprepare(m_conn, name.constData(), text.sql.toUtf8().constData(), int(types.size()), types.data()));
        if (!prepared) throw connectionError(m_conn, masked);
        if (PQresultStatus(prepared.get()) != PGRES_COMMAND_OK) throw resultError(prepared.get(), masked);
        m_prepared.insert(key, name);
    }
    if (!PQsendQueryPrepared(m_conn, name.constData(), int(texts.size()), texts.data(), nullptr, nullptr, 0))
        throw connectionError(m_conn, masked);
    PQsetSingleRowMode(m_conn);

    ResultSet result;
    std::vector<FieldType> fieldTypes;
    std::optional<Error> failure;
    Cancelling cancelling;
    while (PGresult* raw = nextResult(cancelling)) {
        const Result r(raw);
        // a value that cannot be read fails the statement, but the server's results are
        // still read to their end: the session must be ready for the next statement
        try {
            switch (PQresultStatus(raw)) {
            case PGRES_SINGLE_TUPLE:
            case PGRES_TUPLES_OK:
                if (result.columns.empty() && PQnfields(raw) > 0) {
                    for (int c = 0; c < PQnfields(raw); ++c) {
                        QString col = QString::fromUtf8(PQfname(raw, c));
                        if (!tr.keptNames.contains(col) && col == col.toLower()) col = col.toUpper();
                        // the server cuts a name at 63 bytes; an expression's heading is
                        // longer where the expression is
                        if (int(strlen(PQfname(raw, c))) >= maxNameBytes - 3 && c < tr.names.size()
                            && tr.names[c].size() > col.size() && tr.names[c].startsWith(col))
                            col = tr.names[c];
                        fieldTypes.push_back(fieldType(PQftype(raw, c)));
                        result.columns.push_back({col, fieldTypes.back()});
                    }
                }
                for (int row = 0; row < PQntuples(raw); ++row) {
                    std::vector<QVariant> cells(fieldTypes.size());
                    for (int c = 0; c < int(fieldTypes.size()); ++c) cells[size_t(c)] = cellValue(raw, row, c, fieldTypes[size_t(c)]);
                    result.rows.push_back(std::move(cells));
                }
                break;
            case PGRES_COMMAND_OK: {
                const char* n = PQcmdTuples(raw);
                if (n && *n) result.rowsAffected = QByteArray(n).toLongLong();
                break;
            }
            default:
                if (!failure) failure = PQstatus(m_conn) == CONNECTION_BAD ? connectionError(m_conn, masked) : resultError(raw, masked);
                break;
            }
        } catch (const Error& e) {
            if (!failure) failure = Error(e.message(), e.nativeCode(), masked);
        }
    }
    if (failure) throw *failure;
    return result;
}

// The server's next result. Watched, the wait is on the socket, asking the watch between
// waits. Once the watch asks to cancel, the server gets a cancel request, again every so
// often while the statement goes on (the server drops a request that comes before it has
// read the statement); the statement then ends with ORA-01013, unless it had finished.
PGresult* PgConnection::nextResult(Cancelling& cancelling) {
    if (!statementWatched()) return PQgetResult(m_conn);
    using Clock = std::chrono::steady_clock;
    for (;;) {
        if (statementCancelRequested() && (!cancelling.sent || Clock::now() - *cancelling.sent > std::chrono::milliseconds(250))) {
            cancelling.sent = Clock::now();
            if (PGcancel* cancel = PQgetCancel(m_conn)) {
                char reason[256];
                PQcancel(cancel, reason, int(sizeof reason));   // one refused is sent again; the statement may end by itself
                PQfreeCancel(cancel);
            }
        }
        if (!PQconsumeInput(m_conn) || !PQisBusy(m_conn)) return PQgetResult(m_conn);
        pollfd socket{PQsocket(m_conn), POLLIN, 0};
        const auto wait = std::clamp<long long>(StatementWatch::interval().count(), 5, 100);
        ::poll(&socket, 1, int(wait));
    }
}

ResultSet PgConnection::runBlock(const Translation& tr, const std::vector<BoundParam>& params, const QString& statement) {
    const bool begins = !inTransaction();
    command(begins ? "BEGIN" : "SAVEPOINT ora_block", statement);
    bool commit = false, rollback = false;
    ResultSet total;
    try {
        for (const Translation::Step& step : tr.steps) {
            switch (step.kind) {
            case Translation::StepKind::Sql: total.rowsAffected += runPrepared(step.text, tr, params, statement).rowsAffected; break;
            case Translation::StepKind::Commit: commit = true; break;
            case Translation::StepKind::Rollback:
                rollback = true;
                if (!begins) command("ROLLBACK TO SAVEPOINT ora_block", statement);
                break;
            case Translation::StepKind::Nothing: break;
            }
        }
    } catch (...) {
        PQclear(PQexec(m_conn, begins ? "ROLLBACK" : "ROLLBACK TO SAVEPOINT ora_block; RELEASE SAVEPOINT ora_block"));
        throw;
    }
    if (begins) command(rollback ? "ROLLBACK" : "COMMIT", statement);
    else {
        command("RELEASE SAVEPOINT ora_block", statement);
        if (rollback) command("ROLLBACK", statement);
        else if (commit) command("COMMIT", statement);
    }
    return total;
}

// SET ROLE name IDENTIFIED BY password: the database checks the role's password, then the
// session takes the role. Neither the password nor the statement's text is ever shown.
void PgConnection::setRole(const Translation& tr, const QString& statement) {
    const QString masked = maskSecrets(statement);
    try {
        postgres::run(m_conn, QStringLiteral("SELECT velso.check_role_password($1, $2)"), {tr.role, tr.rolePassword}, masked);
    } catch (const Error& e) {
        const Error clean = maskSecrets(e, {tr.rolePassword});
        throw Error(clean.message(), clean.nativeCode(), masked, clean.driverCode(), clean.driverMessage());
    }
    postgres::run(m_conn, QStringLiteral("SET ROLE ") + PgEmitter::identifier(tr.role, tr.role != tr.role.toUpper()), {}, masked);
}

} // namespace db::postgres
