// The scroll box of the page viewer: shows one page at a zoom, with dead space around it,
// scroll bars whose ranges and steps the preview's keys use, and a highlight for search.
#pragma once

#include "report/DisplayList.h"

#include <QAbstractScrollArea>
#include <memory>

namespace report {

enum class ZoomMode { PageWidth, WholePage, Percentage };

class PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setDocument(std::shared_ptr<const Document> doc);
    void setPageIndex(int index);   // 0-based, clamped
    int pageIndex() const { return m_page; }

    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomMode(ZoomMode mode);
    int zoomPercentage() const { return m_zoomPercent; }
    void setZoomPercentage(int percent);   // switches to ZoomMode::Percentage
    double pixelsPerMm() const;

    int deadSpace() const { return m_deadSpace; }
    void setDeadSpace(int pixels);
    void setPageColor(const QColor& color) { m_pageColor = color; viewport()->update(); }
    void setBackgroundColor(const QColor& color) { m_background = color; viewport()->update(); }

    void setHighlight(const QRectF& rectMm);   // empty: none
    QRectF highlight() const { return m_highlight; }
    void ensureVisibleMm(const QRectF& rectMm);
    void scrollToMm(double topMm);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    const Page* currentPage() const;
    QSizeF pageSizeMm() const;
    QPoint pageOrigin() const;   // viewport position of the page's top-left corner
    void updateScrollBars();

    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_zoomPercent = 100;
    int m_deadSpace = 30;
    QColor m_pageColor;
    QColor m_background;
    QRectF m_highlight;
};

} // namespace report
