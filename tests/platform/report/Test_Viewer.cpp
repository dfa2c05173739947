// The page viewer: a generated document on the screen, navigation with its signals and status,
// zoom modes, scroll box figures, outline, thumbnails and text search.
#include "Support.h"

#include "preview/Outline.h"
#include "preview/Thumbnails.h"
#include "preview/Viewer.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace report;
using namespace testsupport;

namespace {

class Viewer : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApp(); }
    void SetUp() override {
        buildListing(m_report, m_rows.get());
        m_viewer.resize(900, 700);
        m_viewer.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_viewer));
    }
    PinnedLocale m_locale;
    std::unique_ptr<TablePipeline> m_rows = manyRows(70);
    Report m_report;
    PageViewer m_viewer;
};

TEST_F(Viewer, NavigatesAndReportsPageAndStatus) {
    QSignalSpy pages(&m_viewer, &PageViewer::pageChanged);
    QSignalSpy status(&m_viewer, &PageViewer::statusChanged);
    EXPECT_EQ(m_viewer.absolutePageNo(), 0);
    m_viewer.setDocument(m_report.generate());
    const int count = m_viewer.pageCount();
    ASSERT_GE(count, 2);
    EXPECT_EQ(m_viewer.absolutePageNo(), 1);
    EXPECT_EQ(m_viewer.status(), QStringLiteral("Página 1 de %1").arg(count));
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(status.count(), 1);

    struct Step { const char* name; std::function<void()> act; int expected; };
    const Step steps[] = {
        {"next", [&] { m_viewer.nextPage(); }, 2},
        {"last", [&] { m_viewer.lastPage(); }, count},
        {"next_at_end", [&] { m_viewer.nextPage(); }, count},
        {"prior", [&] { m_viewer.priorPage(); }, count - 1},
        {"first", [&] { m_viewer.firstPage(); }, 1},
        {"prior_at_start", [&] { m_viewer.priorPage(); }, 1},
        {"goto", [&] { m_viewer.gotoPage(2); }, 2},
        {"goto_zero", [&] { m_viewer.gotoPage(0); }, 1},
        {"goto_beyond", [&] { m_viewer.gotoPage(999); }, count},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(m_viewer.absolutePageNo(), s.expected) << s.name;
        EXPECT_EQ(m_viewer.status(), QStringLiteral("Página %1 de %2").arg(s.expected).arg(count)) << s.name;
    }
    const int before = pages.count();
    m_viewer.gotoPage(count);   // same page: still signalled, so a page field resyncs
    EXPECT_EQ(pages.count(), before + 1);
}

TEST_F(Viewer, ZoomModesAndScrollBox) {
    m_viewer.setDocument(m_report.generate());
    const double width = m_viewer.pixelsPerMm();
    EXPECT_EQ(m_viewer.zoomSetting(), ZoomMode::PageWidth);
    EXPECT_NEAR(width * 210.0, m_viewer.clientWidth() - 2 * m_viewer.pageView()->deadSpace(), 1.0);
    m_viewer.setZoomSetting(ZoomMode::WholePage);
    EXPECT_LE(m_viewer.pixelsPerMm() * 297.0, m_viewer.clientHeight() - 2 * m_viewer.pageView()->deadSpace() + 1.0);
    EXPECT_EQ(m_viewer.verticalRange() - m_viewer.clientHeight(), 0);   // whole page: nothing to scroll
    m_viewer.setZoomPercentage(150);
    EXPECT_EQ(m_viewer.zoomSetting(), ZoomMode::Percentage);
    EXPECT_NEAR(m_viewer.pixelsPerMm(), m_viewer.logicalDpiX() / 25.4 * 1.5, 1e-9);

    const int bottom = m_viewer.verticalRange() - m_viewer.clientHeight();
    ASSERT_GT(bottom, 0);
    m_viewer.setVerticalPosition(bottom + 500);
    EXPECT_EQ(m_viewer.verticalPosition(), bottom);   // clamped
    m_viewer.setVerticalPosition(-5);
    EXPECT_EQ(m_viewer.verticalPosition(), 0);
    EXPECT_GT(m_viewer.verticalIncrement(), 0);
    m_viewer.setHorizontalPosition(1 << 20);
    EXPECT_EQ(m_viewer.horizontalPosition(), m_viewer.horizontalRange() - m_viewer.clientWidth());
    // A new page starts at its top.
    m_viewer.setVerticalPosition(bottom);
    m_viewer.nextPage();
    EXPECT_EQ(m_viewer.verticalPosition(), 0);
}

TEST_F(Viewer, OutlineThumbnailsAndSearchLeadToPages) {
    m_viewer.setDocument(m_report.generate());
    const int count = m_viewer.pageCount();
    OutlinePanel* outline = m_viewer.outline();
    ASSERT_EQ(outline->topLevelItemCount(), count);   // a node per page
    int groupNodes = 0;
    QTreeWidgetItem* lastGroup = nullptr;
    for (int i = 0; i < count; ++i) {
        groupNodes += outline->topLevelItem(i)->childCount();
        if (outline->topLevelItem(i)->childCount()) lastGroup = outline->topLevelItem(i)->child(0);
    }
    EXPECT_EQ(groupNodes, 7);   // lines 10 .. 70
    ASSERT_TRUE(lastGroup);
    emit outline->itemClicked(lastGroup, 0);
    EXPECT_EQ(m_viewer.absolutePageNo(), count);

    ThumbnailPanel* thumbs = m_viewer.thumbnails();
    ASSERT_EQ(thumbs->model()->rowCount(), count);
    const QImage picture = thumbs->model()->index(0, 0).data(Qt::DecorationRole).value<QImage>();
    EXPECT_EQ(picture.width(), ThumbnailModel::kWidth);
    emit thumbs->clicked(thumbs->model()->index(1, 0));
    EXPECT_EQ(m_viewer.absolutePageNo(), 2);

    ASSERT_TRUE(m_viewer.findNext("produto 70"));
    EXPECT_EQ(m_viewer.absolutePageNo(), count);
    EXPECT_FALSE(m_viewer.pageView()->highlight().isEmpty());
    EXPECT_FALSE(m_viewer.findNext("produto 70"));   // no further hit; the next search starts over
    EXPECT_TRUE(m_viewer.pageView()->highlight().isEmpty());
    ASSERT_TRUE(m_viewer.findNext("Produto 1"));
    EXPECT_EQ(m_viewer.absolutePageNo(), 1);
    EXPECT_FALSE(m_viewer.findNext("não existe"));
}

TEST_F(Viewer, PanelOptionsHideSidePanels) {
    m_viewer.setPanels({.outline = false, .thumbnails = false, .textSearch = false});
    m_viewer.setDocument(m_report.generate());
    EXPECT_FALSE(m_viewer.sidePanel()->isVisible());
    // A paint of every zoom does not fail (the screen device draws the same display lists).
    for (ZoomMode mode : {ZoomMode::PageWidth, ZoomMode::WholePage}) {
        m_viewer.setZoomSetting(mode);
        EXPECT_FALSE(m_viewer.grab().isNull());
    }
}

} // namespace

namespace {

// Linked texts of the shown page are live: hand cursor and tool tip over them, a click
// reports the link and focuses its text, Enter reports it again, Right and Left move
// among them. A document without links leaves the view out of the focus chain.
TEST_F(Viewer, LinkedTextsReportClicksAndEnter) {
    PageView& view = *m_viewer.pageView();
    m_viewer.setDocument(m_report.generate());
    EXPECT_EQ(view.focusPolicy(), Qt::NoFocus);

    Document doc = m_report.generate();
    std::vector<int> linked;
    for (size_t i = 0; i < doc.pages[0].items.size(); ++i)
        if (doc.pages[0].items[i].kind == DisplayItem::Kind::Text && linked.size() < 3) {
            doc.pages[0].items[i].link = QStringLiteral("item %1").arg(i);
            linked.push_back(int(i));
        }
    ASSERT_EQ(linked.size(), 3u);
    m_viewer.setDocument(doc);
    view.setLinkToolTip(QStringLiteral("Abrir"));
    EXPECT_EQ(view.focusPolicy(), Qt::ClickFocus);
    QSignalSpy activated(&view, &PageView::linkActivated);

    const QPoint over = view.viewportPosOf(doc.pages[0].items[size_t(linked[1])].rect);
    QMouseEvent move(QEvent::MouseMove, over, view.viewport()->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &move);
    EXPECT_EQ(view.viewport()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(view.viewport()->toolTip(), QStringLiteral("Abrir"));
    ASSERT_NE(view.linkAt(over), nullptr);
    EXPECT_EQ(view.linkAt(over)->link, QStringLiteral("item %1").arg(linked[1]));
    EXPECT_EQ(view.linkAt(QPoint(2, 2)), nullptr);

    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, over);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toString(), QStringLiteral("item %1").arg(linked[1]));
    EXPECT_EQ(view.focusedLink(), linked[1]);

    const struct { Qt::Key key; int focused; } keys[] = {
        {Qt::Key_Right, linked[2]}, {Qt::Key_Right, linked[2]}, {Qt::Key_Left, linked[1]}, {Qt::Key_Left, linked[0]}};
    for (const auto& k : keys) {
        QTest::keyClick(&view, k.key);
        EXPECT_EQ(view.focusedLink(), k.focused);
    }
    QTest::keyClick(&view, Qt::Key_Return);
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toString(), QStringLiteral("item %1").arg(linked[0]));

    m_viewer.nextPage();   // another page: nothing focused, Enter reports nothing
    EXPECT_EQ(view.focusedLink(), -1);
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(activated.count(), 0);
}

} // namespace
