// What the benchmark programs share: the command line (--dir, --sizes, --runs), the demo
// databases of each size built once and cached, the server clock, medians and peak memory.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace bench {

struct Options {
    QString dir;              // the cache of demo databases
    QString child;            // one size's database folder, run in this process (when allowed)
    QList<qint64> sizes = {100000, 1000000};
    int runs = 5;
};

// Reads the command line of `program`; prints the usage and exits on --help (status 0) or
// on a bad option (status 1). --child is accepted only when `allowChild`.
Options parseOptions(const QStringList& args, const char* program, bool allowChild = false);

// The folder of the cached database with `boxes` boxes in stock, from the demo data's
// `seed`, below `dir`.
QString sizeFolder(const QString& dir, qint64 boxes, quint64 seed = 1);

// The cached database in `folder`, built (with `boxes` boxes in stock from the demo data's
// `seed`) when it is missing or unfinished; returns the day it was built for.
QDate cachedDatabase(const QString& folder, qint64 boxes, quint64 seed = 1);
// The day a cached database was built for; throws db::Error when the folder holds none.
QDate builtOn(const QString& folder);

// Sets the embedded server's clock to `day` at the current time of day, so that a cached
// database reads as it did on the day it was made.
void setServerDay(const QDate& day);
// `day` as the server's day count (what TRUNC(SYSDATE) gives).
double serverDayCount(const QDate& day);

// Wall-clock and process CPU time: on a shared machine the CPU time shows the work
// itself, the wall time what a user waits.
struct Timing {
    double wallMs = 0, cpuMs = 0;
};

// Runs `work` once to warm up, then `runs` times; the medians.
Timing median(int runs, const std::function<void()>& work);
// Compares works in turns: each runs once to warm up, then all run `runs` times, one
// after the other, the order reversed every other round, so that a change of load on a
// shared machine falls on all of them alike; the medians, in the order of `works`.
std::vector<Timing> interleaved(int runs, const std::vector<std::function<void()>>& works);
double median(std::vector<double> values);

// The process's peak resident memory in kB.
long peakRssKb();

} // namespace bench
