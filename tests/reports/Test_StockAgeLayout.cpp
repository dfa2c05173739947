// The printed stock age report: the pages generated from the statement's rows on the
// hand-made plant (golden page dump, with the numbers the plant's boxes give by hand),
// the header rules, the logo loaded once, the subtotal and total averages, the empty
// report and the outline.
#include "LayoutSupport.h"
#include "StockAgeFixture.h"

#include "reports/Q_Relatorio.h"
#include "reports/StockAgeLayout.h"

#include "erp/Logo.h"

#include <QRegularExpression>
#include <stdexcept>

using namespace reports;
using namespace reports::testing;

namespace {

QImage testLogo() { return QImage::fromData(erp::makeLogoBmp(QStringLiteral("FSJ"), 0x1F4E99), "BMP"); }

// Rows with the statement's columns: all zero but the line, the product and what is given.
class Rows {
public:
    Rows() : m_table(ColunasRelatorioIdadeEstoque()) {}
    Rows& add(int linha, int produto, std::initializer_list<std::pair<const char*, QVariant>> values) {
        report::TablePipeline::Row row;
        for (const QString& c : ColunasRelatorioIdadeEstoque()) {
            QVariant v = 0.0;
            if (c == QLatin1String("CODIGO_LINHA")) v = double(linha);
            if (c == QLatin1String("DESCRICAO_LINHA")) v = QStringLiteral("%1- Linha %1").arg(linha);
            if (c == QLatin1String("CODIGO_PRODUTO")) v = QString::number(produto);
            if (c == QLatin1String("DESCRICAO_PRODUTO")) v = QStringLiteral("Produto %1").arg(produto);
            if (c.startsWith(QLatin1String("P_")) || c == QLatin1String("USUARIO")) v = QString();
            for (const auto& [name, value] : values)
                if (c == QLatin1String(name)) v = value;
            row.push_back(v);
        }
        m_table.addRow(std::move(row));
        return *this;
    }
    report::TablePipeline& table() { return m_table; }

private:
    report::TablePipeline m_table;
};

report::Document generate(StockAgeLayout& layout, const CabecalhoIdadeEstoque& header = defaultHeader()) {
    layout.ppRelatorio().setClock(fixedPrintTime);
    layout.setFonteCabecalho([header] { return header; });
    return layout.ppRelatorio().generate();
}

class StockAgeLayoutTest : public StockAgeFixture {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    BrazilianLocale m_locale;
};

// Two lines. Line 10: product 9 (10 kg, 10 days), product 12 (20 kg, 20 days, expires in
// 3 days), product 30 (5 kg made today, expired: in no band, so its total is -1 box and
// -5 kg). Line 20: product 40 (10 kg, 30 days), product 101 (4 kg made today, expired).
// Line 10 averages (100 + 400) / 25 = 20, line 20 300 / 6 = 50, the report 800 / 31 = 25.81;
// the last row of each line and of the report carries 0 as its own average.
TEST_F(StockAgeLayoutTest, PlantReportPrintsRowsSubtotalsAndTotal) {
    addBoxes({{6, 1, 10, 10, 30.0}, {5, 1, 20, 20, 3.0}, {8, 1, 5, 0, -1.0}, {9, 1, 10, 30}, {7, 1, 4, 0, -1.0}});
    db::Query& query = run(FiltrosIdadeEstoque{});
    StockAgeLayout layout(query);
    layout.setFonteLogotipo(testLogo);
    CabecalhoIdadeEstoque header = defaultHeader();
    header.produto = QStringLiteral("0");
    const report::Document doc = generate(layout, header);
    // The server clock runs on from 12:00 while the test runs: the stock time is checked
    // apart and pinned in the dump.
    const QString stockTime = texts(doc, "ppDBTextP_DATA_ESTOQUE").value(0);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^15/03/2024 1[12]:[0-5][0-9]:[0-5][0-9]$")).match(stockTime).hasMatch())
        << stockTime.toStdString();
    expectGolden(QStringLiteral("stock_age_plant"),
                 report::dumpDocument(doc).replace(stockTime, QStringLiteral("15/03/2024 12:00:00")));

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, "ppDBTextCODIGO_PRODUTO"), QStringList({"9", "12", "30", "40", "101"}));
    EXPECT_EQ(texts(doc, "ppDBTextDESCRICAO_LINHA"), QStringList({"10- Bovinos", QString::fromUtf8("20- Miúdos e Sub-Produtos")}));
    EXPECT_EQ(texts(doc, "ppDBTextTOTAL_CAIXAS"), QStringList({"1", "1", "-1", "1", "-1"}));
    EXPECT_EQ(texts(doc, "ppDBTextTOTAL_PESO"), QStringList({"10,0", "20,0", "-5,0", "10,0", "-4,0"}));
    EXPECT_EQ(texts(doc, "ppDBTextMEDIA_DIAS"), QStringList({"10,0", "20,0", "30,0"}));
    EXPECT_EQ(texts(doc, "ppDBTextCAIXAS_A_VENCER"), QStringList({"1"}));
    // Subtotals restart per line; a zero sum prints blank (line 20 has 1 - 1 boxes).
    EXPECT_EQ(texts(doc, "ppDBCalcLinhaTOTAL_CAIXAS"), QStringList({"1"}));
    EXPECT_EQ(texts(doc, "ppDBCalcLinhaTOTAL_PESO"), QStringList({"25,0", "6,0"}));
    EXPECT_EQ(texts(doc, "ppDBCalcLinhaPESO_26A35"), QStringList({"10,0"}));
    EXPECT_EQ(texts(doc, "ppDBCalcGeralTOTAL_PESO"), QStringList({"31,0"}));
    EXPECT_EQ(texts(doc, "ppDBCalcGeralPESO_A_VENCER"), QStringList({"20,0"}));
    // The averages of the lines and of the report, although each last row carries 0.
    EXPECT_EQ(texts(doc, "ppDBTextMEDIA_DIAS_LINHA"), QStringList({"20,0", "50,0"}));
    EXPECT_EQ(texts(doc, "ppDBTextMEDIA_DIAS_GERAL"), QStringList({"25,8"}));
    // Header echo from the rows and from the window.
    EXPECT_EQ(texts(doc, "ppDBTextP_EMPRESA"), QStringList({"<Todas>"}));
    EXPECT_EQ(texts(doc, "ppDBTextP_ALMOXARIFADO"), QStringList({"<Todos>"}));
    EXPECT_EQ(texts(doc, "ppDBTextP_LINHA"), QStringList({"<Todas>"}));
    EXPECT_EQ(texts(doc, "ppDBTextP_DIAS_VENCER"), QStringList({"A 5 dias de Vencer"}));
    EXPECT_EQ(texts(doc, "ppLabelP_PRODUTO"), QStringList({"<Todos>"}));
    EXPECT_EQ(texts(doc, "ppSystemVariableData"), QStringList({"15/03/2024"}));
    EXPECT_EQ(texts(doc, "ppLblCodigo"), QStringList({"EST04"}));
    ASSERT_NE(item(doc, "ppImage1"), nullptr);
    EXPECT_FALSE(item(doc, "ppImage1")->image.isNull());
}

// Where the layout table puts things (page coordinates: 6.35 mm margins).
TEST_F(StockAgeLayoutTest, ElementsStandAtTheirMillimetres) {
    addBoxes({{6, 1, 10, 10, 30.0}});
    db::Query& query = run(FiltrosIdadeEstoque{});
    StockAgeLayout layout(query);
    layout.setFonteLogotipo(testLogo);
    const report::Document doc = generate(layout);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.pages[0].sizeMm, QSizeF(297, 210));

    struct Expected { const char* name; double left, top; };
    const double m = 6.35, header = m, group = m + 46.3, detail = group + 7.1, footer = 210 - m - 5.0;
    const Expected cases[] = {
        {"ppImage1", m + 5.0, header + 0.5},
        {"ppShapeDias03", m + 103.2, header + 36.3},
        {"ppShapeTotal", m + 200.6, header + 36.3},
        {"ppShapeCodigo", m + 269.6, header + 30.2},
        {"ppDBTextDESCRICAO_LINHA", m + 38.4, group + 2.6},
        {"ppDBTextDESCRICAO_PRODUTO", m + 11.4, detail + 0.1},
        {"ppShapeDetalhe", m + 201.1, detail},
        {"ppLineRodape", m, footer},
    };
    for (const Expected& e : cases) {
        const report::DisplayItem* it = item(doc, QLatin1String(e.name));
        ASSERT_NE(it, nullptr) << e.name;
        EXPECT_NEAR(it->rect.left(), e.left, 1e-6) << e.name;
        EXPECT_NEAR(it->rect.top(), e.top, 1e-6) << e.name;
    }
    // Right-aligned boxes keep their right edge: the title ends at 233.6 + 49.7.
    EXPECT_NEAR(item(doc, "ppLblTitulo")->rect.right(), m + 233.6 + 49.7, 1e-6);
    // Band 6's weight ends at 63.8 + 5 pitches + 14.8.
    EXPECT_NEAR(item(doc, "pplblDiasColuna06KG")->rect.right(), m + 63.8 + 24.34 * 5 + 14.8, 1e-6);
    EXPECT_NEAR(item(doc, "ppSystemVariablePagina")->rect.right(), m + 283.2, 1e-6);
}

// The header's rules, one window state per case.
TEST(StockAgeLayoutHeader, CaptionsCheckBoxAndProductEcho) {
    ensureApp();
    BrazilianLocale locale;
    struct Case {
        const char* name;
        std::function<void(CabecalhoIdadeEstoque&)> window;
        QStringList captions, cx;
        QString produto;
        bool ticked;
    };
    const QStringList defaults{"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"};
    const QStringList allCx{"Cx", "Cx", "Cx", "Cx", "Cx", "Cx"};
    const Case cases[] = {
        {"default bands", [](CabecalhoIdadeEstoque&) {}, defaults, allCx, "<Todos>", false},
        {"four bands stored",
         [](CabecalhoIdadeEstoque& c) { c.descricoesFaixas[4].reset(); c.descricoesFaixas[5].reset(); },
         {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "-", "-"}, allCx, "<Todos>", false},
        {"stored band with no description",
         [](CabecalhoIdadeEstoque& c) { c.descricoesFaixas[1] = QString(); },
         {"1 - 15", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"}, {"Cx", "Cx", "Cx", "Cx", "Cx"}, "<Todos>", false},
        {"product 12 and expired listed",
         [](CabecalhoIdadeEstoque& c) {
             c.produto = QStringLiteral("12");
             c.produtoDescricao = QStringLiteral("ALCATRA BOV. RESF.");
             c.listarVencidas = true;
         },
         defaults, allCx, "12 - ALCATRA BOV. RESF.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rows rows;
        StockAgeLayout layout(rows.table());
        CabecalhoIdadeEstoque header = defaultHeader();
        c.window(header);
        const report::Document doc = generate(layout, header);
        ASSERT_EQ(doc.pageCount(), 1);
        QStringList captions, cx, kg;
        for (int n = 1; n <= 6; ++n) {
            const QString id = QStringLiteral("pplblDiasColuna0%1").arg(n);
            captions += texts(doc, id);
            cx += texts(doc, id + "CX");
            kg += texts(doc, id + "KG");
        }
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(cx, c.cx);
        EXPECT_EQ(kg.size(), c.cx.size());
        EXPECT_EQ(texts(doc, "ppLabelP_PRODUTO"), QStringList({c.produto}));
        ASSERT_NE(item(doc, "ppChkListaVencidos"), nullptr);
        EXPECT_EQ(item(doc, "ppChkListaVencidos")->checked, c.ticked);
    }
}

TEST(StockAgeLayoutHeader, EmptyResultGivesOnePageWithItsHeader) {
    ensureApp();
    BrazilianLocale locale;
    Rows rows;
    StockAgeLayout layout(rows.table());
    const report::Document doc = generate(layout);
    expectGolden(QStringLiteral("stock_age_empty"), report::dumpDocument(doc));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, "pplblDiasColuna06"), QStringList({"Acima de 65 Dias"}));
    EXPECT_TRUE(texts(doc, "ppDBTextCODIGO_PRODUTO").isEmpty());
    EXPECT_TRUE(texts(doc, "ppLblTotalGeral").isEmpty());
    EXPECT_EQ(texts(doc, "ppSystemVariablePagina"), QStringList({"1"}));
    EXPECT_TRUE(doc.outline.empty());
}

// Without rows the header echoes what the echo source gives, and one line says that no
// box matches; the source is asked once per generation.
TEST(StockAgeLayoutHeader, EmptyResultEchoesTheFiltersAndSaysNoBoxMatches) {
    ensureApp();
    BrazilianLocale locale;
    Rows rows;
    StockAgeLayout layout(rows.table());
    int asked = 0;
    layout.setFonteEco([&] {
        ++asked;
        return QVariantHash{{"P_EMPRESA", QString::fromUtf8("( 01) - FRIGORÍFICO SÃO JOÃO")}, {"P_ALMOXARIFADO", "3 - Câmara 2"},
                            {"P_LINHA", "<Todas>"}, {"P_DATA_ESTOQUE", QDateTime(QDate(2024, 3, 15), QTime(12, 0))},
                            {"USUARIO", "DEMO"}, {"P_DIAS_VENCER", "A 5 dias de Vencer"}};
    });
    const report::Document doc = generate(layout);
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(texts(doc, "ppDBTextP_EMPRESA"), QStringList({QString::fromUtf8("( 01) - FRIGORÍFICO SÃO JOÃO")}));
    EXPECT_EQ(texts(doc, "ppDBTextP_ALMOXARIFADO"), QStringList({QString::fromUtf8("3 - Câmara 2")}));
    EXPECT_EQ(texts(doc, "ppDBTextP_LINHA"), QStringList({"<Todas>"}));
    EXPECT_EQ(texts(doc, "ppDBTextP_DATA_ESTOQUE"), QStringList({"15/03/2024 12:00:00"}));
    EXPECT_EQ(texts(doc, "ppDBTextUSUARIO"), QStringList({"DEMO"}));
    EXPECT_EQ(texts(doc, "ppDBTextP_DIAS_VENCER"), QStringList({"A 5 dias de Vencer"}));
    EXPECT_EQ(texts(doc, "ppLblSemEtiquetas"), QStringList({QString::fromUtf8("Nenhuma etiqueta atende aos filtros informados.")}));
    // Under the column headings (page header of 46.3 mm).
    EXPECT_GT(item(doc, "ppLblSemEtiquetas")->rect.top(), 6.35 + 46.3);
    EXPECT_TRUE(texts(doc, "ppDBTextCODIGO_PRODUTO").isEmpty());
}

TEST(StockAgeLayoutLogo, FetchedOncePerLayoutAndFailuresIgnored) {
    ensureApp();
    Rows rows;
    struct Case { const char* name; std::function<QImage()> source; bool hidden; bool printed; int calls; };
    int calls = 0;
    const Case cases[] = {
        {"logo", [&] { ++calls; return testLogo(); }, false, true, 1},
        {"no logo stored", [&] { ++calls; return QImage(); }, false, false, 1},
        {"fetch fails", [&]() -> QImage { ++calls; throw std::runtime_error("ORA-00942"); }, false, false, 1},
        {"image hidden", [&] { ++calls; return testLogo(); }, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls = 0;
        StockAgeLayout layout(rows.table());
        layout.setFonteLogotipo(c.source);
        layout.ppRelatorio().element<report::Image>("ppImage1").setVisible(!c.hidden);
        const report::Document first = generate(layout);
        const report::Document second = generate(layout);   // a second run of the same window
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(item(second, "ppImage1") != nullptr, c.printed);
        EXPECT_EQ(item(first, "ppImage1") != nullptr, c.printed);
    }
}

// The subtotal and total average come from a row that carries one; blank when none does.
TEST(StockAgeLayoutAverages, TakenFromARowThatCarriesThem) {
    ensureApp();
    BrazilianLocale locale;
    Rows rows;
    rows.add(1, 11, {{"TOTAL_PESO", 12.0}, {"MEDIA_DIAS_LINHA", 7.25}, {"MEDIA_DIAS_GERAL", 9.5}})
        .add(1, 12, {{"TOTAL_PESO", 0.0}})
        .add(2, 21, {{"TOTAL_PESO", -3.0}})
        .add(2, 22, {{"TOTAL_PESO", 0.0}})
        .add(3, 31, {{"TOTAL_PESO", 4.0}, {"MEDIA_DIAS_LINHA", 3.0}, {"MEDIA_DIAS_GERAL", 9.5}})
        .add(3, 32, {{"TOTAL_PESO", 6.0}, {"MEDIA_DIAS_LINHA", 3.0}, {"MEDIA_DIAS_GERAL", 9.5}})
        .add(3, 33, {{"TOTAL_PESO", -1.0}});
    StockAgeLayout layout(rows.table());
    const report::Document doc = generate(layout);
    // Line 1 from its first row, line 2 carries none (blank), line 3 from its middle rows.
    const auto footers = texts(doc, "ppDBTextMEDIA_DIAS_LINHA");
    EXPECT_EQ(footers, QStringList({"7,3", "3,0"}));
    EXPECT_EQ(texts(doc, "ppDBCalcLinhaTOTAL_PESO"), QStringList({"12,0", "-3,0", "9,0"}));
    EXPECT_EQ(texts(doc, "ppDBTextMEDIA_DIAS_GERAL"), QStringList({"9,5"}));
}

TEST(StockAgeLayoutPages, EveryPageHeaderAsksTheWindowAndTheOutlineHasEachLine) {
    ensureApp();
    BrazilianLocale locale;
    Rows rows;
    for (int i = 0; i < 150; ++i) rows.add(10 * (1 + i / 50), 1000 + i, {{"TOTAL_CAIXAS", 1.0}, {"TOTAL_PESO", 2.5}});
    StockAgeLayout layout(rows.table());
    int asked = 0;
    layout.ppRelatorio().setClock(fixedPrintTime);
    layout.setFonteCabecalho([&] { ++asked; return defaultHeader(); });
    const report::Document doc = layout.ppRelatorio().generate();
    ASSERT_GT(doc.pageCount(), 2);
    EXPECT_EQ(asked, doc.pageCount());
    EXPECT_EQ(texts(doc, "pplblDiasColuna01").size(), doc.pageCount());
    EXPECT_EQ(texts(doc, "ppSystemVariablePagina").last(), QString::number(doc.pageCount()));
    QStringList outline;
    for (const auto& node : doc.outline) outline << node.text;
    EXPECT_EQ(outline, QStringList({"10- Linha 10", "20- Linha 20", "30- Linha 30"}));
    EXPECT_EQ(texts(doc, "ppDBCalcGeralTOTAL_CAIXAS"), QStringList({"150"}));
    EXPECT_EQ(texts(doc, "ppDBCalcGeralTOTAL_PESO"), QStringList({"375,0"}));
}

} // namespace
