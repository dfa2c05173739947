// Test support for the report engine tests.
#include "Support.h"

#include <QProcess>

using namespace report;

namespace testsupport {

void expectGolden(const QString& name, const QString& actual) {
    expectGoldenFile(QStringLiteral(VELSO_TEST_DATA_DIR "/golden"), name, actual);
}

QDateTime fixedNow() { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); }

namespace {
const QStringList kFields{"CODIGO_LINHA", "DESCRICAO_LINHA", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "CAIXAS", "PESO", "FABRICACAO"};

TablePipeline::Row row(double line, const QString& lineName, double code, const QString& name, double boxes, double weight, QDate made) {
    return {line, lineName, code, name, boxes, weight, made};
}
}

std::unique_ptr<TablePipeline> twoGroupRows() {
    auto rows = std::make_unique<TablePipeline>(kFields);
    rows->addRow(row(10, "Bovinos", 101, "Picanha", 1200, 24500.25, QDate(2024, 1, 15)));
    rows->addRow(row(10, "Bovinos", 102, "Alcatra", 0, 0, QDate(2024, 2, 1)));
    rows->addRow(row(10, "Bovinos", 103, "Fraldinha", 35, -12.5, QDate(2023, 12, 31)));
    rows->addRow(row(20, "Suínos", 201, "Pernil", 7, 140.04, QDate(2024, 2, 29)));
    return rows;
}

std::unique_ptr<TablePipeline> emptyRows() { return std::make_unique<TablePipeline>(kFields); }

std::unique_ptr<TablePipeline> manyRows(int n) {
    auto rows = std::make_unique<TablePipeline>(kFields);
    for (int i = 0; i < n; ++i) {
        const int line = 10 * (1 + i / 10);
        rows->addRow(row(line, QStringLiteral("Linha %1").arg(line), 1000 + i, QStringLiteral("Produto %1").arg(i + 1), i + 1, (i + 1) * 10.5,
                         QDate(2024, 1, 1).addDays(i)));
    }
    return rows;
}

void buildListing(Report& r, DataPipeline* rows) {
    r.setDocumentName(QStringLiteral("Listagem"));
    r.setPipeline(rows);
    r.setClock(fixedNow);
    r.pageSetup().marginsMm = QMarginsF(6.35, 6.35, 6.35, 6.35);

    Band& header = r.pageHeader();
    header.setHeight(20);
    auto& title = header.add<Label>("lblTitulo", QRectF(97.3, 2, 100, 7), QStringLiteral("Estoque por Linha"));
    title.setFont({QStringLiteral("Arial"), 14, true});
    title.setAlignment(Qt::AlignRight);
    header.add<Line>("linTopo", QRectF(0, 10, 197.3, 0));
    header.add<Label>("lblProduto", QRectF(0, 12, 20, 4), QStringLiteral("Produto")).setFont({QStringLiteral("Arial"), 8});
    auto& cx = header.add<Label>("lblCaixas", QRectF(120, 12, 25, 4), QStringLiteral("Caixas"));
    cx.setFont({QStringLiteral("Arial"), 8});
    cx.setAlignment(Qt::AlignRight);
    auto& kg = header.add<Label>("lblPeso", QRectF(150, 12, 30, 4), QStringLiteral("Peso"));
    kg.setFont({QStringLiteral("Arial"), 8});
    kg.setAlignment(Qt::AlignRight);
    header.add<Line>("linTitulos", QRectF(0, 17, 197.3, 0));

    Group& g = r.addGroup(QStringLiteral("grpLinha"), QStringLiteral("CODIGO_LINHA"));
    g.setOutline(true, QStringLiteral("DESCRICAO_LINHA"));
    g.header().setHeight(6);
    g.header().add<Label>("lblLinha", QRectF(0, 1, 25, 4), QStringLiteral("Linha Produto:")).setFont({QStringLiteral("Arial"), 9});
    g.header().add<DataField>("fldLinha", QRectF(27, 1, 80, 4), QStringLiteral("DESCRICAO_LINHA")).setFont({QStringLiteral("Arial"), 9, true});

    Band& detail = r.detail();
    detail.setHeight(4);
    auto& code = detail.add<DataField>("fldCodigo", QRectF(0, 0.3, 15, 3.5), QStringLiteral("CODIGO_PRODUTO"));
    code.setFont({QStringLiteral("Arial"), 7});
    code.setAlignment(Qt::AlignRight);
    detail.add<DataField>("fldDescricao", QRectF(17, 0.3, 60, 3.5), QStringLiteral("DESCRICAO_PRODUTO")).setFont({QStringLiteral("Arial"), 7});
    detail.add<DataField>("fldFabricacao", QRectF(80, 0.3, 20, 3.5), QStringLiteral("FABRICACAO")).setFont({QStringLiteral("Arial"), 7});
    auto addNumber = [](Band& band, auto& element, const char* format) {
        (void)band;
        element.setFont({QStringLiteral("Arial"), 7, band.kind() != BandKind::Detail});
        element.setAlignment(Qt::AlignRight);
        element.setDisplayFormat(QString::fromLatin1(format));
        element.setBlankWhenZero(true);
    };
    addNumber(detail, detail.add<DataField>("fldCaixas", QRectF(120, 0.3, 25, 3.5), QStringLiteral("CAIXAS")), "#,0;-#,0");
    addNumber(detail, detail.add<DataField>("fldPeso", QRectF(150, 0.3, 30, 3.5), QStringLiteral("PESO")), "#,0.0;-#,0.0");

    Band& footer = g.footer();
    footer.setHeight(6);
    footer.add<Line>("linGrupo", QRectF(0, 0, 197.3, 0));
    addNumber(footer, footer.add<SumField>("sumCaixasLinha", QRectF(120, 0.8, 25, 3.5), QStringLiteral("CAIXAS"), &g), "#,0;-#,0");
    addNumber(footer, footer.add<SumField>("sumPesoLinha", QRectF(150, 0.8, 30, 3.5), QStringLiteral("PESO"), &g), "#,0.0;-#,0.0");

    Band& summary = r.summary();
    summary.setHeight(6);
    summary.add<Line>("linTotal", QRectF(0, 0, 197.3, 0));
    summary.add<Label>("lblTotal", QRectF(0, 1, 20, 4), QStringLiteral("Total")).setFont({QStringLiteral("Arial"), 7, true});
    addNumber(summary, summary.add<SumField>("sumCaixas", QRectF(120, 1, 25, 3.5), QStringLiteral("CAIXAS")), "#,0;-#,0");
    addNumber(summary, summary.add<SumField>("sumPeso", QRectF(150, 1, 30, 3.5), QStringLiteral("PESO")), "#,0.0;-#,0.0");

    Band& pf = r.pageFooter();
    pf.setHeight(6);
    pf.add<Line>("linRodape", QRectF(0, 0, 197.3, 0));
    auto& date = pf.add<SystemVariable>("varEmissao", QRectF(0, 1, 40, 4), SystemVariable::Kind::PrintDate);
    date.setFont({QStringLiteral("Arial"), 9});
    auto& pages = pf.add<SystemVariable>("varPagina", QRectF(147.3, 1, 50, 4), SystemVariable::Kind::PageOfPages);
    pages.setFont({QStringLiteral("Arial"), 9});
    pages.setAlignment(Qt::AlignRight);
}

QString runTool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfoLine(const QString& pdf, const QString& key) {
    for (const QString& line : runTool(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char(':'))) return line.mid(key.size() + 1).trimmed();
    return {};
}

} // namespace testsupport
