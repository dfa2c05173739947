// bench-stock-age --dir CACHE [--sizes 100000,1000000] [--runs 5]
//
// For each size: builds (once, cached in CACHE) a demo database with that many boxes in
// stock, then measures in the same run, as medians over the runs:
//   statement  the stock age statement, default filters and bands, through db::Query;
//   scan       a bare select of the view columns the statement reads, through db::Query;
//   pass       a hand-written C++ pass computing the same result from the scanned rows.
// Prints the ratios, checks the pass against the statement, and shows the query plan.
#include "StockAgePass.h"

#include "reports/Q_Relatorio.h"
#include "erp/DemoData.h"
#include "erp/ErpDatabase.h"
#include "erp/ErpExtension.h"

#include "db/Database.h"
#include "db/DateTime.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/oracle/Translator.h"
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
const char* const kBuiltMarker = "built-on";
const char* const kSuffixes[6] = {"01A15", "16A25", "26A35", "36A45", "46A65", "66A"};

struct Options {
    QString dir;
    QList<qint64> sizes = {100000, 1000000};
    int runs = 5;
};

[[noreturn]] void usage(const QString& message) {
    std::fprintf(stderr, "bench-stock-age: %s\nusage: bench-stock-age --dir CACHE [--sizes 100000,1000000] [--runs 5]\n",
                 qPrintable(message));
    std::exit(1);
}

Options parse(const QStringList& args) {
    Options o;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::printf("usage: bench-stock-age --dir CACHE [--sizes 100000,1000000] [--runs 5]\n");
            std::exit(0);
        }
        if (i + 1 >= args.size()) usage(QStringLiteral("%1 needs a value").arg(a));
        const QString v = args[++i];
        if (a == QLatin1String("--dir")) {
            o.dir = v;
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
    if (o.dir.isEmpty()) usage(QStringLiteral("--dir is required"));
    return o;
}

// The cached database of one size, built when missing; returns the day it was built for.
QDate cachedDatabase(const QString& folder, qint64 boxes) {
    QFile marker(QDir(folder).filePath(QLatin1String(kBuiltMarker)));
    if (marker.open(QIODevice::ReadOnly)) {
        const QDate built = QDate::fromString(QString::fromLatin1(marker.readAll()).trimmed(), Qt::ISODate);
        if (built.isValid() && erp::isDatabaseFolder(folder)) return built;
        marker.close();
    }
    // An unfinished build of ours: remove its files only.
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

// Medians of wall-clock and process CPU time: on a shared machine the CPU time shows
// the work itself, the wall time what a user waits.
struct Timing {
    double wallMs = 0, cpuMs = 0;
};

Timing median(int runs, const std::function<void()>& work) {
    work();                                      // warm-up: caches, statement translation
    std::vector<double> wall, cpu;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const std::clock_t start = std::clock();
        timer.start();
        work();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(double(std::clock() - start) * 1000.0 / CLOCKS_PER_SEC);
    }
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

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

std::vector<bench::ProductTotals> statementRows(db::Query& q) {
    std::vector<bench::ProductTotals> rows;
    const auto num = [&](const QString& name) { return q.fieldByName(name).asFloat(); };
    for (q.first(); !q.eof(); q.next()) {
        bench::ProductTotals t;
        t.sequencialLinha = num(QStringLiteral("SEQUENCIAL_LINHA"));
        t.codigoLinha = num(QStringLiteral("CODIGO_LINHA"));
        t.sequencialProduto = num(QStringLiteral("SEQUENCIAL_PRODUTO"));
        t.codigoProduto = num(QStringLiteral("CODIGO_PRODUTO"));
        for (int n = 0; n < 6; ++n) {
            t.caixas[n] = num(QStringLiteral("CAIXAS_") + QLatin1String(kSuffixes[n]));
            t.peso[n] = num(QStringLiteral("PESO_") + QLatin1String(kSuffixes[n]));
        }
        t.totalCaixas = num(QStringLiteral("TOTAL_CAIXAS"));
        t.totalPeso = num(QStringLiteral("TOTAL_PESO"));
        t.caixasVencidas = num(QStringLiteral("CAIXAS_VENCIDAS"));
        t.pesoVencidas = num(QStringLiteral("PESO_VENCIDAS"));
        t.caixasAVencer = num(QStringLiteral("CAIXAS_A_VENCER"));
        t.pesoAVencer = num(QStringLiteral("PESO_A_VENCER"));
        t.pesoDiasProducao = num(QStringLiteral("PESO_DIAS_PRODUCAO"));
        t.mediaDias = num(QStringLiteral("MEDIA_DIAS"));
        t.mediaDiasGeral = num(QStringLiteral("MEDIA_DIAS_GERAL"));
        t.mediaDiasLinha = num(QStringLiteral("MEDIA_DIAS_LINHA"));
        rows.push_back(t);
    }
    return rows;
}

// Differences between the statement's rows and the pass's, one text per column that differs.
QStringList compare(const std::vector<bench::ProductTotals>& a, const std::vector<bench::ProductTotals>& b) {
    if (a.size() != b.size()) return {QStringLiteral("row count %1 vs %2").arg(a.size()).arg(b.size())};
    QStringList differences;
    const auto check = [&](const char* name, double x, double y, size_t row) {
        if (std::fabs(x - y) > 1e-6 * std::max(1.0, std::fabs(y)))
            differences << QStringLiteral("%1 of row %2: statement %3, pass %4").arg(QLatin1String(name)).arg(row)
                               .arg(x, 0, 'g', 15).arg(y, 0, 'g', 15);
    };
    for (size_t i = 0; i < a.size(); ++i) {
        check("CODIGO_LINHA", a[i].codigoLinha, b[i].codigoLinha, i);
        check("CODIGO_PRODUTO", a[i].codigoProduto, b[i].codigoProduto, i);
        for (int n = 0; n < 6; ++n) {
            check("CAIXAS band", a[i].caixas[n], b[i].caixas[n], i);
            check("PESO band", a[i].peso[n], b[i].peso[n], i);
        }
        check("TOTAL_CAIXAS", a[i].totalCaixas, b[i].totalCaixas, i);
        check("TOTAL_PESO", a[i].totalPeso, b[i].totalPeso, i);
        check("CAIXAS_VENCIDAS", a[i].caixasVencidas, b[i].caixasVencidas, i);
        check("PESO_VENCIDAS", a[i].pesoVencidas, b[i].pesoVencidas, i);
        check("CAIXAS_A_VENCER", a[i].caixasAVencer, b[i].caixasAVencer, i);
        check("PESO_A_VENCER", a[i].pesoAVencer, b[i].pesoAVencer, i);
        check("PESO_DIAS_PRODUCAO", a[i].pesoDiasProducao, b[i].pesoDiasProducao, i);
        check("MEDIA_DIAS", a[i].mediaDias, b[i].mediaDias, i);
        check("MEDIA_DIAS_GERAL", a[i].mediaDiasGeral, b[i].mediaDiasGeral, i);
        check("MEDIA_DIAS_LINHA", a[i].mediaDiasLinha, b[i].mediaDiasLinha, i);
    }
    return differences;
}

void printPlan(db::Database& database, const QString& oracleText) {
    const db::oracle::Translation t = db::oracle::translateStatement(oracleText);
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

void benchSize(const Options& options, qint64 boxes, bool showPlan) {
    const QString folder = QDir(options.dir).filePath(QStringLiteral("stock-%1").arg(boxes));
    const QDate built = cachedDatabase(folder, boxes);
    // The server clock reads the day the data was made for, at the current time of day.
    const double now = db::DateTime::now().days;
    const double today = double(db::epochDate().daysTo(built));
    db::sqlite::setClockOffsetDays(today + (now - std::floor(now)) - now);

    db::Database database(kDatabase, QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();
    const bench::MasterData master = readMasterData();
    const reports::FiltrosIdadeEstoque filtros;       // company 0, all kinds, 5 days, expired not listed

    db::Query statement(kDatabase);
    statement.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(statement, filtros);
    const Timing statementT = median(options.runs, [&] { statement.close(); statement.open(); });

    db::Query scan(kDatabase);
    scan.sql().setText(bench::scanStatement());
    const Timing scanT = median(options.runs, [&] { scan.close(); scan.open(); });

    std::vector<std::vector<QVariant>> rows(size_t(scan.recordCount()));
    for (int r = 0; r < scan.recordCount(); ++r)
        for (int c = 0; c < scan.fieldCount(); ++c) rows[size_t(r)].push_back(scan.valueAt(r, c));
    scan.close();
    std::vector<bench::ProductTotals> byHand;
    const Timing passT = median(options.runs, [&] { byHand = bench::computeStockAge(rows, master, filtros, today); });

    std::printf("\n%lld boxes in stock (%zu rows in the view), %d runs, medians (wall / CPU):\n", boxes, rows.size(),
                options.runs);
    std::printf("  statement through db::Query        %9.1f / %9.1f ms  (%d result rows)\n", statementT.wallMs,
                statementT.cpuMs, statement.recordCount());
    std::printf("  bare scan through db::Query        %9.1f / %9.1f ms\n", scanT.wallMs, scanT.cpuMs);
    std::printf("  hand-written C++ pass (in memory)  %9.1f / %9.1f ms\n", passT.wallMs, passT.cpuMs);
    std::printf("  statement / scan  %6.2f / %6.2f   (target at 1,000,000: 2.00 or less)\n",
                statementT.wallMs / scanT.wallMs, statementT.cpuMs / scanT.cpuMs);
    std::printf("  statement / pass  %6.2f / %6.2f\n", statementT.wallMs / passT.wallMs, statementT.cpuMs / passT.cpuMs);
    std::printf("  scan / pass       %6.2f / %6.2f\n", scanT.wallMs / passT.wallMs, scanT.cpuMs / passT.cpuMs);
    const QStringList differences = compare(statementRows(statement), byHand);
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
    const Options options = parse(app.arguments());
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
