// bench-stock-age-report --dir CACHE [--sizes 100000,1000000] [--runs 5]
//
// The stock age report end to end through velso-report's code path (the window's filters
// and run, the layout, the PDF device), at each size of demo stock (databases built once
// and cached in CACHE, the same cache as bench-stock-age). Each size runs in a child
// process of its own so that its peak memory is its own. The whole run, the statement and
// the native forms run in turns (bench::interleaved); medians over the runs, wall-clock
// and CPU time side by side, of:
//   setup       the connection, the window, its bands and filters;
//   query       the window's run up to the open report query;
//   pages       generating the pages of the layout;
//   pdf         writing them to a PDF file;
//   statement   the statement alone through db::Query, same filters and bands;
//   native      the statement hand-written in plain SQLite SQL, same shape (NativeStatement.h);
//   rewritten   a plain SQLite statement with the same result, shaped for SQLite.
// Targets at 1,000,000 boxes: whole run <= 1.2 x statement; statement <= 1.15 x native;
// peak memory independent of the number of boxes.
#include "BenchSupport.h"
#include "NativeStatement.h"
#include "StockAgeTotals.h"

#include "Run.h"

#include "reports/Q_Relatorio.h"
#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/sqlite/Tuning.h"
#include "report/PdfFileDevice.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <ctime>

namespace {

// ---- one size, in the child process -----------------------------------------------------

int runSize(const bench::Options& options) {
    const QString folder = options.child;
    const QDate built = bench::builtOn(folder);
    bench::setServerDay(built);
    const double today = bench::serverDayCount(built);

    QTemporaryDir out;
    velsoreport::Options o;
    o.folder = folder;
    o.pdf = out.filePath(QStringLiteral("report.pdf"));
    QTextStream messages(stderr);

    // The phases of each whole run, wall clock and CPU (the first, a warm-up, dropped).
    struct Phases {
        std::vector<double> wall[4], cpu[4];   // setup, query, pages, PDF
    } phases;
    int rowCount = 0, pageCount = 0, wholeRuns = 0;
    const auto wholeRun = [&] {
        QElapsedTimer timer;
        timer.start();
        std::clock_t cpu = std::clock();
        double wall = 0;
        int phase = 0;
        const auto lap = [&] {
            const double now = timer.nsecsElapsed() / 1e6;
            const std::clock_t cpuNow = std::clock();
            if (wholeRuns > 0) {
                phases.wall[phase].push_back(now - wall);
                phases.cpu[phase].push_back(double(cpuNow - cpu) * 1000.0 / CLOCKS_PER_SEC);
            }
            wall = now;
            cpu = cpuNow;
            ++phase;
        };
        velsoreport::ReportRun report(o);
        report.setFilters(messages);
        lap();
        report.openQuery();
        lap();
        const report::Document doc = report.report().generate();
        lap();
        report::PdfFileDevice::write(doc, o.pdf);
        lap();
        rowCount = report.query().recordCount();
        pageCount = doc.pageCount();
        ++wholeRuns;
    };

    // The statement alone, with the bands the window used (the stored defaults), and the
    // native equivalents on a plain SQLite connection with the driver's storage settings.
    db::Database database(QStringLiteral("bench"), QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();
    reports::FiltrosIdadeEstoque filtros;
    filtros.listarVencidas = o.vencidas;   // the window's run lists expired labels by default
    db::Query q(QStringLiteral("bench"));
    q.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(q, filtros);

    erp::native::Connection nativeDb(folder);
    db::sqlite::tuneConnection(nativeDb.handle());
    for (const QString& schema : erp::schemaNames()) db::sqlite::tuneSchema(nativeDb.handle(), schema);
    std::vector<bench::ProductTotals> sameShapeRows, rewrittenRows;
    const std::vector<bench::Timing> measured = bench::interleaved(
        options.runs,
        {wholeRun, [&] { q.close(); q.open(); },
         [&] { sameShapeRows = bench::runNativeStockAge(nativeDb.handle(), bench::NativeForm::SameShape, filtros, today); },
         [&] { rewrittenRows = bench::runNativeStockAge(nativeDb.handle(), bench::NativeForm::Rewritten, filtros, today); }});
    const bench::Timing whole = measured[0], statement = measured[1], native = measured[2], rewritten = measured[3];
    const std::vector<bench::ProductTotals> statementRows = bench::readTotals(q);
    QStringList differences = bench::compareTotals(statementRows, sameShapeRows, "statement", "native");
    differences << bench::compareTotals(statementRows, rewrittenRows, "statement", "rewritten");

    std::printf("  %d result rows, %d pages; %d runs in turns, medians, wall / CPU:\n", rowCount, pageCount, options.runs);
    const char* phaseNames[] = {"setup (connection, window, bands, filters)", "query (the window's run of the statement)",
                                "page generation", "PDF writing"};
    for (int p = 0; p < 4; ++p)
        std::printf("    %-44s %9.1f / %9.1f ms\n", phaseNames[p], bench::median(phases.wall[p]), bench::median(phases.cpu[p]));
    const auto line = [](const char* what, const bench::Timing& t) {
        std::printf("    %-44s %9.1f / %9.1f ms\n", what, t.wallMs, t.cpuMs);
    };
    line("whole run", whole);
    line("statement alone (db::Query)", statement);
    line("native SQLite equivalent, same shape", native);
    line("native SQLite, rewritten for SQLite", rewritten);
    const auto ratio = [](const char* what, const bench::Timing& a, const bench::Timing& b, const char* note) {
        std::printf("    %-24s %5.2f / %5.2f   %s\n", what, a.wallMs / b.wallMs, a.cpuMs / b.cpuMs, note);
    };
    ratio("whole run / statement", whole, statement, "(target at 1,000,000: 1.20 or less)");
    ratio("statement / native", statement, native, "(target at 1,000,000: 1.15 or less)");
    ratio("statement / rewritten", statement, rewritten, "(the cost of the statement's own shape)");
    std::printf("    peak memory of the process  %ld kB\n", bench::peakRssKb());
    if (differences.isEmpty()) {
        std::printf("    consistency: both native forms give the statement's %zu rows, every number equal\n",
                    statementRows.size());
    } else {
        std::printf("    consistency: %lld differences, the first:\n", qlonglong(differences.size()));
        for (qsizetype i = 0; i < std::min<qsizetype>(5, differences.size()); ++i)
            std::printf("      %s\n", qPrintable(differences[i]));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), "bench-stock-age-report", true);
    try {
        if (!options.child.isEmpty()) return runSize(options);
        QDir().mkpath(options.dir);
        for (qint64 boxes : options.sizes) {
            const QString folder = bench::sizeFolder(options.dir, boxes);
            bench::cachedDatabase(folder, boxes);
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
