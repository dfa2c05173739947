// bench-drill --dir CACHE [--sizes 1000000] [--runs 5]
//
// Opening the list of the boxes behind one cell of the stock age report (a pull sheet) at
// each size of demo stock (databases built once and cached in CACHE, the cache of the
// other stock age benchmarks; 1,000,000 boxes unless --sizes says otherwise). The cell is
// the product's or line's band cell whose box count is nearest to one box in a hundred
// of the stock (10,000 at 1,000,000). Measured in turns (bench::interleaved), medians
// over the runs, wall-clock and CPU time side by side:
//   window      creating the list window and opening its list (what a click costs);
//   statement   the list's statement alone through db::Query.
// Checks that the list counts and weighs what the report's cell shows.
#include "BenchSupport.h"

#include "reports/Q_EtiquetasFaixa.h"
#include "reports/Q_Relatorio.h"
#include "reports/U_EtiquetasFaixa.h"
#include "erp/ErpExtension.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"
#include "ui/Form.h"

#include <QApplication>
#include <QDir>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Cell {
    reports::CelulaIdadeEstoque celula;
    double caixas = 0, peso = 0;
};

// The band cell (of a product, or a line's subtotal) whose count is nearest to `target`.
Cell nearestCell(db::Query& report, double target) {
    Cell best;
    std::map<std::pair<double, int>, Cell> lines;
    const auto consider = [&](const Cell& c) {
        if (std::fabs(c.caixas - target) < std::fabs(best.caixas - target)) best = c;
    };
    for (report.first(); !report.eof(); report.next()) {
        const double linha = report.fieldByName(QStringLiteral("SEQUENCIAL_LINHA")).asFloat();
        for (int n = 1; n <= 6; ++n) {
            const QString sufixo = QLatin1String(reports::SufixosFaixas[n - 1]);
            Cell c;
            c.celula = {reports::CelulaIdadeEstoque::Tipo::Faixa, n, linha,
                        report.fieldByName(QStringLiteral("CODIGO_PRODUTO")).asFloat(),
                        report.fieldByName(QStringLiteral("SEQUENCIAL_PRODUTO")).asFloat()};
            c.caixas = report.fieldByName(QStringLiteral("CAIXAS_") + sufixo).asFloat();
            c.peso = report.fieldByName(QStringLiteral("PESO_") + sufixo).asFloat();
            consider(c);
            Cell& sub = lines[{linha, n}];
            sub.celula = {reports::CelulaIdadeEstoque::Tipo::Faixa, n, linha, 0, 0};
            sub.caixas += c.caixas;
            sub.peso += c.peso;
        }
    }
    for (const auto& [key, c] : lines) consider(c);
    return best;
}

int runSize(const bench::Options& options, qint64 boxes) {
    const QString folder = bench::sizeFolder(options.dir, boxes);
    const QDate built = bench::cachedDatabase(folder, boxes);
    bench::setServerDay(built);
    db::Database database(QStringLiteral("Data_Base"), QStringLiteral("SQLITE"));
    database.params().setValue(QStringLiteral("SERVER NAME"), folder);
    database.open();

    reports::FiltrosIdadeEstoque filtros;
    filtros.listarVencidas = true;   // the window's default
    db::Query report(QStringLiteral("Data_Base"));
    report.sql().setLines(reports::StatementRelatorioIdadeEstoque());
    reports::BindRelatorioIdadeEstoque(report, filtros);
    report.open();
    const Cell cell = nearestCell(report, double(boxes) / 100.0);
    report.close();

    int listed = 0;
    double weight = 0;
    const auto window = [&] {
        std::unique_ptr<TF_EtiquetasFaixa> lista(ui::createForm<TF_EtiquetasFaixa>());
        lista->Abrir(filtros, cell.celula, QStringLiteral("bench"));
        listed = lista->Quantidade();
        weight = lista->PesoTotal();
    };
    db::Query statement(QStringLiteral("Data_Base"));
    statement.sql().setLines(reports::StatementEtiquetasFaixa());
    reports::BindEtiquetasFaixa(statement, filtros, cell.celula);
    const std::vector<bench::Timing> t =
        bench::interleaved(options.runs, {window, [&] { statement.close(); statement.open(); }});

    std::printf("\n%lld boxes in stock; the cell: band %d of line %g%s, %g boxes, %.3f kg\n", boxes, cell.celula.faixa,
                cell.celula.linha,
                cell.celula.produto != 0 ? qPrintable(QStringLiteral(", product %1").arg(cell.celula.produto)) : " (subtotal)",
                cell.caixas, cell.peso);
    std::printf("  %d runs in turns, medians, wall / CPU:\n", options.runs);
    std::printf("    %-44s %9.1f / %9.1f ms\n", "window (create and open the list)", t[0].wallMs, t[0].cpuMs);
    std::printf("    %-44s %9.1f / %9.1f ms\n", "statement alone (db::Query)", t[1].wallMs, t[1].cpuMs);
    std::printf("    peak memory of the process  %ld kB\n", bench::peakRssKb());
    const bool same = listed == cell.caixas && std::fabs(weight - cell.peso) < 1e-6;
    std::printf("    consistency: the list has %d boxes, %.3f kg: %s\n", listed, weight,
                same ? "the cell's figures" : "NOT the cell's figures");
    return same ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options = bench::parseOptions(app.arguments(), "bench-drill");
    if (!app.arguments().contains(QStringLiteral("--sizes"))) options.sizes = {1000000};
    try {
        erp::install();
        QDir().mkpath(options.dir);
        for (qint64 boxes : options.sizes)
            if (runSize(options, boxes) != 0) return 1;
        return 0;
    } catch (const db::Error& e) {
        std::fprintf(stderr, "bench-drill: %s\n", qPrintable(e.message()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench-drill: %s\n", e.what());
    }
    return 1;
}
