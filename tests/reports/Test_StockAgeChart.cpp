// The chart page after the stock age table: its page on the hand-made plant (golden page
// dump), the table pages it leaves as they were, the window's "Gráfico" box that asks for
// it, and velso-report's chart page and chart sheet with --grafico / --sem-grafico.
#include "../forms/XlsxContent.h"
#include "LayoutSupport.h"
#include "StockAgeWindowFixture.h"
#include "VelsoReportCommandFixture.h"

#include "reports/StockAgeChart.h"
#include "reports/StockAgeLayout.h"

#include "report/Report.h"

#include <QProcess>
#include <QRegularExpression>

using namespace reports;
using namespace reports::testing;

namespace {

class StockAgeChartPage : public StockAgeFixture {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    BrazilianLocale m_locale;

    report::Document generate(StockAgeLayout& layout) {
        layout.ppRelatorio().setClock(fixedPrintTime);
        layout.setFonteCabecalho([] { return defaultHeader(); });
        return layout.ppRelatorio().generate();
    }
};

// The plant of the layout test with expired labels listed. Line 10: 10 kg in band 1,
// 20 kg in band 2 (about to expire), 5 kg made today and expired (in no band); line 20:
// 10 kg in band 3 and 4 kg made today and expired.
TEST_F(StockAgeChartPage, PlantChartPageFollowsTheUnchangedTable) {
    addBoxes({{6, 1, 10, 10, 30.0}, {5, 1, 20, 20, 3.0}, {8, 1, 5, 0, -1.0}, {9, 1, 10, 30}, {7, 1, 4, 0, -1.0}});
    FiltrosIdadeEstoque filtros;
    filtros.listarVencidas = true;
    StockAgeLayout layout(run(filtros));
    const report::Document semGrafico = generate(layout);
    layout.setGrafico(true);
    const report::Document doc = generate(layout);

    ASSERT_EQ(semGrafico.pageCount(), 1);
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(report::dumpPage(doc.pages[0]).toStdString(), report::dumpPage(semGrafico.pages[0]).toStdString());

    // The database clock runs on from 12:00 while the test runs: pinned in the dump.
    const QString stockTime = texts(doc, "ppDBTextP_DATA_ESTOQUE").value(1);
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^15/03/2024 1[12]:[0-5][0-9]:[0-5][0-9]$")).match(stockTime).hasMatch())
        << stockTime.toStdString();
    const QString base = texts(doc, "ppLblBaseIdade").value(0);
    EXPECT_EQ(base, QString::fromUtf8("Idade = dias desde a fabricação, em ") + stockTime.left(16));
    expectGolden(QStringLiteral("stock_age_chart_plant"),
                 report::dumpPage(doc.pages[1])
                     .replace(stockTime, QStringLiteral("15/03/2024 12:00:00"))
                     .replace(base, QString::fromUtf8("Idade = dias desde a fabricação, em 15/03/2024 12:00")));

    // The header's upper part and the footer; no column headings.
    for (const char* name : {"ppLblTitulo", "ppDBTextP_EMPRESA", "ppLineFiltros", "ppLineRodape"})
        EXPECT_NE(item(doc, name, 2), nullptr) << name;
    for (const char* name : {"ppShapeDias01", "pplblDiasColuna01", "ppLineColunas1"}) EXPECT_EQ(item(doc, name, 2), nullptr) << name;
    EXPECT_EQ(texts(doc, "ppSystemVariablePagina"), QStringList({"1", "2"}));
    EXPECT_GE(item(doc, "ppLblGrafico", 2)->rect.top(), item(doc, "ppLineFiltros", 2)->rect.top());

    EXPECT_EQ(texts(doc, "ppGrafico.legend"), QStringList({"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65",
                                                           "Acima de 65 Dias", "Vencidos", "A 5 dias de Vencer"}));
    EXPECT_EQ(texts(doc, "ppGrafico.caption"), QStringList({"10- Bovinos", QString::fromUtf8("20- Miúdos e Sub-Produtos")}));
    EXPECT_EQ(texts(doc, "ppGrafico.total"), QStringList({"30,0", "10,0"}));   // the subtotals' Kg
    EXPECT_EQ(texts(doc, "ppGrafico.markValue"), QStringList({"5,0", "20,0", "4,0"}));
    // Segments on one scale: line 10's bands 1 and 2 (10 and 20 kg), line 20's band 3 (10 kg).
    std::vector<QRectF> segments;
    for (const auto& it : doc.pages[1].items)
        if (it.name == QLatin1String("ppGrafico.segment")) segments.push_back(it.rect);
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_NEAR(segments[1].width(), 2 * segments[0].width(), 1e-6);
    EXPECT_NEAR(segments[1].left(), segments[0].right(), 1e-6);
    EXPECT_NEAR(segments[2].width(), segments[0].width(), 1e-6);
    EXPECT_NEAR(segments[2].left(), segments[0].left(), 1e-6);
}

// No row, nothing to chart: the report stays the one page that says so.
TEST_F(StockAgeChartPage, AnEmptyRunHasNoChartPage) {
    StockAgeLayout layout(run(FiltrosIdadeEstoque{}));
    layout.setGrafico(true);
    const report::Document doc = generate(layout);
    EXPECT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(texts(doc, "ppLblGrafico").isEmpty());
}

TEST(StockAgeChartTexts, AgeBasisAndBandColours) {
    EXPECT_EQ(BaseIdade(QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9))),
              QString::fromUtf8("Idade = dias desde a fabricação, em 05/03/2024 07:08"));
    EXPECT_TRUE(BaseIdade(QDateTime()).isEmpty());
    // Lighter to darker with age: the bands stay apart on a grey printer too.
    for (int n = 1; n < 6; ++n) EXPECT_LT(qGray(CorFaixa(n).rgb()), qGray(CorFaixa(n - 1).rgb())) << n;
}

// The window asks for the chart with its "Gráfico" box, ticked when it opens.
class StockAgeChartWindow : public StockAgeWindowFixture {
protected:
    void SetUp() override {
        StockAgeWindowFixture::SetUp();
        addBoxes({{5, 1, 10.0, 3, 40}, {7, 2, 4.0, 30, 10}});
        window().CarregarFaixas();
    }
};

TEST_F(StockAgeChartWindow, TheChartBoxIsTickedAndUntickingItLeavesTheChartOut) {
    TF_RIdadeEstoque& w = window();
    EXPECT_EQ(w.chkGrafico->text(), QString::fromUtf8("Gráfico"));
    EXPECT_TRUE(w.chkGrafico->isChecked());
    EXPECT_EQ(w.chkGrafico->pos(), QPoint(367, 210));   // under "Sub-Produto"
    // Right of "Listar Etiquetas Vencidas", above the band group: nothing overlaps it.
    EXPECT_GT(w.chkGrafico->x(), w.ckbEtiquetasVencidas->geometry().right());
    EXPECT_LT(w.chkGrafico->geometry().bottom(), w.gpDiasFabricacao->y());

    w.AbrirRelatorio();
    const report::Document com = w.ppRelatorio->generate();
    w.DefinirGrafico(false);
    w.AbrirRelatorio();
    const report::Document sem = w.ppRelatorio->generate();
    ASSERT_EQ(sem.pageCount(), 1);
    ASSERT_EQ(com.pageCount(), 2);
    EXPECT_EQ(texts(com, "ppGrafico.caption").size(), 2);
    EXPECT_TRUE(texts(sem, "ppGrafico.caption").isEmpty());
    EXPECT_EQ(report::dumpPage(com.pages[0]).toStdString(), report::dumpPage(sem.pages[0]).toStdString());
}

QString pdfPages(const QString& pdf) {
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (!info.waitForFinished(30000)) return {};
    const auto match = QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)$")).match(QString::fromUtf8(info.readAllStandardOutput()));
    return match.captured(1);
}

TEST_F(VelsoReportCommand, TheChartPageAndSheetComeUnlessLeftOut) {
    ASSERT_EQ(command({"--pdf", path("com.pdf"), "--xlsx", path("com.xlsx")}), 0) << m_err.toStdString();
    ASSERT_EQ(command({"--sem-grafico", "--pdf", path("sem.pdf"), "--xlsx", path("sem.xlsx")}), 0) << m_err.toStdString();
    EXPECT_EQ(pdfPages(path("com.pdf")), "2");
    EXPECT_EQ(pdfPages(path("sem.pdf")), "1");

    const xlsx::Workbook com(path("com.xlsx")), sem(path("sem.xlsx"));
    EXPECT_EQ(com.sheetNames(), QStringList({"Idade do Estoque", QString::fromUtf8("Gráfico")}));
    EXPECT_EQ(sem.sheetNames(), QStringList({"Idade do Estoque"}));
    EXPECT_TRUE(xlsx::member(path("sem.xlsx"), QStringLiteral("xl/charts/chart1.xml")).isEmpty());

    // The age basis above the table's headings.
    const auto tabela = com.cells(1);
    EXPECT_TRUE(tabela.value("A8").value.startsWith(QString::fromUtf8("Idade = dias desde a fabricação, em 15/03/2024 1")))
        << tabela.value("A8").value.toStdString();

    // The figures: headings on row 4, the two lines below (line 10: 10 kg in band 1, 20 kg in
    // band 2, about to expire; line 20: 10 kg in band 3).
    const auto grafico = com.cells(2);
    EXPECT_EQ(grafico.value("A2").value, tabela.value("A8").value);
    EXPECT_EQ(grafico.value("B4").value, "1 - 15");
    EXPECT_EQ(grafico.value("G4").value, "Acima de 65 Dias");
    EXPECT_EQ(grafico.value("J4").value, "A 5 dias de Vencer");
    EXPECT_EQ(grafico.value("A5").value, "10- Bovinos");
    EXPECT_EQ(grafico.value("B5").value, "10");
    EXPECT_EQ(grafico.value("C5").value, "20");
    EXPECT_EQ(grafico.value("H5").value, "30");
    EXPECT_EQ(grafico.value("J5").value, "20");
    EXPECT_EQ(grafico.value("A6").value, QString::fromUtf8("20- Miúdos e Sub-Produtos"));
    EXPECT_EQ(grafico.value("D6").value, "10");
    EXPECT_FALSE(grafico.contains("A7"));

    // A native stacked bar chart over that range: a series per band, named by its heading.
    const QString chart = QString::fromUtf8(xlsx::member(path("com.xlsx"), QStringLiteral("xl/charts/chart1.xml")));
    ASSERT_FALSE(chart.isEmpty());
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:barDir val=\"bar\"/>")));
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:grouping val=\"stacked\"/>")));
    EXPECT_EQ(chart.count(QStringLiteral("<c:ser>")), 6);
    const QString sheet = QString::fromUtf8("'Gráfico'!");
    for (const char* col : {"B", "C", "D", "E", "F", "G"}) {
        SCOPED_TRACE(col);
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>%1$%2$4</c:f>").arg(sheet, QLatin1String(col))));
        EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>%1$%2$5:$%2$6</c:f>").arg(sheet, QLatin1String(col))));
    }
    EXPECT_TRUE(chart.contains(QStringLiteral("<c:f>%1$A$5:$A$6</c:f>").arg(sheet)));
    // Drawn on the chart sheet.
    EXPECT_TRUE(QString::fromUtf8(xlsx::member(path("com.xlsx"), QStringLiteral("xl/worksheets/_rels/sheet2.xml.rels")))
                    .contains(QStringLiteral("drawing")));
}

} // namespace
