// Painting, zoom and scrolling of the page viewer's scroll box.
#include "preview/PageView.h"

#include "report/Painter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace report {

namespace {
constexpr int kScrollStep = 16;   // pixels per arrow step
constexpr double kMinPixelsPerMm = 0.05;
}

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);   // a stable width for page-width zoom
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    m_pageColor = palette().color(QPalette::Base);
    m_background = palette().color(QPalette::Dark);
    verticalScrollBar()->setSingleStep(kScrollStep);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    viewport()->setMouseTracking(true);
}

void PageView::setDocument(std::shared_ptr<const Document> doc) {
    m_doc = std::move(doc);
    m_page = 0;
    m_highlight = QRectF();
    m_focusedLink = -1;
    // Only a document with links takes the focus, so plain previews keep their keys.
    bool linked = false;
    if (m_doc)
        for (const Page& p : m_doc->pages)
            linked = linked || std::any_of(p.items.begin(), p.items.end(), [](const DisplayItem& i) { return !i.link.isEmpty(); });
    setFocusPolicy(linked ? Qt::ClickFocus : Qt::NoFocus);
    updateScrollBars();
    viewport()->update();
}

const Page* PageView::currentPage() const {
    if (!m_doc || m_doc->pages.empty()) return nullptr;
    return &m_doc->pages[size_t(m_page)];
}

QSizeF PageView::pageSizeMm() const {
    const Page* p = currentPage();
    return p ? p->sizeMm : QSizeF(210, 297);
}

void PageView::setPageIndex(int index) {
    const int count = m_doc ? m_doc->pageCount() : 0;
    m_page = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    m_highlight = QRectF();
    m_focusedLink = -1;
    updateScrollBars();
    viewport()->update();
}

void PageView::setZoomMode(ZoomMode mode) {
    m_zoomMode = mode;
    updateScrollBars();
    viewport()->update();
}

void PageView::setZoomPercentage(int percent) {
    m_zoomPercent = std::max(1, percent);
    setZoomMode(ZoomMode::Percentage);
}

void PageView::setDeadSpace(int pixels) {
    m_deadSpace = std::max(0, pixels);
    updateScrollBars();
    viewport()->update();
}

double PageView::pixelsPerMm() const {
    const QSizeF size = pageSizeMm();
    const double room = 2.0 * m_deadSpace;
    const double fitWidth = (viewport()->width() - room) / size.width();
    switch (m_zoomMode) {
    case ZoomMode::PageWidth: return std::max(kMinPixelsPerMm, fitWidth);
    case ZoomMode::WholePage:
        return std::max(kMinPixelsPerMm, std::min(fitWidth, (viewport()->height() - room) / size.height()));
    case ZoomMode::Percentage: break;
    }
    return logicalDpiX() / 25.4 * m_zoomPercent / 100.0;
}

void PageView::updateScrollBars() {
    const QSizeF size = pageSizeMm();
    const double ppm = pixelsPerMm();
    const int contentW = int(std::ceil(size.width() * ppm)) + 2 * m_deadSpace;
    const int contentH = int(std::ceil(size.height() * ppm)) + 2 * m_deadSpace;
    const QSize vp = viewport()->size();
    horizontalScrollBar()->setPageStep(vp.width());
    horizontalScrollBar()->setRange(0, std::max(0, contentW - vp.width()));
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setRange(0, std::max(0, contentH - vp.height()));
}

QPoint PageView::pageOrigin() const {
    const int pageW = int(std::ceil(pageSizeMm().width() * pixelsPerMm()));
    const int contentW = pageW + 2 * m_deadSpace;
    const int x = contentW < viewport()->width() ? (viewport()->width() - pageW) / 2 : m_deadSpace - horizontalScrollBar()->value();
    return {x, m_deadSpace - verticalScrollBar()->value()};
}

void PageView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PageView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_background);
    const Page* page = currentPage();
    const double ppm = pixelsPerMm();
    const QSizeF size = pageSizeMm();
    const QRect pageRect(pageOrigin(), QSize(int(std::ceil(size.width() * ppm)), int(std::ceil(size.height() * ppm))));
    painter.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(pageRect, m_pageColor);
    if (!page) return;
    painter.translate(pageRect.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), pageRect.size()));
    PagePainter::paintPage(painter, *page, ppm * 25.4, ppm * 25.4);
    if (!m_highlight.isEmpty()) {
        const QRectF r(m_highlight.x() * ppm, m_highlight.y() * ppm, m_highlight.width() * ppm, m_highlight.height() * ppm);
        painter.fillRect(r.adjusted(-1, -1, 1, 1), QColor(255, 200, 0, 110));
    }
    if (m_focusedLink >= 0) {
        const QRectF f = page->items[size_t(m_focusedLink)].rect;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        painter.drawRect(QRectF(f.x() * ppm, f.y() * ppm, f.width() * ppm, f.height() * ppm).adjusted(-1, -1, 1, 1));
    }
}

// ---- linked texts ---------------------------------------------------------------------

int PageView::linkIndexAt(const QPoint& viewportPos) const {
    const Page* page = currentPage();
    if (!page) return -1;
    const double ppm = pixelsPerMm();
    const QPointF mm = QPointF(viewportPos - pageOrigin()) / ppm;
    for (size_t i = 0; i < page->items.size(); ++i) {
        const DisplayItem& item = page->items[i];
        if (!item.link.isEmpty() && item.rect.contains(mm)) return int(i);
    }
    return -1;
}

const DisplayItem* PageView::linkAt(const QPoint& viewportPos) const {
    const int index = linkIndexAt(viewportPos);
    return index < 0 ? nullptr : &currentPage()->items[size_t(index)];
}

QPoint PageView::viewportPosOf(const QRectF& rectMm) const {
    return pageOrigin() + (rectMm.center() * pixelsPerMm()).toPoint();
}

void PageView::setFocusedLink(int itemIndex) {
    const Page* page = currentPage();
    const bool valid = page && itemIndex >= 0 && size_t(itemIndex) < page->items.size() &&
                       !page->items[size_t(itemIndex)].link.isEmpty();
    m_focusedLink = valid ? itemIndex : -1;
    if (valid) ensureVisibleMm(page->items[size_t(itemIndex)].rect);
    viewport()->update();
}

// The next (step 1) or previous (-1) linked text in the page's order; none focused starts
// from the first or the last.
void PageView::moveLinkFocus(int step) {
    const Page* page = currentPage();
    if (!page) return;
    const int count = int(page->items.size());
    for (int i = m_focusedLink < 0 ? (step > 0 ? 0 : count - 1) : m_focusedLink + step; i >= 0 && i < count; i += step)
        if (!page->items[size_t(i)].link.isEmpty()) {
            setFocusedLink(i);
            return;
        }
}

void PageView::mouseMoveEvent(QMouseEvent* event) {
    const bool overLink = linkIndexAt(event->position().toPoint()) >= 0;
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->setToolTip(overLink ? m_linkToolTip : QString());
    QAbstractScrollArea::mouseMoveEvent(event);
}

void PageView::mousePressEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? linkIndexAt(event->position().toPoint()) : -1;
    if (index < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    setFocusedLink(index);
    emit linkActivated(currentPage()->items[size_t(index)].link);
}

void PageView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_focusedLink >= 0) {
            emit linkActivated(currentPage()->items[size_t(m_focusedLink)].link);
            return;
        }
        break;
    case Qt::Key_Right: moveLinkFocus(1); return;
    case Qt::Key_Left: moveLinkFocus(-1); return;
    default: break;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PageView::setHighlight(const QRectF& rectMm) {
    m_highlight = rectMm;
    viewport()->update();
}

void PageView::ensureVisibleMm(const QRectF& rectMm) {
    const double ppm = pixelsPerMm();
    const int top = m_deadSpace + int(rectMm.top() * ppm);
    const int bottom = m_deadSpace + int(std::ceil(rectMm.bottom() * ppm));
    QScrollBar* v = verticalScrollBar();
    if (top < v->value()) v->setValue(top - m_deadSpace);
    else if (bottom > v->value() + viewport()->height()) v->setValue(bottom - viewport()->height() + m_deadSpace);
    const int left = m_deadSpace + int(rectMm.left() * ppm);
    QScrollBar* h = horizontalScrollBar();
    if (left < h->value() || left > h->value() + viewport()->width()) h->setValue(left - m_deadSpace);
    viewport()->update();
}

void PageView::scrollToMm(double topMm) {
    verticalScrollBar()->setValue(int(topMm * pixelsPerMm()));
    viewport()->update();
}

} // namespace report
