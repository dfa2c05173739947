// Generation of pages from a table of rows: bands per page, groups and their footers,
// sums, blank-when-zero, stretching memos, page overflow, the empty report, events.
// Page dumps are compared with golden files; the checks below name what they must hold.
#include "Support.h"

#include "report/Generator.h"
#include "report/Painter.h"
#include "report/TextMeasure.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

struct Found {
    int page;   // 1-based
    const DisplayItem* item;
};

std::vector<Found> named(const Document& doc, const QString& name) {
    std::vector<Found> out;
    for (const auto& p : doc.pages)
        for (const auto& it : p.items)
            if (it.name == name) out.push_back({p.number, &it});
    return out;
}

QStringList texts(const Document& doc, const QString& name) {
    QStringList out;
    for (const auto& f : named(doc, name)) out << f.item->text;
    return out;
}

class Generation : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    PinnedLocale m_locale;
};

TEST_F(Generation, TwoGroupsOnOnePage) {
    auto rows = twoGroupRows();
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    expectGolden("two_groups", dumpDocument(doc));

    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, "fldLinha"), QStringList({"Bovinos", "Suínos"}));
    // The one-row group still gets its footer; sums restart per group.
    EXPECT_EQ(texts(doc, "sumCaixasLinha"), QStringList({"1.235", "7"}));
    EXPECT_EQ(texts(doc, "sumPesoLinha"), QStringList({"24.487,8", "140,0"}));
    EXPECT_EQ(texts(doc, "sumCaixas"), QStringList({"1.242"}));
    EXPECT_EQ(texts(doc, "sumPeso"), QStringList({"24.627,8"}));
    // Blank when zero: the product with no stock prints no numbers.
    EXPECT_EQ(texts(doc, "fldCaixas"), QStringList({"1.200", "35", "7"}));
    EXPECT_EQ(texts(doc, "fldPeso"), QStringList({"24.500,3", "-12,5", "140,0"}));
    EXPECT_EQ(texts(doc, "fldFabricacao").first(), "15/01/2024");
    EXPECT_EQ(texts(doc, "varEmissao"), QStringList({"05/03/2024"}));
    EXPECT_EQ(texts(doc, "varPagina"), QStringList({"Página 1 de 1"}));
    ASSERT_EQ(doc.outline.size(), 2u);
    EXPECT_EQ(doc.outline[1].text, "Suínos");

    // Bands follow each other: footer of line 10 right below its last detail row.
    const auto details = named(doc, "fldDescricao");
    const auto footers = named(doc, "linGrupo");
    EXPECT_NEAR(footers[0].item->rect.top(), details[2].item->rect.top() - 0.3 + 4.0, 1e-9);
}

TEST_F(Generation, OverflowMovesBandsToNewPagesWithHeaderAndFooter) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    expectGolden("overflow", dumpDocument(doc));

    ASSERT_GE(doc.pageCount(), 2);
    const double bodyBottom = 297.0 - 6.35 - 6.0;
    for (const auto& page : doc.pages) {
        EXPECT_EQ(texts(Document{"", {page}, {}}, "lblTitulo").size(), 1) << "page " << page.number;
        EXPECT_EQ(texts(Document{"", {page}, {}}, "varPagina"),
                  QStringList({QStringLiteral("Página %1 de %2").arg(page.number).arg(doc.pageCount())}));
        for (const auto& it : page.items)
            if (!it.name.startsWith("var") && it.name != "linRodape") {
                EXPECT_LE(it.rect.top(), bodyBottom) << it.name.toStdString() << " on page " << page.number;
            }
    }
    // Every row printed exactly once, in order.
    const QStringList products = texts(doc, "fldDescricao");
    ASSERT_EQ(products.size(), 70);
    EXPECT_EQ(products.last(), "Produto 70");
    // A group header never ends a page: its first detail row follows it on the same page.
    for (const auto& h : named(doc, "fldLinha")) {
        const auto& items = doc.pages[size_t(h.page - 1)].items;
        const bool hasDetailBelow = std::any_of(items.begin(), items.end(), [&](const DisplayItem& it) {
            return it.name == "fldDescricao" && it.rect.top() > h.item->rect.top();
        });
        EXPECT_TRUE(hasDetailBelow) << h.item->text.toStdString();
    }
}

TEST_F(Generation, EmptyPipelineGivesOnePageWithHeaderAndFooter) {
    auto rows = emptyRows();
    Report r;
    buildListing(r, rows.get());
    const Document doc = r.generate();
    expectGolden("empty", dumpDocument(doc));
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(texts(doc, "lblTitulo").size(), 1);
    EXPECT_EQ(texts(doc, "varPagina"), QStringList({"Página 1 de 1"}));
    EXPECT_TRUE(named(doc, "lblLinha").empty());
    EXPECT_TRUE(named(doc, "lblTotal").empty());

    Report noPipeline;
    buildListing(noPipeline, nullptr);
    EXPECT_EQ(noPipeline.generate().pageCount(), 1);
}

// The accounting listing's shape: a portrait detail row whose description wraps.
void buildMemoListing(Report& r, DataPipeline* rows) {
    r.setPipeline(rows);
    r.setClock(fixedNow);
    r.pageSetup().marginsMm = QMarginsF(6.35, 6.35, 6.35, 19.05);
    r.pageHeader().setHeight(10);
    r.pageHeader().add<Label>("lblTitulo", QRectF(99.7, 2, 97.1, 6), QStringLiteral("Relação")).setFont({"Arial", 14, true});
    Band& d = r.detail();
    d.setHeight(3.7);
    d.add<DataField>("fldCodigo", QRectF(0.5, 0, 11.1, 3.7), QStringLiteral("CODIGO")).setFont({"Arial", 8});
    d.add<Memo>("memDescricao", QRectF(108.0, 0, 85.5, 3.7), QStringLiteral("DESCRICAO")).setFont({"Arial", 8});
    d.add<Line>("linDireita", QRectF(195, 0, 0, 3.7), Line::Position::Left).setStretchWithBand(true);
    r.pageFooter().setHeight(5);
    r.pageFooter().add<SystemVariable>("varPagina", QRectF(150, 0.5, 46.9, 4), SystemVariable::Kind::PageNumber).setFont({"Arial", 9});
}

TEST_F(Generation, MemoWrapsAndStretchesItsBand) {
    const QString longText = QStringLiteral(
        "Lançamento sem conta contábil de contrapartida para a espécie informada; verifique o cadastro da "
        "operação fiscal e o plano de contas da empresa antes de processar novamente o período.");
    TablePipeline rows({"CODIGO", "DESCRICAO"}, {{1.0, QStringLiteral("Curto")}, {2.0, longText}, {3.0, QStringLiteral("Fim")}});
    Report r;
    buildMemoListing(r, &rows);
    const Document doc = r.generate();
    expectGolden("memo", dumpDocument(doc));

    const auto codes = named(doc, "fldCodigo");
    ASSERT_EQ(codes.size(), 3u);
    const auto lines = texts(doc, "memDescricao");
    ASSERT_GE(lines.size(), 4);   // "Curto", at least two wrapped lines, "Fim"
    EXPECT_EQ(lines.join(' ').section(' ', 1, -2), longText);
    const int wrapped = int(lines.size()) - 2;
    const double lineHeight = named(doc, "memDescricao")[0].item->rect.height();
    // The stretched row pushes the next one down by its text's height.
    EXPECT_NEAR(codes[2].item->rect.top() - codes[1].item->rect.top(), wrapped * lineHeight, 1e-6);
    EXPECT_NEAR(codes[1].item->rect.top() - codes[0].item->rect.top(), 3.7, 1e-6);
    // Lines that stretch with the band run its grown height.
    const auto rules = named(doc, "linDireita");
    EXPECT_NEAR(rules[1].item->rect.height(), wrapped * lineHeight, 1e-6);
    // Every wrapped line fits the memo's width.
    TextMeasure measure;
    for (const QString& l : lines) EXPECT_LE(measure.widthMm({"Arial", 8}, l), 85.5 + 0.02) << l.toStdString();
}

TEST_F(Generation, MemoTallerThanAPageContinuesOnTheNextPage) {
    QStringList words;
    for (int i = 0; i < 1400; ++i) words << QStringLiteral("palavra%1").arg(i);
    TablePipeline rows({"CODIGO", "DESCRICAO"}, {{1.0, words.join(' ')}, {2.0, QStringLiteral("depois")}});
    Report r;
    buildMemoListing(r, &rows);
    const Document doc = r.generate();
    ASSERT_GE(doc.pageCount(), 2);
    const QStringList lines = texts(doc, "memDescricao");
    EXPECT_EQ(lines.join(' '), words.join(' ') + " depois");   // nothing lost, order kept
    const double bodyBottom = 297.0 - 19.05 - 5.0;
    for (const auto& f : named(doc, "memDescricao")) EXPECT_LE(f.item->rect.bottom(), bodyBottom + 1e-6);
    for (const auto& f : named(doc, "linDireita")) EXPECT_LE(f.item->rect.bottom(), bodyBottom + 1e-6);
    EXPECT_EQ(named(doc, "lblTitulo").size(), size_t(doc.pageCount()));
}

TEST_F(Generation, EventsChangeElementsByName) {
    auto rows = manyRows(70);
    Report r;
    buildListing(r, rows.get());
    int reportRuns = 0, headerRuns = 0;
    r.setBeforePrint([&] {
        ++reportRuns;
        r.element<Label>("lblProduto").setCaption(QStringLiteral("Prod."));
    });
    r.pageHeader().setBeforePrint([&] {
        ++headerRuns;
        r.element<Label>("lblCaixas").setCaption(QStringLiteral("Cx %1").arg(headerRuns));
        r.element<Line>("linTopo").setVisible(headerRuns == 1);
    });
    r.group("grpLinha")->header().setBeforePrint([&] { r.group("grpLinha")->header().setVisible(false); });
    const Document doc = r.generate();
    EXPECT_EQ(reportRuns, 1);
    EXPECT_EQ(headerRuns, doc.pageCount());
    EXPECT_EQ(texts(doc, "lblProduto").first(), "Prod.");
    EXPECT_EQ(texts(doc, "lblCaixas").last(), QStringLiteral("Cx %1").arg(doc.pageCount()));
    EXPECT_EQ(named(doc, "linTopo").size(), 1u);
    EXPECT_TRUE(named(doc, "fldLinha").empty());
    EXPECT_THROW(r.element<Label>("semNome"), std::out_of_range);
    EXPECT_THROW(r.element<Label>("linTopo"), std::out_of_range);   // wrong kind
}

TEST_F(Generation, NestedGroupsCloseInnerFirstAndResetTheirOwnSums) {
    TablePipeline rows({"A", "B", "V"}, {{1.0, 1.0, 1.0}, {1.0, 1.0, 2.0}, {1.0, 2.0, 4.0}, {2.0, 3.0, 8.0}});
    Report r;
    r.setPipeline(&rows);
    Group& a = r.addGroup("grpA", "A");
    Group& b = r.addGroup("grpB", "B");
    b.setOutline(true);
    a.footer().setHeight(4);
    a.footer().add<SumField>("sumA", QRectF(0, 0, 30, 4), "V", &a);
    b.footer().setHeight(4);
    b.footer().add<SumField>("sumB", QRectF(0, 0, 30, 4), "V", &b);
    r.detail().setHeight(4);
    r.detail().add<SumField>("running", QRectF(0, 0, 30, 4), "V");
    const Document doc = r.generate();
    QStringList order;
    for (const auto& it : doc.pages[0].items) order << it.name + "=" + it.text;
    EXPECT_EQ(order.join(' '), "running=1 running=3 sumB=3 running=7 sumB=4 sumA=7 running=15 sumB=8 sumA=8");
    ASSERT_EQ(doc.outline.size(), 5u);   // A1, B1, B2, A2, B3
    EXPECT_EQ(doc.outline[1].level, 1);
}

TEST_F(Generation, ImageKeepsItsAspectAnchoredTopLeft) {
    Report r;
    r.pageHeader().setHeight(20);
    auto& logo = r.pageHeader().add<Image>("imgLogo", QRectF(5.0, 0.5, 31.0, 16.4));
    QImage wide(200, 50, QImage::Format_RGB32);
    wide.fill(Qt::red);
    logo.setPicture(wide);
    const Document doc = r.generate();
    const auto images = named(doc, "imgLogo");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_NEAR(images[0].item->rect.width(), 31.0, 1e-9);
    EXPECT_NEAR(images[0].item->rect.height(), 31.0 / 4, 1e-9);
    EXPECT_NEAR(images[0].item->rect.left(), 6.35 + 5.0, 1e-9);
    logo.clearPicture();
    EXPECT_TRUE(named(r.generate(), "imgLogo").empty());
}

// The stock report's header: a 6.3 x 5.0 check box whose caption starts at 227.5, inside
// the element, and a line at 34.5, inside its height; the drawn box keeps clear of both.
TEST_F(Generation, CheckBoxIsAGlyphSizedSquareClearOfItsNeighbours) {
    struct BoxCase { const char* name; QRectF rect; bool ticked; };
    const BoxCase cases[] = {
        {"stock_header", QRectF(222.9, 29.8, 6.3, 5.0), true},
        {"tall", QRectF(10, 2, 4.0, 8.0), false},
    };
    Report r;
    r.pageSetup().orientation = Orientation::Landscape;
    r.pageHeader().setHeight(46.3);
    for (const auto& c : cases) r.pageHeader().add<CheckBox>(c.name, c.rect).setChecked(c.ticked);
    const Document doc = r.generate();
    for (const auto& c : cases) {
        const auto found = named(doc, c.name);
        ASSERT_EQ(found.size(), 1u) << c.name;
        const DisplayItem& box = *found[0].item;
        const QRectF element = c.rect.translated(6.35, 6.35);
        EXPECT_EQ(box.checked, c.ticked) << c.name;
        EXPECT_NEAR(box.rect.width(), box.rect.height(), 1e-9) << c.name;
        EXPECT_NEAR(box.rect.width(), 0.7 * std::min(c.rect.width(), c.rect.height()), 1e-9) << c.name;
        EXPECT_NEAR(box.rect.left(), element.left(), 1e-9) << c.name;
        EXPECT_NEAR(box.rect.center().y(), element.center().y(), 1e-9) << c.name;
    }
    const QRectF header = named(doc, "stock_header")[0].item->rect;
    EXPECT_LT(header.right(), 6.35 + 227.5);   // the caption "Listar Etiquetas Vencidas"
    EXPECT_LT(header.bottom(), 6.35 + 34.5);   // the full-width line under the filters
}

TEST_F(Generation, AutoSizeLabelsTakeTheirTextsWidthAndLongTextsAreCut) {
    Report r;
    Band& h = r.pageHeader();
    h.setHeight(20);
    const FontSpec font{"Arial", 10};
    auto& right = h.add<Label>("right", QRectF(50, 0, 30, 5), "Estoque em:");
    auto& centred = h.add<Label>("centred", QRectF(100, 0, 40, 5), "Total");
    auto& left = h.add<Label>("left", QRectF(0, 6, 5, 5), "Descrição longa");
    auto& cut = h.add<Label>("cut", QRectF(0, 12, 12, 5), "Descrição longa demais");
    for (Label* l : {&right, &centred, &left, &cut}) l->setFont(font);
    right.setAlignment(Qt::AlignRight);
    centred.setAlignment(Qt::AlignHCenter);
    for (Label* l : {&right, &centred, &left}) l->setAutoSize(true);
    const Document doc = r.generate();
    TextMeasure measure;
    const auto item = [&](const char* name) { return *named(doc, name).at(0).item; };
    EXPECT_NEAR(item("right").rect.right(), 6.35 + 80, 1e-9);
    EXPECT_NEAR(item("right").rect.width(), measure.widthMm(font, "Estoque em:"), 1e-9);
    EXPECT_NEAR(item("centred").rect.center().x(), 6.35 + 120, 1e-9);
    EXPECT_NEAR(item("left").rect.left(), 6.35, 1e-9);
    EXPECT_NEAR(item("left").rect.width(), measure.widthMm(font, "Descrição longa"), 1e-9);
    // Without auto size a box shows the start of a text that does not fit.
    const QString shown = item("cut").text;
    EXPECT_TRUE(QString("Descrição longa demais").startsWith(shown));
    EXPECT_LT(shown.size(), 22);
    EXPECT_LE(measure.widthMm(font, shown), 12.0 + 0.02);
}

} // namespace

namespace {

// Numbers wider than their boxes print whole: a cut number would read as another value.
TEST_F(Generation, NumbersWiderThanTheirBoxesPrintWhole) {
    TablePipeline rows({"CAIXAS", "NOME"}, {{123456.0, QString("Picanha bovina resfriada")}});
    Report r;
    r.setPipeline(&rows);
    Band& d = r.detail();
    d.setHeight(5);
    const FontSpec font{"Arial", 7, true};
    auto& boxes = d.add<DataField>("boxes", QRectF(20, 0, 4, 3.2), "CAIXAS");
    auto& total = r.summary().add<SumField>("total", QRectF(20, 0, 4, 3.2), "CAIXAS");
    auto& name = d.add<DataField>("name", QRectF(30, 0, 8, 3.2), "NOME");
    r.summary().setHeight(5);
    for (TextElement* e : std::initializer_list<TextElement*>{&boxes, &total, &name}) e->setFont(font);
    boxes.setDisplayFormat("#,0;-#,0");
    total.setDisplayFormat("#,0;-#,0");
    boxes.setAlignment(Qt::AlignRight);
    total.setAlignment(Qt::AlignRight);

    const Document doc = r.generate();
    TextMeasure measure;
    for (const char* n : {"boxes", "total"}) {
        const DisplayItem& item = *named(doc, n).at(0).item;
        EXPECT_EQ(item.text, "123.456") << n;
        EXPECT_NEAR(item.rect.right(), 6.35 + 24, 1e-9) << n;   // the right edge stays
        EXPECT_NEAR(item.rect.width(), measure.widthMm(font, "123.456"), 1e-9) << n;
    }
    // A text keeps being cut to its box.
    const DisplayItem& text = *named(doc, "name").at(0).item;
    EXPECT_TRUE(QString("Picanha bovina resfriada").startsWith(text.text));
    EXPECT_LT(text.text.size(), 24);
}

} // namespace

namespace {

// A text's inset: room kept on its aligned side while its box stays where it stands; a
// text that fills its box keeps only the room left, a number wider than its box keeps it
// whole, and a centred text keeps none. The painter draws the text inside the inset.
TEST_F(Generation, TextsKeepTheirInsetFromTheAlignedSide) {
    TablePipeline rows({"CAIXAS"}, {{123456.0}});
    Report r;
    r.setPipeline(&rows);
    Band& d = r.detail();
    d.setHeight(5);
    const FontSpec font{"Arial", 8};
    TextMeasure measure;
    const double produto = measure.widthMm(font, "Produto");
    struct Case { const char* name; QRectF box; const char* text; Qt::Alignment alignment; double inset; };
    const Case cases[] = {
        {"right", QRectF(0, 0, 20, 3.4), "Cx", Qt::AlignRight, 0.5},
        {"left", QRectF(30, 0, 20, 3.4), "Descrição", Qt::AlignLeft, 0.5},
        {"centred", QRectF(60, 0, 20, 3.4), "Total", Qt::AlignHCenter, 0.0},
        {"tight", QRectF(90, 0, produto + 0.2, 3.4), "Produto", Qt::AlignRight, 0.2},
    };
    for (const Case& c : cases) {
        auto& label = d.add<Label>(c.name, c.box, QString::fromUtf8(c.text));
        label.setFont(font);
        label.setAlignment(c.alignment);
        label.setInsetMm(0.5);
    }
    auto& number = d.add<DataField>("number", QRectF(120, 0, 4, 3.4), "CAIXAS");
    number.setFont(font);
    number.setAlignment(Qt::AlignRight);
    number.setDisplayFormat("#,0;-#,0");
    number.setInsetMm(0.5);

    const Document doc = r.generate();
    for (const Case& c : cases) {
        const DisplayItem& item = *named(doc, c.name).at(0).item;
        EXPECT_EQ(item.text, QString::fromUtf8(c.text)) << c.name;   // never cut for the inset
        EXPECT_EQ(item.rect, c.box.translated(6.35, 6.35)) << c.name;
        EXPECT_NEAR(item.insetMm, c.inset, 1e-9) << c.name;
    }
    const DisplayItem& wide = *named(doc, "number").at(0).item;
    EXPECT_EQ(wide.text, "123.456");
    EXPECT_NEAR(wide.rect.right(), 6.35 + 124, 1e-9);
    EXPECT_NEAR(wide.rect.width(), measure.widthMm(font, "123.456") + 0.5, 1e-9);

    // Painted, the right-aligned text ends the inset short of its box's edge.
    const Page& page = doc.pages[0];
    Page one{page.number, page.sizeMm, {*named(doc, "right").at(0).item}};
    const int dpi = 254;   // 10 pixels per millimetre
    QImage image(int(page.sizeMm.width() * 10), int(page.sizeMm.height() * 10), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paintPage(painter, one, dpi, dpi);
    painter.end();
    int rightmost = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 60; y < 100; ++y)
            if (qGray(image.pixel(x, y)) < 128) rightmost = std::max(rightmost, x);
    EXPECT_GE(rightmost, int((6.35 + 20 - 0.5) * 10) - 3);
    EXPECT_LE(rightmost, int((6.35 + 20 - 0.5) * 10) + 1);
}

// A report without rows: the page header shows the values that the pipeline gives without
// rows, and the no-data band prints once under it; with rows it does not print.
class HeaderValues : public TablePipeline {
public:
    using TablePipeline::TablePipeline;
    bool valuesWithoutRows() const override { return rowCount() == 0; }
    QVariant value(const QString& field) const override {
        return rowCount() == 0 ? QVariant(QStringLiteral("<Todas>")) : TablePipeline::value(field);
    }
};

TEST_F(Generation, NoDataBandPrintsOnceWhenThereAreNoRows) {
    for (int count : {0, 1}) {
        HeaderValues rows({"EMPRESA"});
        if (count) rows.addRow({QStringLiteral("Frigorífico")});
        Report r;
        r.setPipeline(&rows);
        r.pageHeader().setHeight(6);
        r.pageHeader().add<DataField>("empresa", QRectF(0, 0, 50, 4), "EMPRESA");
        r.detail().setHeight(4);
        r.detail().add<DataField>("linha", QRectF(0, 0, 50, 4), "EMPRESA");
        r.noData().setHeight(5);
        r.noData().add<Label>("nada", QRectF(0, 1, 100, 4), QString::fromUtf8("Nenhuma etiqueta atende aos filtros informados."));
        const Document doc = r.generate();
        ASSERT_EQ(doc.pageCount(), 1) << count;
        EXPECT_EQ(texts(doc, "empresa"), QStringList({count ? QString::fromUtf8("Frigorífico") : QStringLiteral("<Todas>")}));
        EXPECT_EQ(texts(doc, "nada").size(), count ? 0 : 1);
        if (!count) {
            EXPECT_NEAR(named(doc, "nada").at(0).item->rect.top(), 6.35 + 6 + 1, 1e-9);
        }
    }
}

} // namespace

namespace {

// A text's link takes the row's values, also of fields no element prints; a group
// footer's link reads its group's last row; the dump shows what prints, not the links.
TEST_F(Generation, LinksCarryTheirRowsValuesAndStayOutOfTheDump) {
    TablePipeline rows({"A", "K", "V"}, {{1.0, QStringLiteral("x"), 1.5}, {1.0, QStringLiteral("y"), 2.0},
                                         {2.0, QStringLiteral("z"), 4.0}});
    Report r;
    r.setPipeline(&rows);
    Group& a = r.addGroup("grpA", "A");
    a.footer().setHeight(4);
    a.footer().add<SumField>("sumA", QRectF(0, 0, 30, 4), "V", &a).setLink(QStringLiteral("grupo={A}"));
    r.detail().setHeight(4);
    r.detail().add<DataField>("fldV", QRectF(0, 0, 30, 4), "V").setLink(QStringLiteral("a={A};k={K};v={V}"));
    r.detail().add<DataField>("fldA", QRectF(40, 0, 30, 4), "A");
    const Document linked = r.generate();
    QStringList links;
    for (const auto& it : linked.pages[0].items) links << it.name + "=" + it.link;
    EXPECT_EQ(links.join(' '), "fldV=a=1;k=x;v=1.5 fldA= fldV=a=1;k=y;v=2 fldA= sumA=grupo=1 "
                               "fldV=a=2;k=z;v=4 fldA= sumA=grupo=2");

    r.element<DataField>("fldV").setLink({});
    r.element<SumField>("sumA").setLink({});
    EXPECT_EQ(dumpDocument(linked), dumpDocument(r.generate()));
}

} // namespace
