// Storage settings of the embedded driver's connections; see Tuning.h.
#include "db/sqlite/Tuning.h"

#include <sched.h>
#include <sqlite3.h>

#include <algorithm>

namespace db::sqlite {

void pragma(sqlite3* db, const QString& sql) {
    sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
}

void tuneConnection(sqlite3* db) {
    // Temporary tables and sorts in files: with memory as their store, SQLite's sorter
    // never spills and holds every row being sorted.
    pragma(db, QStringLiteral("PRAGMA temp_store=FILE"));
    // The main schema (in memory, DUAL only) lends its cache size to the sorter.
    pragma(db, QStringLiteral("PRAGMA main.cache_size=-%1").arg(kSortBufferKiB));
    pragma(db, QStringLiteral("PRAGMA threads=%1").arg(sorterThreads()));
}

int sorterThreads() {
    static const int threads = [] {
        cpu_set_t cpus;
        const int available = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
        return available > 1 ? std::min(available, 8) : 0;
    }();
    return threads;
}

void tuneSchema(sqlite3* db, const QString& quotedSchema) {
    pragma(db, QStringLiteral("PRAGMA %1.journal_mode=WAL").arg(quotedSchema));
    pragma(db, QStringLiteral("PRAGMA %1.synchronous=NORMAL").arg(quotedSchema));
    pragma(db, QStringLiteral("PRAGMA %1.cache_size=-%2").arg(quotedSchema).arg(kCacheKiB));
    pragma(db, QStringLiteral("PRAGMA %1.mmap_size=0").arg(quotedSchema));
}

} // namespace db::sqlite
