// SQLite failures as Oracle errors: see ErrorMap.h. One table from the start of SQLite's
// message (or its result code) to the Oracle text.
#include "db/sqlite/ErrorMap.h"

#include <QRegularExpression>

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
    {"UNIQUE constraint failed: ", 0, 1, "unique constraint (%1) violated"},
    {"PRIMARY KEY must be unique", 0, 1, "unique constraint violated"},
    {"NOT NULL constraint failed: ", 0, 1400, "cannot insert NULL into (%1)"},
    {"CHECK constraint failed: ", 0, 2290, "check constraint (%1) violated"},
    {"FOREIGN KEY constraint failed", 0, 2291, nullptr},   // see foreignKeyError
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
    {nullptr, SQLITE_CONSTRAINT, 2290, "check constraint violated"},
};

QString oraPrefix(int code) { return QStringLiteral("ORA-%1: ").arg(code, 5, 10, QLatin1Char('0')); }

Error make(int code, const QString& text, const QString& detail, const QString& statement) {
    QString message = oraPrefix(code) + text;
    if (!detail.isEmpty()) message += QStringLiteral(" (") + detail + u')';
    return Error(message, code, statement);
}

// "table X already exists", "table X has 3 columns but 2 values were supplied"
Error tableError(const QString& msg, const QString& statement) {
    if (msg.contains(QLatin1String("already exists")))
        return make(955, QStringLiteral("name is already used by an existing object"), msg, statement);
    if (msg.contains(QLatin1String(" values were supplied"))) {
        static const QRegularExpression counts(QStringLiteral("has (\\d+) columns but (\\d+) values"));
        const auto m = counts.match(msg);
        const bool tooMany = m.hasMatch() && m.captured(2).toInt() > m.captured(1).toInt();
        return tooMany ? make(913, QStringLiteral("too many values"), msg, statement)
                       : make(947, QStringLiteral("not enough values"), msg, statement);
    }
    return make(900, QStringLiteral("invalid SQL statement"), msg, statement);
}

QString upperName(const QString& name) { return name.trimmed().toUpper(); }

} // namespace

int oracleCode(const QString& message) {
    if (!message.startsWith(QLatin1String("ORA-")) || message.size() < 10 || message.at(9) != u':') return 0;
    bool ok = false;
    const int code = message.mid(4, 5).toInt(&ok);
    return ok ? code : 0;
}

// "3 values for 2 columns"
bool valuesError(const QString& msg, const QString& statement, Error& out) {
    static const QRegularExpression counts(QStringLiteral("^(\\d+) values for (\\d+) columns"));
    const auto m = counts.match(msg);
    if (!m.hasMatch()) return false;
    out = m.captured(1).toInt() > m.captured(2).toInt() ? make(913, QStringLiteral("too many values"), msg, statement)
                                                         : make(947, QStringLiteral("not enough values"), msg, statement);
    return true;
}

// A removed parent has children; an added or changed child has no parent.
Error foreignKeyError(const QString& msg, const QString& sqliteSql, const QString& statement) {
    if (sqliteSql.startsWith(QLatin1String("DELETE"), Qt::CaseInsensitive))
        return make(2292, QStringLiteral("integrity constraint violated - child record found"), msg, statement);
    return make(2291, QStringLiteral("integrity constraint violated - parent key not found"), msg, statement);
}

Error oracleError(const QString& msg, int rc, const QString& statement, const QString& sqliteSql) {
    if (const int code = oracleCode(msg)) return Error(msg, code, statement);
    if (msg.startsWith(QLatin1String("FOREIGN KEY constraint failed"))) return foreignKeyError(msg, sqliteSql, statement);
    Error values(msg);
    if (valuesError(msg, statement, values)) return values;
    const int primary = rc & 0xff;
    for (const Rule& r : rules) {
        if (r.sqlitePrefix) {
            const QLatin1String prefix(r.sqlitePrefix);
            if (!msg.startsWith(prefix)) continue;
            if (QLatin1String(r.sqlitePrefix) == QLatin1String("table ")) return tableError(msg, statement);
            if (!r.oracleText) return make(900, QStringLiteral("invalid SQL statement"), msg, statement);
            QString text = QString::fromLatin1(r.oracleText);
            if (text.contains(QLatin1String("%1"))) {
                QString name = upperName(msg.mid(prefix.size()));
                if (r.oraCode == 904) name.replace(u'.', QLatin1String("\".\""));
                text = text.arg(name);
                return Error(oraPrefix(r.oraCode) + text, r.oraCode, statement);
            }
            return make(r.oraCode, text, msg, statement);
        }
        if (primary == r.resultCode) return make(r.oraCode, QString::fromLatin1(r.oracleText), msg, statement);
    }
    return make(900, QStringLiteral("invalid SQL statement"), msg, statement);
}

Error oracleError(sqlite3* db, int rc, const QString& statement, const QString& sqliteSql) {
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    return oracleError(msg, extended ? extended : rc, statement, sqliteSql);
}

} // namespace db::sqlite
