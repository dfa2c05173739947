// Prepared statement cache of a connection: see StatementCache.h.
#include "db/sqlite/StatementCache.h"

namespace db::sqlite {

sqlite3_stmt* StatementCache::take(const QString& sql, int& rc, bool& trailing) {
    trailing = false;
    rc = SQLITE_OK;
    if (sqlite3_stmt* s = m_free.take(sql)) return s;
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    rc = sqlite3_prepare_v3(m_db, utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT, &stmt, &tail);
    if (rc != SQLITE_OK) return nullptr;
    while (tail && *tail && (*tail == ' ' || *tail == '\n' || *tail == '\r' || *tail == '\t' || *tail == ';')) ++tail;
    trailing = tail && *tail;
    return stmt;
}

void StatementCache::giveBack(const QString& sql, sqlite3_stmt* stmt) {
    if (!stmt) return;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (m_free.contains(sql) || m_free.size() >= maxEntries) {
        sqlite3_finalize(stmt);
        return;
    }
    m_free.insert(sql, stmt);
}

void StatementCache::clear() {
    for (sqlite3_stmt* s : std::as_const(m_free)) sqlite3_finalize(s);
    m_free.clear();
}

} // namespace db::sqlite
