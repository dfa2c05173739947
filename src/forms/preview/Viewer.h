// The page viewer: shows a generated document one page at a time, with navigation, zoom,
// printing, a status text, the scroll box's positions for keyboard paging, and beside
// the pages an outline, page thumbnails and text search (as its panel options say).
#pragma once

#include "preview/PageView.h"
#include "preview/Search.h"
#include "printer/PrinterDevice.h"
#include "report/DisplayList.h"

#include <QWidget>
#include <memory>
#include <optional>

class QTabWidget;
class QSplitter;

namespace report {

class OutlinePanel;
class ThumbnailPanel;

// Which panels the viewer offers beside the pages.
struct PreviewPanels {
    bool outline = true;
    bool thumbnails = true;
    bool textSearch = true;
};

class PageViewer : public QWidget {
    Q_OBJECT
public:
    explicit PageViewer(QWidget* parent = nullptr);

    // The pages shown from now on; the first page is shown.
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

    PreviewPanels panels() const { return m_panels; }
    void setPanels(const PreviewPanels& panels);

    // What print() hands the printer device: its dialog, printing to a file.
    PrintOptions& printOptions() { return m_printOptions; }
    // Prints the shown pages through the printer device with printOptions(). False when
    // nothing was printed.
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

    PreviewPanels m_panels;
    PrintOptions m_printOptions;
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
