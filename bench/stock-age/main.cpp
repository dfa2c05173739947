// bench-stock-age --dir CACHE [--sizes 100000,1000000] [--runs 5]
//
// For each size: builds (once, cached in CACHE) a demo database with that many boxes in
// stock, then measures in the same run, in turns, as medians over the runs (wall-clock
// and CPU time side by side):
//   statement  the stock age statement, default filters and bands, through db::Query;
//   scan       a bare select of the view columns the statement reads, through db::Query;
//   bare loop  the same select stepped with sqlite3_step on the connection's handle, every
//              column read (numbers as doubles, texts as UTF-8): what the layer adds to it
//              is the cost of materialising the rows;
//   pass       a hand-written C++ pass computing the same result from the scanned rows.
// Prints the ratios, checks the pass against the statement, and shows the query plan.
#include "BenchSupport.h"
#include "StockAgePass.h"

#include "reports/Q_Relatorio.h"
#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"

#include "db/Database.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/sqlite/Translator.h"
#include "db/sqlite/SqliteDriver.h"
#include "db/sqlite/SqliteExtension.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sqlite3.h>

namespace {

const QString kDatabase = QStringLiteral("bench");

bench::MasterData readMasterData() {
    bench::MasterData master;
    db::Query warehouses(kDatabase);
    warehouses.sql().setText(QStringLiteral("SELECT CODIGO_ALMOXARIFADO, CODIGO_EMPRESA FROM VELSO_MAT.ALMOXARIFADO"));
    for (warehouses.open(); !warehouses.eof(); warehouses.next())
        master.companyOfWarehouse.insert(int(warehouses.field(0).asFloat()), int(warehouses.field(1).asFloat()));
    db::Query lines(kDatabase);
    lines.sql().setText(QStringLiteral("SELECT SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO FROM VELSO_VEN.LINHA"));
    for (lines.open(); !lines.eof(); lines.next())
        master.lines.insert(int(lines.field(0).asFloat()), {lines.field(1).asFloat(), lines.field(2).asString()});
    return master;
}

void printPlan(db::Database& database, const QString& oracleText) {
    const db::sqlite::Translation t = db::sqlite::translateStatement(oracleText);
    sqlite3* handle = db::sqlite::nativeHandle(database.connection());
    sqlite3_stmt* plan = nullptr;
    if (handle && sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + t.sql).toUtf8().constData(), -1, &plan, nullptr) == SQLITE_OK) {
        std::printf("  query plan of the statement (SQLite):\n");
        while (sqlite3_step(plan) == SQLITE_ROW)
            std::printf("    %s\n", reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
    } else {
        std::printf("  query plan: %s\n", handle ? sqlite3_errmsg(handle) : "no native handle");
    }
    sqlite3_finalize(plan);
}

// Steps the translated statement to its end, reading every column of every row as a
// client of SQLite would; returns the number of rows.
long bareStepLoop(sqlite3* handle, const QString& oracleText) {
    const QByteArray sql = db::sqlite::translateStatement(oracleText).sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(handle, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw db::Error(QString::fromUtf8(sqlite3_errmsg(handle)));
    long rows = 0;
    double sink = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER: case SQLITE_FLOAT: sink += sqlite3_column_double(stmt, c); break;
            case SQLITE_NULL: break;
            default: sink += double(sqlite3_column_bytes(stmt, c)) + double(*sqlite3_column_text(stmt, c));
            }
        }
    }
    sqlite3_finalize(stmt);
    return sink == -1 ? 0 : rows;
}

void benchSize(const bench::Options& options, qint64 boxes, bool showPlan) {
    const QString folder = bench::sizeFolder(options.dir, boxes);
    const QDate built = bench::cachedDatabase(folder, boxes);
    bench::setServerDay(built);
    const double today = bench::serverDayCount(built);

    db::Database database(kDatabase, QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();
    const bench::MasterData master = readMasterData();
    const reports::FiltrosIdadeEstoque filtros;       // company 0, all kinds, 5 days, expired not listed

    db::Query statement(kDatabase);
    statement.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(statement, filtros);
    db::Query scan(kDatabase);
    scan.sql().setText(bench::scanStatement());
    sqlite3* handle = db::sqlite::nativeHandle(database.connection());
    const std::vector<bench::Timing> measured = bench::interleaved(
        options.runs, {[&] { statement.close(); statement.open(); }, [&] { scan.close(); scan.open(); },
                       [&] { bareStepLoop(handle, bench::scanStatement()); }});
    const bench::Timing statementT = measured[0], scanT = measured[1], bareT = measured[2];

    std::vector<std::vector<QVariant>> rows(size_t(scan.recordCount()));
    for (int r = 0; r < scan.recordCount(); ++r)
        for (int c = 0; c < scan.fieldCount(); ++c) rows[size_t(r)].push_back(scan.valueAt(r, c));
    scan.close();
    std::vector<bench::ProductTotals> byHand;
    const bench::Timing passT = bench::median(options.runs, [&] { byHand = bench::computeStockAge(rows, master, filtros, today); });

    std::printf("\n%lld boxes in stock (%zu rows in the view), %d runs in turns, medians (wall / CPU):\n", boxes,
                rows.size(), options.runs);
    std::printf("  statement through db::Query        %9.1f / %9.1f ms  (%d result rows)\n", statementT.wallMs,
                statementT.cpuMs, statement.recordCount());
    std::printf("  bare scan through db::Query        %9.1f / %9.1f ms\n", scanT.wallMs, scanT.cpuMs);
    std::printf("  bare sqlite3_step loop of the scan %9.1f / %9.1f ms\n", bareT.wallMs, bareT.cpuMs);
    std::printf("  hand-written C++ pass (in memory)  %9.1f / %9.1f ms\n", passT.wallMs, passT.cpuMs);
    std::printf("  statement / scan  %6.2f / %6.2f   (target at 1,000,000: 2.00 or less)\n",
                statementT.wallMs / scanT.wallMs, statementT.cpuMs / scanT.cpuMs);
    std::printf("  scan / bare loop  %6.2f / %6.2f   (target: 3.00 or less)\n", scanT.wallMs / bareT.wallMs,
                scanT.cpuMs / bareT.cpuMs);
    std::printf("  statement / pass  %6.2f / %6.2f\n", statementT.wallMs / passT.wallMs, statementT.cpuMs / passT.cpuMs);
    std::printf("  scan / pass       %6.2f / %6.2f\n", scanT.wallMs / passT.wallMs, scanT.cpuMs / passT.cpuMs);
    const QStringList differences = bench::compareTotals(bench::readTotals(statement), byHand, "statement", "pass");
    if (differences.isEmpty()) {
        std::printf("  consistency: the pass gives the statement's %zu rows, every column equal\n", byHand.size());
    } else {
        std::printf("  consistency: %lld differences, the first:\n", qlonglong(differences.size()));
        for (qsizetype i = 0; i < std::min<qsizetype>(5, differences.size()); ++i)
            std::printf("    %s\n", qPrintable(differences[i]));
    }
    if (showPlan) printPlan(database, reports::StatementRelatorioIdadeEstoque().join(QLatin1Char('\n')));
    statement.close();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const bench::Options options = bench::parseOptions(app.arguments(), "bench-stock-age");
    try {
        QDir().mkpath(options.dir);
        erp::install();
        bool first = true;
        for (qint64 size : options.sizes) {
            benchSize(options, size, first);
            first = false;
        }
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench-stock-age: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
