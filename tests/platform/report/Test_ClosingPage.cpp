// The closing page (a band printed on a page of its own after the rows, under the page
// header cut short) and the bar chart element that the stock age report puts there.
#include "Support.h"

#include "report/BarChart.h"

#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

std::vector<const DisplayItem*> named(const Page& page, const QString& name) {
    std::vector<const DisplayItem*> out;
    for (const auto& it : page.items)
        if (it.name == name) out.push_back(&it);
    return out;
}

class ClosingPage : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    PinnedLocale m_locale;
};

// The listing's header is 20 mm: its title line ends at 10, the column captions start at 12.
TEST_F(ClosingPage, PrintsAfterTheRowsUnderTheHeadersUpperPartAndCountsAsAPage) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    const int tablePages = r.generate().pageCount();
    r.setClosingPageHeaderMm(11.0);
    Band& closing = r.closingPage();
    closing.setHeight(30);
    closing.add<Label>("lblFecho", QRectF(0, 2, 50, 4), QStringLiteral("Resumo"));
    int asked = 0;
    bool show = true;
    closing.setBeforePrint([&] { ++asked; closing.setVisible(show); });

    const Document doc = r.generate();
    ASSERT_EQ(doc.pageCount(), tablePages + 1);
    EXPECT_EQ(asked, 1);
    const Page& last = doc.pages.back();
    ASSERT_EQ(named(last, "lblFecho").size(), 1u);
    EXPECT_NEAR(named(last, "lblFecho")[0]->rect.top(), 6.35 + 11.0 + 2, 1e-9);   // right under the cut header
    EXPECT_EQ(named(last, "lblTitulo").size(), 1u);
    EXPECT_TRUE(named(last, "lblProduto").empty());
    EXPECT_TRUE(named(last, "fldDescricao").empty());
    EXPECT_EQ(named(last, "varPagina")[0]->text, QStringLiteral("Página %1 de %1").arg(doc.pageCount()));
    EXPECT_EQ(named(doc.pages.front(), "varPagina")[0]->text, QStringLiteral("Página 1 de %1").arg(doc.pageCount()));
    // The rows' pages are those of the report without it.
    for (int p = 0; p < tablePages; ++p) EXPECT_TRUE(named(doc.pages[size_t(p)], "lblFecho").empty());

    show = false;   // hidden by its handler: no page at all
    EXPECT_EQ(r.generate().pageCount(), tablePages);
}

TEST(BarChartScale, NiceSteps) {
    const struct { double maximum; int ticks; double step; } cases[] = {
        {30, 6, 5}, {10, 6, 2}, {14, 6, 2.5}, {1, 6, 0.2}, {0, 6, 1}, {-3, 6, 1}, {123456, 6, 25000}, {7, 6, 2},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(niceScaleStep(c.maximum, c.ticks), c.step) << c.maximum;
}

TEST_F(ClosingPage, BarChartDrawsSegmentsTotalsAndMarksOnOneScale) {
    Report r;
    r.pageSetup().orientation = Orientation::Landscape;
    Band& b = r.closingPage();
    b.setHeight(150);
    auto& chart = b.add<BarChart>("chart", QRectF(0, 0, 280, 140));
    ChartData data;
    data.series = {{"A", Qt::green}, {"B", Qt::blue}};
    data.marks = {{"M", Qt::red}};
    data.bars = {{"um", {10, 30}, 40, {20}}, {"dois", {0, 20}, 15, {0}}, {"três", {-5, 0}, -5, {0}}};
    chart.setData(data);
    const Document doc = r.generate();
    ASSERT_EQ(doc.pageCount(), 2);
    const Page& page = doc.pages[1];

    const auto segments = named(page, "chart.segment");
    ASSERT_EQ(segments.size(), 3u);   // nothing for zero or negative values
    EXPECT_EQ(segments[0]->fill, QColor(Qt::green));
    EXPECT_NEAR(segments[1]->rect.width(), 3 * segments[0]->rect.width(), 1e-9);
    EXPECT_NEAR(segments[1]->rect.left(), segments[0]->rect.right(), 1e-9);
    EXPECT_NEAR(segments[2]->rect.width(), 2 * segments[0]->rect.width(), 1e-9);
    EXPECT_GT(segments[2]->rect.top(), segments[0]->rect.bottom());   // the next bar, below
    QStringList totals;
    for (const auto* it : named(page, "chart.total")) totals << it->text;
    EXPECT_EQ(totals, QStringList({"40,0", "15,0", "-5,0"}));
    EXPECT_GT(named(page, "chart.total")[0]->rect.left(), segments[1]->rect.right());
    // The mark stands at 20 on the scale: halfway along the 10 + 30 bar.
    const auto marks = named(page, "chart.mark");
    ASSERT_EQ(marks.size(), 2u);   // its upright and its head
    EXPECT_NEAR(marks[0]->rect.center().x(), segments[0]->rect.left() + 2 * segments[0]->rect.width(), 1e-9);
    ASSERT_EQ(named(page, "chart.markValue").size(), 1u);
    EXPECT_EQ(named(page, "chart.markValue")[0]->text, "20,0");
    QStringList legend;
    for (const auto* it : named(page, "chart.legend")) legend << it->text;
    EXPECT_EQ(legend, QStringList({"A", "B", "M"}));

    chart.setData({});   // nothing to draw
    EXPECT_TRUE(named(r.generate().pages[1], "chart.segment").empty());
}

} // namespace
