// Prepared statements of one connection, keyed by their SQLite text, so that a statement
// run again (a lookup, a reopened query) skips parsing. A statement is taken out while it
// runs and given back reset, so a nested use of the same text prepares a second one.
#pragma once

#include <QHash>
#include <QString>
#include <sqlite3.h>

namespace db::sqlite {

class StatementCache {
public:
    explicit StatementCache(sqlite3* db) : m_db(db) {}
    ~StatementCache() { clear(); }
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // A prepared statement for `sql`, or null with the error left in the handle (rc set).
    sqlite3_stmt* take(const QString& sql, int& rc, bool& trailing);
    void giveBack(const QString& sql, sqlite3_stmt* stmt);
    void clear();

private:
    sqlite3* m_db;
    QHash<QString, sqlite3_stmt*> m_free;
    static constexpr qsizetype maxEntries = 200;
};

} // namespace db::sqlite
