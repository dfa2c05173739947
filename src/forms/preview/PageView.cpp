// Painting, zoom and scrolling of the page viewer's scroll box.
#include "preview/PageView.h"

#include "report/Painter.h"

#include <QPainter>
#include <QScrollBar>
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
}

void PageView::setDocument(std::shared_ptr<const Document> doc) {
    m_doc = std::move(doc);
    m_page = 0;
    m_highlight = QRectF();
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
