// Storage settings of the embedded driver's connections; see Tuning.h.
#include "db/sqlite/Tuning.h"

#include <sqlite3.h>

namespace db::sqlite {

void pragma(sqlite3* db, const QString& sql) {
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void tuneConnection(sqlite3* db) {
    // Temporary tables and sorts in files: with memory as their store, SQLite's sorter
    // never spills and holds every row being sorted.
    pragma(db, QStringLiteral("PRAGMA temp_store=FILE"));
    // The main schema's cache size is also the sorter's in-memory limit.
    pragma(db, QStringLiteral("PRAGMA main.cache_size=-%1").arg(kCacheKiB));
}

void tuneSchema(sqlite3* db, const QString& quotedSchema) {
    pragma(db, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(quotedSchema));
    pragma(db, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(quotedSchema));
    pragma(db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(quotedSchema).arg(kCacheKiB));
    pragma(db, QStringLiteral("PRAGMA %1.mmap_size=0").arg(quotedSchema));
}

} // namespace db::sqlite
