// Building and following the outline.
#include "preview/Outline.h"

#include "preview/Viewer.h"

namespace report {

namespace {
constexpr int kPageRole = Qt::UserRole;
constexpr int kTopRole = Qt::UserRole + 1;

QTreeWidgetItem* node(const QString& text, int page, double topMm) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kPageRole, page);
    item->setData(0, kTopRole, topMm);
    return item;
}
}

OutlinePanel::OutlinePanel(PageViewer* viewer) : QTreeWidget(viewer), m_viewer(viewer) {
    setHeaderHidden(true);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { open(item); });
    connect(this, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { open(item); });
}

void OutlinePanel::rebuild(const Document& doc) {
    clear();
    std::vector<QTreeWidgetItem*> pages;
    for (const auto& p : doc.pages) {
        pages.push_back(node(QStringLiteral("Página %1").arg(p.number), p.number, 0.0));
        addTopLevelItem(pages.back());
    }
    std::vector<QTreeWidgetItem*> open;   // last node per group level on the current page
    int currentPage = 0;
    for (const auto& e : doc.outline) {
        if (e.page < 1 || e.page > int(pages.size())) continue;
        if (e.page != currentPage) { open.clear(); currentPage = e.page; }
        open.resize(size_t(e.level));
        QTreeWidgetItem* parent = open.empty() || !open.back() ? pages[size_t(e.page - 1)] : open.back();
        QTreeWidgetItem* item = node(e.text, e.page, e.topMm);
        parent->addChild(item);
        open.push_back(item);
    }
    expandAll();
}

void OutlinePanel::open(QTreeWidgetItem* item) {
    if (!item) return;
    m_viewer->gotoPage(item->data(0, kPageRole).toInt());
    m_viewer->pageView()->scrollToMm(item->data(0, kTopRole).toDouble());
}

} // namespace report
