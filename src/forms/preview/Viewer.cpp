// The page viewer.
#include "preview/Viewer.h"

#include "preview/Outline.h"
#include "preview/Thumbnails.h"

#include <QHBoxLayout>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>

namespace report {

PageViewer::PageViewer(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_tabs = new QTabWidget(m_splitter);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    m_tabs->setUsesScrollButtons(false);   // all three tabs in view; the panel takes their width
    m_outline = new OutlinePanel(this);
    m_thumbnails = new ThumbnailPanel(this);
    m_search = new SearchPanel(this);
    m_view = new PageView(m_splitter);
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_view);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({240, 800});
    layout->addWidget(m_splitter);
    updateSidePanel();
}

QWidget* PageViewer::sidePanel() const { return m_tabs; }

void PageViewer::updateSidePanel() {
    m_tabs->clear();
    m_outline->setVisible(m_panels.outline);
    m_thumbnails->setVisible(m_panels.thumbnails);
    m_search->setVisible(m_panels.textSearch);
    if (m_panels.outline) m_tabs->addTab(m_outline, QStringLiteral("Estrutura"));
    if (m_panels.thumbnails) m_tabs->addTab(m_thumbnails, QStringLiteral("Miniaturas"));
    if (m_panels.textSearch) m_tabs->addTab(m_search, QStringLiteral("Localizar"));
    m_tabs->setVisible(m_panels.outline || m_panels.thumbnails || m_panels.textSearch);
}

void PageViewer::setPanels(const PreviewPanels& panels) {
    m_panels = panels;
    updateSidePanel();
}

void PageViewer::setDocument(Document doc) {
    m_doc = std::make_shared<const Document>(std::move(doc));
    m_hit.reset();
    m_view->setDocument(m_doc);
    m_outline->rebuild(*m_doc);
    m_thumbnails->setDocument(m_doc);
    showPage(0, true);
}

int PageViewer::absolutePageNo() const { return m_doc && m_doc->pageCount() > 0 ? m_view->pageIndex() + 1 : 0; }

void PageViewer::showPage(int index, bool alwaysSignal) {
    const int before = m_view->pageIndex();
    m_view->setPageIndex(index);
    m_view->verticalScrollBar()->setValue(0);
    const int now = m_view->pageIndex();
    m_thumbnails->showCurrent(now);
    setStatus(pageCount() > 0 ? QStringLiteral("Página %1 de %2").arg(now + 1).arg(pageCount()) : QString());
    if (alwaysSignal || before != now) emit pageChanged();
}

void PageViewer::setStatus(const QString& status) {
    if (status == m_status) return;
    m_status = status;
    emit statusChanged();
}

void PageViewer::firstPage() { showPage(0, false); }
void PageViewer::priorPage() { showPage(m_view->pageIndex() - 1, false); }
void PageViewer::nextPage() { showPage(m_view->pageIndex() + 1, false); }
void PageViewer::lastPage() { showPage(pageCount() - 1, false); }
void PageViewer::gotoPage(int page) { showPage(page - 1, true); }

bool PageViewer::print() {
    if (!m_doc) return false;
    return PrinterDevice(m_printOptions).print(*m_doc);
}

int PageViewer::verticalPosition() const { return m_view->verticalScrollBar()->value(); }
void PageViewer::setVerticalPosition(int position) { m_view->verticalScrollBar()->setValue(position); }
int PageViewer::verticalRange() const {
    const QScrollBar* bar = m_view->verticalScrollBar();
    return bar->maximum() + bar->pageStep();
}
int PageViewer::verticalIncrement() const { return m_view->verticalScrollBar()->singleStep(); }
int PageViewer::horizontalPosition() const { return m_view->horizontalScrollBar()->value(); }
void PageViewer::setHorizontalPosition(int position) { m_view->horizontalScrollBar()->setValue(position); }
int PageViewer::horizontalRange() const {
    const QScrollBar* bar = m_view->horizontalScrollBar();
    return bar->maximum() + bar->pageStep();
}
int PageViewer::horizontalIncrement() const { return m_view->horizontalScrollBar()->singleStep(); }
int PageViewer::clientHeight() const { return m_view->viewport()->height(); }
int PageViewer::clientWidth() const { return m_view->viewport()->width(); }

bool PageViewer::findNext(const QString& text) {
    if (!m_doc) return false;
    if (text.compare(m_hitText, Qt::CaseInsensitive) != 0) m_hit.reset();
    m_hitText = text;
    m_hit = TextSearch::findNext(*m_doc, text, m_hit);
    if (!m_hit) { m_view->setHighlight(QRectF()); return false; }
    if (m_hit->page != m_view->pageIndex()) showPage(m_hit->page, false);
    const QRectF rect = m_doc->pages[size_t(m_hit->page)].items[size_t(m_hit->item)].rect;
    m_view->setHighlight(rect);
    m_view->ensureVisibleMm(rect);
    return true;
}

} // namespace report
