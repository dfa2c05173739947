// The storage settings every connection of the embedded driver runs with (tools that open
// the schema files with SQLite directly, such as the benchmarks, use the same ones).
//
// Memory is bounded whatever the number of rows: each schema's page cache and the sorter
// behind GROUP BY and ORDER BY keep at most a fixed amount in memory (a larger sort spills
// to a temporary file), and the files are read through the page cache, not mapped, so a
// large table read from end to end does not stay resident in the process.
#pragma once

#include <QString>

struct sqlite3;

namespace db::sqlite {

// Page cache size of each schema, in KiB. The large tables are read from end to end, which
// a cache does not speed up (the system's file cache keeps them between runs); master
// tables and indexes fit many times over. 8 MiB measured as fast as 16 MiB at 1,000,000
// boxes, with 8 MiB less memory per connection.
inline constexpr int kCacheKiB = 8192;

// The sorter behind GROUP BY and ORDER BY: the rows it keeps in memory per thread before
// it sorts them and writes them out as one run, in KiB (the main schema's cache size,
// which holds nothing else). Measured on the stock age statement at 1,000,000 boxes,
// processor time of 2, 4, 8 and 16 MiB: 3.8, 3.9, 4.4 and 5.1 s (larger sorts leave the
// processor's caches); at 4,000,000 boxes with two worker threads, peak memory 54 MB at
// 4 MiB and 90 MB at 16 MiB (a buffer per thread).
inline constexpr int kSortBufferKiB = 4096;

// Worker threads the sorter may start besides the statement's own: one per processor
// this process may run on, at most SQLite's limit of 8; none on a single processor.
int sorterThreads();

// Runs one PRAGMA statement; failures are ignored (settings that only tune, or that an
// older SQLite does not know).
void pragma(sqlite3* db, const QString& sql);

// The connection's own settings (temporary storage, the sorter's buffer and threads). Failures are
// ignored: these only tune.
void tuneConnection(sqlite3* db);
// The settings of one attached schema, named by its quoted identifier: write-ahead log,
// its page cache, no memory mapping.
void tuneSchema(sqlite3* db, const QString& quotedSchema);

} // namespace db::sqlite
