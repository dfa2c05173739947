// The scroll box of the page viewer: shows one page at a zoom, with dead space around it,
// scroll bars whose ranges and steps the preview's keys use, and a highlight for search.
// Texts that carry a link (DisplayItem::link) are live: the hand cursor and the link tool
// tip over them, a click reports the link and makes its text the focused one, Enter
// reports the focused text's link again, Left and Right move the focus among them.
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

    // The tool tip over a linked text.
    void setLinkToolTip(const QString& text) { m_linkToolTip = text; }
    const QString& linkToolTip() const { return m_linkToolTip; }
    // The linked item of the shown page at a viewport position; null when none.
    const DisplayItem* linkAt(const QPoint& viewportPos) const;
    // The viewport position of the centre of a page rectangle.
    QPoint viewportPosOf(const QRectF& rectMm) const;
    // The focused linked text of the shown page (-1: none), by its index among the page's items.
    int focusedLink() const { return m_focusedLink; }
    void setFocusedLink(int itemIndex);

signals:
    void linkActivated(const QString& link);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    const Page* currentPage() const;
    QSizeF pageSizeMm() const;
    QPoint pageOrigin() const;   // viewport position of the page's top-left corner
    void updateScrollBars();
    void moveLinkFocus(int step);
    int linkIndexAt(const QPoint& viewportPos) const;

    std::shared_ptr<const Document> m_doc;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::PageWidth;
    int m_zoomPercent = 100;
    int m_deadSpace = 30;
    QColor m_pageColor;
    QColor m_background;
    QRectF m_highlight;
    QString m_linkToolTip;
    int m_focusedLink = -1;
};

} // namespace report
