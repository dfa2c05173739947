// SQLite failures as Oracle errors: see ErrorMap.h. Constraint failures are told apart by
// their extended result codes; other failures by the start of SQLite's message, or by
// their primary result code, in one table. Every error keeps SQLite's own code and text.
#include "db/sqlite/ErrorMap.h"

#include <QRegularExpression>
#include <optional>

namespace db::sqlite {

namespace {

struct Rule {
    const char* sqlitePrefix;     // start of SQLite's message; null: match by result code
    int resultCode;               // primary result code for rules without a prefix
    int oraCode;
    const char* oracleText;       // %1: the name after SQLite's prefix
};

const Rule rules[] = {
    {"no such table: ", 0, 942, "table or view does not exist"},
    {"no such view: ", 0, 942, "table or view does not exist"},
    {"no such column: ", 0, 904, "\"%1\": invalid identifier"},
    {"no such function: ", 0, 904, "\"%1\": invalid identifier"},
    {"ambiguous column name: ", 0, 918, "column ambiguously defined"},
    {"wrong number of arguments to function ", 0, 909, "invalid number of arguments"},
    {"misuse of aggregate", 0, 934, "group function is not allowed here"},
    {"misuse of window function", 0, 30483, "window  functions are not allowed here"},
    {"sub-select returns ", 0, 913, "too many values"},
    {"table ", 0, 0, nullptr},    // refined below: "table X already exists", "table X has N columns but M values"
    {"incomplete input", 0, 921, "unexpected end of SQL command"},
    {"near ", 0, 933, "SQL command not properly ended"},
    {"unrecognized token", 0, 911, "invalid character"},
    {"no such savepoint", 0, 1086, "savepoint never established in this session or is invalid"},
    {"cannot commit", 0, 0, nullptr},
    {"attempt to write a readonly database", 0, 16000, "database open for read-only access"},
    {nullptr, SQLITE_BUSY, 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {nullptr, SQLITE_LOCKED, 54, "resource busy and acquire with NOWAIT specified or timeout expired"},
    {nullptr, SQLITE_READONLY, 16000, "database open for read-only access"},
    {nullptr, SQLITE_NOMEM, 4030, "out of process memory"},
    {nullptr, SQLITE_INTERRUPT, 1013, "user requested cancel of current operation"},
    {nullptr, SQLITE_IOERR, 1115, "IO error reading block from file"},
    {nullptr, SQLITE_CORRUPT, 1578, "ORACLE data block corrupted"},
    {nullptr, SQLITE_NOTADB, 1578, "ORACLE data block corrupted"},
    {nullptr, SQLITE_FULL, 1653, "unable to extend table"},
    {nullptr, SQLITE_CANTOPEN, 1157, "cannot identify/lock data file"},
    {nullptr, SQLITE_TOOBIG, 1489, "result of string concatenation is too long"},
    {nullptr, SQLITE_MISMATCH, 932, "inconsistent datatypes"},
    {nullptr, SQLITE_RANGE, 1006, "bind variable does not exist"},
};

// Constraint failures by extended result code. The name of the constraint (SQLite's
// "schema.table.column" after its ": ") goes into the Oracle text where it has a place.
struct ConstraintRule {
    int extendedCode;
    int oraCode;
    const char* namedText;        // %1: the constraint's name
    const char* unnamedText;      // when SQLite's message names none
};

const ConstraintRule constraintRules[] = {
    {SQLITE_CONSTRAINT_UNIQUE, 1, "unique constraint (%1) violated", "unique constraint violated"},
    {SQLITE_CONSTRAINT_PRIMARYKEY, 1, "unique constraint (%1) violated", "unique constraint violated"},
    {SQLITE_CONSTRAINT_NOTNULL, 1400, "cannot insert NULL into (%1)", "cannot insert NULL"},
    {SQLITE_CONSTRAINT_CHECK, 2290, "check constraint (%1) violated", "check constraint violated"},
};

QString oraPrefix(int code) { return QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0')); }

// What each mapping needs: SQLite's code and text, and the statement that failed.
struct Failure {
    QString message;      // SQLite's text
    int code;             // SQLite's extended result code (or the primary one)
    QString statement;    // the Oracle text, already masked
    QString sqliteSql;    // the translated statement, when there is one
};

Error make(const Failure& f, int oraCode, const QString& text, const QString& detail) {
    QString message = oraPrefix(oraCode) + text;
    if (!detail.isEmpty()) message += QStringLiteral(" (") + detail + u')';
    return Error(message, oraCode, f.statement, f.code, f.message);
}

// "table X already exists", "table X has 3 columns but 2 values were supplied"
Error tableError(const Failure& f) {
    const QString& msg = f.message;
    if (msg.contains(QLatin1String("already exists")))
        return make(f, 955, QStringLiteral("name is already used by an existing object"), msg);
    if (msg.contains(QLatin1String(" values were supplied"))) {
        static const QRegularExpression counts(QStringLiteral("has (\\d+) columns but (\\d+) values"));
        const auto m = counts.match(msg);
        const bool tooMany = m.hasMatch() && m.captured(2).toInt() > m.captured(1).toInt();
        return tooMany ? make(f, 913, QStringLiteral("too many values"), msg)
                       : make(f, 947, QStringLiteral("not enough values"), msg);
    }
    return make(f, 900, QStringLiteral("invalid SQL statement"), msg);
}

// "3 values for 2 columns"
bool valuesError(const Failure& f, std::optional<Error>& out) {
    static const QRegularExpression counts(QStringLiteral("^(\\d+) values for (\\d+) columns"));
    const auto m = counts.match(f.message);
    if (!m.hasMatch()) return false;
    out = m.captured(1).toInt() > m.captured(2).toInt() ? make(f, 913, QStringLiteral("too many values"), f.message)
                                                         : make(f, 947, QStringLiteral("not enough values"), f.message);
    return true;
}

// A removed parent has children; an added or changed child has no parent.
Error foreignKeyError(const Failure& f) {
    if (f.sqliteSql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
        return make(f, 2292, QStringLiteral("integrity constraint violated - child record found"), f.message);
    return make(f, 2291, QStringLiteral("integrity constraint violated - parent key not found"), f.message);
}

QString constraintName(const QString& msg) {
    const qsizetype colon = msg.indexOf(QLatin1String(": "));
    return colon < 0 ? QString() : msg.mid(colon + 2).trimmed().toUpper();
}

Error constraintError(const Failure& f) {
    if (f.code == SQLITE_CONSTRAINT_FOREIGNKEY) return foreignKeyError(f);
    for (const ConstraintRule& r : constraintRules) {
        if (f.code != r.extendedCode) continue;
        const QString name = constraintName(f.message);
        if (name.isEmpty()) return make(f, r.oraCode, QString::fromLatin1(r.unnamedText), f.message);
        return Error(oraPrefix(r.oraCode) + QString::fromLatin1(r.namedText).arg(name), r.oraCode, f.statement, f.code,
                     f.message);
    }
    return make(f, 2290, QStringLiteral("check constraint violated"), f.message);
}

Error prefixError(const Failure& f, const Rule& r) {
    const QLatin1String prefix(r.sqlitePrefix);
    if (prefix == QLatin1String("table ")) return tableError(f);
    if (!r.oracleText) return make(f, 900, QStringLiteral("invalid SQL statement"), f.message);
    QString text = QString::fromLatin1(r.oracleText);
    if (!text.contains(QLatin1String("%1"))) return make(f, r.oraCode, text, f.message);
    QString name = f.message.mid(prefix.size()).trimmed().toUpper();
    if (r.oraCode == 904) name.replace(u'.', QLatin1String("\".\""));
    return Error(oraPrefix(r.oraCode) + text.arg(name), r.oraCode, f.statement, f.code, f.message);
}

} // namespace

int oracleCode(const QString& message) {
    if (!message.startsWith(QLatin1String("ORA-")) || message.size() < 10 || message.at(9) != u':') return 0;
    bool ok = false;
    const int code = message.mid(4, 5).toInt(&ok);
    return ok ? code : 0;
}

Error oracleError(const QString& sqliteMessage, int rc, const QString& statement, const QString& sqliteSql) {
    const Failure f{sqliteMessage, rc, statement, sqliteSql};
    if (const int code = oracleCode(f.message)) return Error(f.message, code, statement, rc, f.message);
    const int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT) return constraintError(f);
    std::optional<Error> values;
    if (valuesError(f, values)) return *values;
    for (const Rule& r : rules) {
        if (r.sqlitePrefix ? f.message.startsWith(QLatin1String(r.sqlitePrefix)) : primary == r.resultCode)
            return r.sqlitePrefix ? prefixError(f, r) : make(f, r.oraCode, QString::fromLatin1(r.oracleText), f.message);
    }
    return make(f, 900, QStringLiteral("invalid SQL statement"), f.message);
}

Error oracleError(sqlite3* db, int rc, const QString& statement, const QString& sqliteSql) {
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return oracleError(msg, extended ? extended : rc, statement, sqliteSql);
}

} // namespace db::sqlite
