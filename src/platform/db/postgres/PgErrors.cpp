// SQLSTATE to Oracle errors: see PgErrors.h.
#include "db/postgres/PgErrors.h"

#include <QRegularExpression>

namespace db::postgres {

namespace {

QString field(const PGresult* r, int code) {
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

QString upperName(const QString& s) { return s == s.toLower() ? s.toUpper() : s; }

QString qualified(const QString& schema, const QString& name) {
    return schema.isEmpty() ? upperName(name) : upperName(schema) + u'.' + upperName(name);
}

} // namespace

OracleText oracleTextFor(const QString& sqlState, const QString& message, const QString& constraint,
                         const QString& schema, const QString& table, const QString& column) {
    // a routine's own Oracle error, raised as the server's exception
    static const QRegularExpression ora(QStringLiteral("^ORA-(\\d{5}):"));
    if (const auto m = ora.match(message); m.hasMatch()) return {m.captured(1).toInt(), message};

    const QString c = qualified(schema, constraint);
    struct Entry { const char* state; int code; const char* text; };
    static const Entry table_[] = {
        {"23505", 1, "ORA-00001: unique constraint (%1) violated"},
        {"23502", 1400, "ORA-01400: cannot insert NULL into (%2)"},
        {"23514", 2290, "ORA-02290: check constraint (%1) violated"},
        {"55P03", 54, "ORA-00054: resource busy and acquire with NOWAIT specified or timeout expired"},
        {"40P01", 60, "ORA-00060: deadlock detected while waiting for resource"},
        {"40001", 8177, "ORA-08177: can't serialize access for this transaction"},
        {"42P01", 942, "ORA-00942: table or view does not exist"},
        {"42703", 904, "ORA-00904: invalid identifier"},
        {"42883", 904, "ORA-00904: invalid identifier"},
        {"42501", 1031, "ORA-01031: insufficient privileges"},
        {"28P01", 1017, "ORA-01017: invalid username/password; logon denied"},
        {"28000", 1017, "ORA-01017: invalid username/password; logon denied"},
        {"22012", 1476, "ORA-01476: divisor is equal to zero"},
        {"22P02", 1722, "ORA-01722: invalid number"},
        {"22003", 1426, "ORA-01426: numeric overflow"},
        {"22001", 12899, "ORA-12899: value too large for column"},
        {"22007", 1861, "ORA-01861: literal does not match format string"},
        {"22008", 1847, "ORA-01847: day of month must be between 1 and last day of month"},
        {"57014", 1013, "ORA-01013: user requested cancel of current operation"},
        {"25006", 16000, "ORA-16000: database open for read-only access"},
        {"42P07", 955, "ORA-00955: name is already used by an existing object"},
        {"42601", 900, "ORA-00900: invalid SQL statement"},
        {"42804", 932, "ORA-00932: inconsistent datatypes"},
        {"42725", 918, "ORA-00918: column ambiguously defined"},
        {"42702", 918, "ORA-00918: column ambiguously defined"},
        {"21000", 1427, "ORA-01427: single-row subquery returns more than one row"},
        {"0A000", 3001, "ORA-03001: unimplemented feature"},
        {"22023", 1428, "ORA-01428: argument is out of range"},
    };
    if (sqlState == QLatin1String("23503")) {
        // a key still referenced (delete, or an update of the parent) or a parent not found
        const bool child = message.startsWith(QLatin1String("update or delete on table"));
        return child ? OracleText{2292, QStringLiteral("ORA-02292: integrity constraint (%1) violated - child record found").arg(c)}
                     : OracleText{2291, QStringLiteral("ORA-02291: integrity constraint (%1) violated - parent key not found").arg(c)};
    }
    if (sqlState == QLatin1String("42803"))
        return message.startsWith(QLatin1String("aggregate functions are not allowed"))
                   ? OracleText{934, QStringLiteral("ORA-00934: group function is not allowed here")}
                   : OracleText{979, QStringLiteral("ORA-00979: not a GROUP BY expression")};
    // a date moved past year 9999 (not a day that its month lacks)
    if (sqlState == QLatin1String("22008") && !message.startsWith(QLatin1String("date/time field value")))
        return {1841, QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0")};
    for (const Entry& e : table_)
        if (sqlState == QLatin1String(e.state)) {
            QString text = QString::fromLatin1(e.text);
            if (text.contains(QLatin1String("%1"))) text = text.arg(c);
            if (text.contains(QLatin1String("%2")))
                text = text.arg(QStringLiteral("\"%1\".\"%2\".\"%3\"").arg(upperName(schema), upperName(table), upperName(column)));
            return {e.code, text};
        }
    if (sqlState.startsWith(QLatin1String("08"))) return {3113, QStringLiteral("ORA-03113: end-of-file on communication channel")};
    if (sqlState.startsWith(QLatin1String("53"))) return {4031, QStringLiteral("ORA-04031: unable to allocate shared memory")};
    // no Oracle error says it: Oracle's generic one, with the server's words under it
    return {604, QStringLiteral("ORA-00604: error occurred at recursive SQL level 1\n%1: %2").arg(sqlState, message)};
}

Error resultError(const PGresult* r, const QString& statement) {
    const QString state = field(r, PG_DIAG_SQLSTATE);
    const QString message = field(r, PG_DIAG_MESSAGE_PRIMARY);
    const OracleText o = oracleTextFor(state, message, field(r, PG_DIAG_CONSTRAINT_NAME), field(r, PG_DIAG_SCHEMA_NAME),
                                       field(r, PG_DIAG_TABLE_NAME), field(r, PG_DIAG_COLUMN_NAME));
    // the server's own words: its SQLSTATE (a base-36 number for the driver code) and message
    return Error(o.text, o.code, statement, state.toInt(nullptr, 36), state + QLatin1String(": ") + message);
}

Error connectionError(const PGconn* conn, const QString& statement) {
    const QString message = QString::fromUtf8(conn ? PQerrorMessage(conn) : "out of memory").trimmed();
    if (message.contains(QLatin1String("password authentication failed")) || message.contains(QLatin1String("no password supplied"))
        || message.contains(QLatin1String("role \"")))
        return Error(QStringLiteral("ORA-01017: invalid username/password; logon denied"), 1017, statement, 0, message);
    if (message.contains(QLatin1String("database \"")) && message.contains(QLatin1String("does not exist")))
        return Error(QStringLiteral("ORA-12514: TNS:listener does not currently know of service requested in connect descriptor"), 12514,
                     statement, 0, message);
    if (message.contains(QLatin1String("invalid connection option")) || message.contains(QLatin1String("invalid URI"))
        || message.contains(QLatin1String("could not translate host name")) || message.contains(QLatin1String("missing \"=\"")))
        return Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified"), 12154, statement, 0, message);
    if (PQstatus(conn) == CONNECTION_BAD && message.contains(QLatin1String("connect")))
        return Error(QStringLiteral("ORA-12541: TNS:no listener"), 12541, statement, 0, message);
    return Error(QStringLiteral("ORA-03113: end-of-file on communication channel"), 3113, statement, 0, message);
}

} // namespace db::postgres
