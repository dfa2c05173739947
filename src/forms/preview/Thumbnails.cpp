// Thumbnail pictures of pages.
#include "preview/Thumbnails.h"

#include "report/Painter.h"
#include "preview/Viewer.h"

#include <QPainter>

namespace report {

void ThumbnailModel::setDocument(std::shared_ptr<const Document> doc) {
    beginResetModel();
    m_doc = std::move(doc);
    m_cache.assign(m_doc ? m_doc->pages.size() : 0, QImage());
    endResetModel();
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !m_doc ? 0 : m_doc->pageCount();
}

QImage ThumbnailModel::render(int page) const {
    const Page& p = m_doc->pages[size_t(page)];
    const double ppm = kWidth / p.sizeMm.width();
    QImage image(kWidth, int(p.sizeMm.height() * ppm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paintPage(painter, p, ppm * 25.4, ppm * 25.4);
    painter.setPen(Qt::gray);
    painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
    return image;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
    if (!m_doc || !index.isValid() || index.row() >= m_doc->pageCount()) return {};
    if (role == Qt::DisplayRole) return QString::number(index.row() + 1);
    if (role == Qt::DecorationRole) {
        QImage& cached = m_cache[size_t(index.row())];
        if (cached.isNull()) cached = render(index.row());
        return cached;
    }
    return {};
}

ThumbnailPanel::ThumbnailPanel(PageViewer* viewer) : QListView(viewer), m_model(new ThumbnailModel(this)), m_viewer(viewer) {
    setModel(m_model);
    setViewMode(QListView::IconMode);
    setFlow(QListView::TopToBottom);
    setWrapping(false);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    setIconSize(QSize(ThumbnailModel::kWidth, ThumbnailModel::kWidth * 297 / 210));
    setSpacing(6);
    setFocusPolicy(Qt::ClickFocus);
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { m_viewer->gotoPage(index.row() + 1); });
}

void ThumbnailPanel::setDocument(std::shared_ptr<const Document> doc) {
    if (doc && !doc->pages.empty()) {
        const QSizeF page = doc->pages.front().sizeMm;
        setIconSize(QSize(ThumbnailModel::kWidth, int(ThumbnailModel::kWidth * page.height() / page.width()) + 1));
    }
    m_model->setDocument(std::move(doc));
}

void ThumbnailPanel::showCurrent(int pageIndex) {
    const QModelIndex index = m_model->index(pageIndex);
    if (!index.isValid()) return;
    setCurrentIndex(index);
    scrollTo(index);
}

} // namespace report
