// bench-stock-age-report --dir CACHE [--sizes 100000,1000000] [--runs 5]
//
// The stock age report end to end through velso-report's code path (the window's filters
// and run, the layout, the PDF device), at each size of demo stock (databases built once
// and cached in CACHE, the same cache as bench-stock-age). Each size runs in a child
// process of its own so that its peak memory is its own. Medians over the runs of:
//   query       the window's run up to the open report query (bands, filters, statement);
//   pages       generating the pages of the layout;
//   pdf         writing them to a PDF file;
//   statement   the statement alone through db::Query, same filters and bands;
//   native      a hand-written plain SQLite equivalent of it (NativeStatement.cpp).
// Targets at 1,000,000 boxes: whole run <= 1.2 x statement; statement <= 1.15 x native;
// peak memory independent of the number of boxes.
#include "NativeStatement.h"

#include "Run.h"

#include "reports/Q_Relatorio.h"
#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"

#include "db/Database.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/sqlite/SqliteExtension.h"
#include "report/Devices.h"
#include "report/Report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/resource.h>

namespace {

const char* const kUsage = "usage: bench-stock-age-report --dir CACHE [--sizes 100000,1000000] [--runs 5]\n";
const char* const kBuiltMarker = "built-on";

struct Options {
    QString dir;
    QString child;            // a size's database folder: run that size in this process
    QList<qint64> sizes = {100000, 1000000};
    int runs = 5;
};

[[noreturn]] void usage(const QString& message) {
    std::fprintf(stderr, "bench-stock-age-report: %s\n%s", qPrintable(message), kUsage);
    std::exit(1);
}

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("%s", kUsage);
            std::exit(0);
        }
        if (i + 1 >= args.size()) usage(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args[++i];
        if (a == QLatin1String("--dir")) {
            o.dir = v;
        } else if (a == QLatin1String("--child")) {
            o.child = v;
        } else if (a == QLatin1String("--sizes")) {
            o.sizes.clear();
            for (const QString& s : v.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                bool ok = false;
                o.sizes << s.toLongLong(&ok);
                if (!ok || o.sizes.back() <= 0) usage(QStringLiteral("bad size '%1'").arg(s));
            }
        } else if (a == QLatin1String("--runs")) {
            o.runs = v.toInt();
            if (o.runs < 1) usage(QStringLiteral("bad run count '%1'").arg(v));
        } else {
            usage(QStringLiteral("unknown option '%1'").arg(a));
        }
    }
    if (o.dir.isEmpty() && o.child.isEmpty()) usage(QStringLiteral("--dir is required"));
    return o;
}

// The cached database of one size (bench-stock-age's layout), built when missing; returns
// the day it was built for.
QDate cachedDatabase(const QString& folder, qint64 boxes) {
    QFile marker(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    if (marker.open(QIODevice::ReadOnly)) {
        const QDate built = QDate::fromString(QString::fromLatin1(marker.readAll()).trimmed(), Qt::ISODate);
        if (built.isValid() && erp::isDatabaseFolder(folder)) return built;
        marker.close();
    }
    for (const QString& schema : erp::schemaNames()) QFile::remove(QDir(folder).filePath(erp::schemaFileName(schema)));
    QDir().rmdir(folder);
    const QDate today = QDate::currentDate();
    std::printf("building %s (%lld boxes in stock)... ", qPrintable(folder), boxes);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    erp::createDatabase(folder);
    erp::fillDemoData(folder, {boxes, 1, today});
    if (!marker.open(QIODevice::WriteOnly)) throw db::Error(QStringLiteral("cannot write %1").arg(marker.fileName()));
    marker.write(today.toString(Qt::ISODate).toLatin1());
    std::printf("%.1f s\n", timer.elapsed() / 1000.0);
    return today;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// ---- one size, in the child process -----------------------------------------------------

int runSize(const Options& options) {
    const QString folder = options.child;
    QFile marker(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    if (!marker.open(QIODevice::ReadOnly)) usage(QStringLiteral("no cached database in %1").arg(folder));
    const QDate built = QDate::fromString(QString::fromLatin1(marker.readAll()).trimmed(), Qt::ISODate);
    // The server clock reads the day the data was made for, at the current time of day.
    const double now = db::DateTime::now().days;
    const double today = double(db::epochDate().daysTo(built));
    db::sqlite::setClockOffsetDays(today + (now - std::floor(now)) - now);

    QTemporaryDir out;
    velsoreport::Options o;
    o.folder = folder;
    o.pdf = out.filePath(QStringLiteral("report.pdf"));
    QTextStream messages(stderr);
    std::vector<double> query, pages, pdf, whole, statement, native;
    int rowCount = 0, pageCount = 0;
    for (int run = 0; run <= options.runs; ++run) {   // run 0 warms up
        QElapsedTimer timer;
        timer.start();
        velsoreport::ReportRun report(o);
        report.setFilters(messages);
        report.openQuery();
        const double tQuery = timer.nsecsElapsed() / 1e6;
        const report::Document doc = report.report().generate();
        const double tPages = timer.nsecsElapsed() / 1e6 - tQuery;
        report::PdfDevice::write(doc, o.pdf);
        const double tWhole = timer.nsecsElapsed() / 1e6;
        rowCount = report.query().recordCount();
        pageCount = doc.pageCount();
        if (run == 0) continue;
        query.push_back(tQuery);
        pages.push_back(tPages);
        pdf.push_back(tWhole - tQuery - tPages);
        whole.push_back(tWhole);
    }

    // The statement alone, with the bands the window used (the stored defaults).
    db::Database database(QStringLiteral("bench"), QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();
    const reports::FiltrosIdadeEstoque filtros;
    db::Query q(QStringLiteral("bench"));
    q.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(q, filtros);
    erp::native::Connection nativeDb(folder);
    int nativeRows = 0;
    for (int run = 0; run <= options.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        q.close();
        q.open();
        const double tStatement = timer.nsecsElapsed() / 1e6;
        timer.restart();
        nativeRows = bench::runNativeStockAge(nativeDb.handle(), filtros, today);
        const double tNative = timer.nsecsElapsed() / 1e6;
        if (run == 0) continue;
        statement.push_back(tStatement);
        native.push_back(tNative);
    }

    const double mWhole = median(whole), mStatement = median(statement), mNative = median(native);
    std::printf("  %d result rows (native equivalent: %d), %d pages; medians of %d runs, wall clock:\n", rowCount,
                nativeRows, pageCount, options.runs);
    std::printf("    query (window run up to the open statement)  %9.1f ms\n", median(query));
    std::printf("    page generation                              %9.1f ms\n", median(pages));
    std::printf("    PDF writing                                  %9.1f ms\n", median(pdf));
    std::printf("    whole run                                    %9.1f ms\n", mWhole);
    std::printf("    statement alone (db::Query)                  %9.1f ms\n", mStatement);
    std::printf("    native SQLite equivalent                     %9.1f ms\n", mNative);
    std::printf("    whole run / statement  %5.2f   (target at 1,000,000: 1.20 or less)\n", mWhole / mStatement);
    std::printf("    statement / native     %5.2f   (target at 1,000,000: 1.15 or less)\n", mStatement / mNative);
    std::printf("    peak memory of the process  %ld kB\n", peakRssKb());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options = parse(app.arguments());
    try {
        if (!options.child.isEmpty()) return runSize(options);
        QDir().mkpath(options.dir);
        for (qint64 boxes : options.sizes) {
            const QString folder = QDir(options.dir).filePath(QStringLiteral("stock-%1").arg(boxes));
            cachedDatabase(folder, boxes);
            std::printf("\n%lld boxes in stock:\n", boxes);
            std::fflush(stdout);
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(app.applicationFilePath(), {"--child", folder, "--runs", QString::number(options.runs)});
            if (!child.waitForFinished(-1) || child.exitCode() != 0) {
                std::fprintf(stderr, "bench-stock-age-report: the run at %lld boxes failed\n", boxes);
                return 1;
            }
        }
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench-stock-age-report: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-stock-age-report: %s\n", e.what());
    }
    return 1;
}
