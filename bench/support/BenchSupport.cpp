// Shared benchmark support; see BenchSupport.h.
#include "BenchSupport.h"
#include "Stopwatch.h"

#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"

#include "db/DateTime.h"
#include "db/ServerClock.h"
#include "db/Error.h"
#include "db/sqlite/SqliteExtension.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

namespace bench {

namespace {

const char* const kBuiltMarker = "built-on";

[[noreturn]] void usage(const char* program, bool allowChild, const QString& message, int status) {
    FILE* out = status == 0 ? stdout : stderr;
    if (!message.isEmpty()) std::fprintf(out, "%s: %s\n", program, qPrintable(message));
    std::fprintf(out, "usage: %s --dir CACHE [--sizes 100000,1000000] [--runs 5]%s\n", program,
                 allowChild ? " | --child FOLDER [--runs 5]" : "");
    std::exit(status);
}

} // namespace

Options parseOptions(const QStringList& args, const char* program, bool allowChild) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) usage(program, allowChild, {}, 0);
        if (i + 1 >= args.size()) usage(program, allowChild, QStringLiteral("%1 needs a value").arg(a), 1);
        const QString v = args[++i];
        if (a == QLatin1String("--dir")) {
            o.dir = v;
        } else if (a == QLatin1String("--child") && allowChild) {
            o.child = v;
        } else if (a == QLatin1String("--sizes")) {
            o.sizes.clear();
            for (const QString& s : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                o.sizes << s.toLongLong(&ok);
                if (!ok || o.sizes.back() <= 0) usage(program, allowChild, QStringLiteral("bad size '%1'").arg(s), 1);
            }
        } else if (a == QLatin1String("--runs")) {
            o.runs = v.toInt();
            if (o.runs < 1) usage(program, allowChild, QStringLiteral("bad run count '%1'").arg(v), 1);
        } else {
            usage(program, allowChild, QStringLiteral("unknown option '%1'").arg(a), 1);
        }
    }
    if (o.dir.isEmpty() && o.child.isEmpty()) usage(program, allowChild, QStringLiteral("--dir is required"), 1);
    return o;
}

QString sizeFolder(const QString& dir, qint64 boxes, quint64 seed) {
    const QString name = seed == 1 ? QStringLiteral("stock-%1").arg(boxes) : QStringLiteral("stock-%1-seed-%2").arg(boxes).arg(seed);
    return QDir(dir).filePath(name);
}

QDate builtOn(const QString& folder) {
    QFile marker(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    if (marker.open(QIODevice::ReadOnly)) {
        const QDate built = QDate::fromString(QString::fromLatin1(marker.readAll()).trimmed(), Qt::ISODate);
        if (built.isValid() && erp::isDatabaseFolder(folder)) return built;
    }
    throw db::Error(QStringLiteral("no finished benchmark database in %1").arg(folder));
}

QDate cachedDatabase(const QString& folder, qint64 boxes, quint64 seed) {
    try {
        return builtOn(folder);
    } catch (const db::Error&) {
    }
    // An unfinished build of ours: remove its files only.
    for (const QString& schema : erp::schemaNames()) QFile::remove(QDir(folder).filePath(erp::schemaFileName(schema)));
    QFile::remove(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    QDir().rmdir(folder);
    const QDate today = QDate::currentDate();
    std::printf("building %s (%lld boxes in stock)... ", qPrintable(folder), boxes);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    erp::createDatabase(folder);
    erp::fillDemoData(folder, {boxes, seed, today});
    QFile marker(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    if (!marker.open(QIODevice::WriteOnly)) throw db::Error(QStringLiteral("cannot write %1").arg(marker.fileName()));
    marker.write(today.toString(Qt::ISODate).toLatin1());
    std::printf("%.1f s\n", timer.elapsed() / 1000.0);
    return today;
}

double serverDayCount(const QDate& day) { return double(db::epochDate().daysTo(day)); }

void setServerDay(const QDate& day) {
    const double now = db::DateTime::now().days;
    db::setClockOffsetDays(serverDayCount(day) + (now - std::floor(now)) - now);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Timing median(int runs, const std::function<void()>& work) { return interleaved(runs, {work}).front(); }

std::vector<Timing> interleaved(int runs, const std::vector<std::function<void()>>& works) {
    for (const auto& work : works) work();   // warm-up: caches, statement translation
    std::vector<std::vector<double>> wall(works.size()), cpu(works.size());
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < works.size(); ++k) {
            const size_t w = i % 2 == 0 ? k : works.size() - 1 - k;
            const Stopwatch watch;
            works[w]();
            wall[w].push_back(watch.wallMs());
            cpu[w].push_back(watch.cpuMs());
        }
    }
    std::vector<Timing> medians;
    for (size_t w = 0; w < works.size(); ++w) medians.push_back({median(wall[w]), median(cpu[w])});
    return medians;
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace bench
