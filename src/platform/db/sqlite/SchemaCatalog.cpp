// The embedded database's column types: see SchemaCatalog.h.
#include "db/sqlite/SchemaCatalog.h"

#include <sqlite3.h>

namespace db::sqlite {

namespace {

QString quotedName(const QString& name) {
    QString s = name;
    return u'"' + s.replace(u'"', QLatin1String("\"\"")) + u'"';
}

} // namespace

std::vector<dialect::Column> SchemaCatalog::columns(const QStringList& table) const {
    if (table.isEmpty() || table.size() > 2) return {};
    const QString key = table.join(u'.');
    const auto it = m_tables.constFind(key);
    if (it != m_tables.cend()) return it.value();
    // PRAGMA takes names as identifiers, never as text to run: each part is quoted
    const QString sql = table.size() == 2
        ? QStringLiteral("PRAGMA %1.table_xinfo(%2)").arg(quotedName(table[0]), quotedName(table[1]))
        : QStringLiteral("PRAGMA table_xinfo(%1)").arg(quotedName(table[0]));
    std::vector<dialect::Column> out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const auto text = [&](int c) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c))); };
            out.push_back({text(1).toUpper(), dialect::declaredType(text(2))});
        }
    }
    sqlite3_finalize(stmt);
    m_tables.insert(key, out);
    return out;
}

} // namespace db::sqlite
