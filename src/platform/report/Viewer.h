// The page viewer: shows a generated report one page at a time, with navigation, zoom,
// printing, a status text, the scroll box's positions for keyboard paging, and beside
// the pages an outline, page thumbnails and text search (as the report enables them).
#pragma once

#include "report/DisplayList.h"
#include "report/PageView.h"
#include "report/Search.h"

#include <QWidget>
#include <memory>
#include <optional>

class QTabWidget;
class QSplitter;

namespace report {

class Report;
class OutlinePanel;
class ThumbnailPanel;

class PageViewer : public QWidget {
    Q_OBJECT
public:
    explicit PageViewer(QWidget* parent = nullptr);

    // The report this viewer shows; not owned.
    void setReport(Report* report) { m_report = report; }
    Report* report() const { return m_report; }
    // Generates the attached report onto the screen: its pages replace the shown ones and
    // the first page is shown. Exceptions of the report's handlers pass through.
    void printToScreen();
    // Shows pages generated elsewhere.
    void setDocument(Document doc);
    const Document* document() const { return m_doc.get(); }

    int pageCount() const { return m_doc ? m_doc->pageCount() : 0; }
    int absolutePageNo() const;   // 1-based; 0 when nothing is shown
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    // Shows page `page` (1-based); a number outside the pages shows the nearest one.
    // Always signals pageChanged, so a page field resyncs.
    void gotoPage(int page);
    QString status() const { return m_status; }

    ZoomMode zoomSetting() const { return m_view->zoomMode(); }
    void setZoomSetting(ZoomMode mode) { m_view->setZoomMode(mode); }
    int zoomPercentage() const { return m_view->zoomPercentage(); }
    void setZoomPercentage(int percent) { m_view->setZoomPercentage(percent); }
    double pixelsPerMm() const { return m_view->pixelsPerMm(); }

    // Prints the shown pages to the printer with the report's print settings (its print
    // dialog, printing to a file). False when nothing was printed.
    bool print();

    // Scroll box: positions in pixels; the range is the content's extent, so the bottom
    // position is verticalRange() - clientHeight(). Setting a position clamps it.
    int verticalPosition() const;
    void setVerticalPosition(int position);
    int verticalRange() const;
    int verticalIncrement() const;
    int horizontalPosition() const;
    void setHorizontalPosition(int position);
    int horizontalRange() const;
    int horizontalIncrement() const;
    int clientHeight() const;
    int clientWidth() const;

    // Finds the next text holding `text` (case ignored) after the last hit, shows its page
    // and highlights it; false (and the search starts over) when there is none.
    bool findNext(const QString& text);
    std::optional<SearchHit> lastHit() const { return m_hit; }

    PageView* pageView() const { return m_view; }
    OutlinePanel* outline() const { return m_outline; }
    ThumbnailPanel* thumbnails() const { return m_thumbnails; }
    SearchPanel* search() const { return m_search; }
    QWidget* sidePanel() const;

signals:
    void pageChanged();
    void statusChanged();

private:
    void showPage(int index, bool alwaysSignal);
    void setStatus(const QString& status);
    void updateSidePanel();

    Report* m_report = nullptr;
    std::shared_ptr<const Document> m_doc;
    QString m_status;
    std::optional<SearchHit> m_hit;
    QString m_hitText;
    QSplitter* m_splitter;
    QTabWidget* m_tabs;
    PageView* m_view;
    OutlinePanel* m_outline;
    ThumbnailPanel* m_thumbnails;
    SearchPanel* m_search;
};

} // namespace report
