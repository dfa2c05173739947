// bench-stock-age-report --dir CACHE [--sizes 100000,1000000] [--runs 5]
//
// The stock age report end to end through velso-report's code path (the window's filters
// and run, the layout, the PDF device), at each size of demo stock (databases built once
// and cached in CACHE, the same cache as bench-stock-age). Each size runs in a child
// process of its own so that its peak memory is its own. Medians over the runs of:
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
#include "report/Devices.h"
#include "report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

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
    std::vector<double> setup, query, pages, pdf, whole;
    int rowCount = 0, pageCount = 0;
    for (int run = 0; run <= options.runs; ++run) {   // run 0 warms up
        QElapsedTimer timer;
        timer.start();
        velsoreport::ReportRun report(o);
        report.setFilters(messages);
        const double tSetup = timer.nsecsElapsed() / 1e6;
        report.openQuery();
        const double tQuery = timer.nsecsElapsed() / 1e6;
        const report::Document doc = report.report().generate();
        const double tPages = timer.nsecsElapsed() / 1e6 - tQuery;
        report::PdfDevice::write(doc, o.pdf);
        const double tWhole = timer.nsecsElapsed() / 1e6;
        rowCount = report.query().recordCount();
        pageCount = doc.pageCount();
        if (run == 0) continue;
        setup.push_back(tSetup);
        query.push_back(tQuery - tSetup);
        pages.push_back(tPages);
        pdf.push_back(tWhole - tQuery - tPages);
        whole.push_back(tWhole);
    }

    // The statement alone, with the bands the window used (the stored defaults), and the
    // native equivalent on a plain SQLite connection with the driver's storage settings.
    db::Database database(QStringLiteral("bench"), QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();
    reports::FiltrosIdadeEstoque filtros;
    filtros.listarVencidas = o.vencidas;   // the window's run above lists expired labels by default
    db::Query q(QStringLiteral("bench"));
    q.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(q, filtros);
    const bench::Timing statement = bench::median(options.runs, [&] { q.close(); q.open(); });

    erp::native::Connection nativeDb(folder);
    db::sqlite::tuneConnection(nativeDb.handle());
    for (const QString& schema : erp::schemaNames()) db::sqlite::tuneSchema(nativeDb.handle(), schema);
    const auto runNative = [&](bench::NativeForm form, std::vector<bench::ProductTotals>& rows) {
        return bench::median(options.runs, [&] { rows = bench::runNativeStockAge(nativeDb.handle(), form, filtros, today); });
    };
    std::vector<bench::ProductTotals> sameShapeRows, rewrittenRows;
    const bench::Timing native = runNative(bench::NativeForm::SameShape, sameShapeRows);
    const bench::Timing rewritten = runNative(bench::NativeForm::Rewritten, rewrittenRows);
    const std::vector<bench::ProductTotals> statementRows = bench::readTotals(q);
    QStringList differences = bench::compareTotals(statementRows, sameShapeRows, "statement", "native");
    differences << bench::compareTotals(statementRows, rewrittenRows, "statement", "rewritten");

    const double mWhole = bench::median(whole), mStatement = statement.wallMs, mNative = native.wallMs;
    std::printf("  %d result rows, %d pages; medians of %d runs, wall clock (CPU where given):\n", rowCount, pageCount,
                options.runs);
    std::printf("    setup (connection, window, bands, filters)   %9.1f ms\n", bench::median(setup));
    std::printf("    query (the window's run of the statement)    %9.1f ms\n", bench::median(query));
    std::printf("    page generation                              %9.1f ms\n", bench::median(pages));
    std::printf("    PDF writing                                  %9.1f ms\n", bench::median(pdf));
    std::printf("    whole run                                    %9.1f ms\n", mWhole);
    std::printf("    statement alone (db::Query)                  %9.1f ms  (CPU %9.1f ms)\n", mStatement, statement.cpuMs);
    std::printf("    native SQLite equivalent, same shape         %9.1f ms  (CPU %9.1f ms)\n", mNative, native.cpuMs);
    std::printf("    native SQLite, rewritten for SQLite          %9.1f ms  (CPU %9.1f ms)\n", rewritten.wallMs, rewritten.cpuMs);
    std::printf("    whole run / statement  %5.2f   (target at 1,000,000: 1.20 or less)\n", mWhole / mStatement);
    std::printf("    statement / native     %5.2f   (target at 1,000,000: 1.15 or less)\n", mStatement / mNative);
    std::printf("    statement / native CPU %5.2f\n", statement.cpuMs / native.cpuMs);
    std::printf("    statement / rewritten  %5.2f   (the cost of the statement's own shape)\n", mStatement / rewritten.wallMs);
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
