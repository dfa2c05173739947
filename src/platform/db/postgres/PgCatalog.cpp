// The server's catalogue: see PgCatalog.h.
#include "db/postgres/PgCatalog.h"

#include "db/postgres/PgResult.h"

namespace db::postgres {

namespace {

// Unquoted Oracle names are upper case; the server keeps them lower case.
QString serverName(const QString& oracleName) { return oracleName == oracleName.toUpper() ? oracleName.toLower() : oracleName; }

} // namespace

dialect::Type oracleType(const QString& serverType) {
    const QString t = serverType.toLower();
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date")) return dialect::Type::Date;
    if (t.startsWith(QLatin1String("character")) || t == QLatin1String("text") || t == QLatin1String("name"))
        return dialect::Type::Text;
    if (t.startsWith(QLatin1String("numeric")) || t == QLatin1String("integer") || t == QLatin1String("bigint")
        || t == QLatin1String("smallint") || t == QLatin1String("double precision") || t == QLatin1String("real"))
        return dialect::Type::Number;
    return dialect::Type::Unknown;
}

std::vector<dialect::Column> PgCatalog::columns(const QStringList& table) const {
    if (table.isEmpty() || table.size() > 2) return {};
    const QString key = table.join(u'.');
    if (auto it = m_tables.constFind(key); it != m_tables.cend()) return *it;
    const QString relation = serverName(table.last());
    const QString sql = table.size() == 2
        ? QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                         "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relname = $1 AND n.nspname = $2 ORDER BY a.attnum")
        : QStringLiteral("SELECT a.attname, format_type(a.atttypid, a.atttypmod) FROM pg_attribute a "
                         "JOIN pg_class c ON c.oid = a.attrelid "
                         "WHERE a.attnum > 0 AND NOT a.attisdropped AND c.relname = $1 AND pg_table_is_visible(c.oid) ORDER BY a.attnum");
    QStringList params{relation};
    if (table.size() == 2) params << serverName(table.first());
    const Result r = run(m_conn, sql, params);
    std::vector<dialect::Column> cols;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString name = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const bool lower = name == name.toLower();
        cols.push_back({lower ? name.toUpper() : name, oracleType(QString::fromUtf8(PQgetvalue(r.get(), i, 1))), !lower});
    }
    m_tables.insert(key, cols);
    return cols;
}

void PgCatalog::declareRoutines(dialect::RoutineSet& routines) const {
    const Result r = run(m_conn, QStringLiteral(
        "SELECT n.nspname, p.proname FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
        "WHERE n.nspname NOT IN ('pg_catalog', 'information_schema', 'public') AND n.nspname NOT LIKE 'pg\\_%'"));
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        const QString schema = QString::fromUtf8(PQgetvalue(r.get(), i, 0));
        const QString routine = QString::fromUtf8(PQgetvalue(r.get(), i, 1)).replace(QLatin1String("__"), QLatin1String("."));
        routines.add(schema + u'.' + routine);
    }
}

} // namespace db::postgres
