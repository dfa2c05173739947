// A banded report: page setup, document information, data pipeline, bands, groups and
// events. generate() walks the pipeline once into a Document of display lists; the
// caller hands that document to a device (report/Device.h), which holds its own options.
#pragma once

#include "report/Band.h"
#include "report/DisplayList.h"
#include "report/Pipeline.h"

#include <QMarginsF>
#include <QPageSize>
#include <functional>
#include <stdexcept>

namespace report {

enum class Orientation { Portrait, Landscape };
enum class PaperBin { Default };
struct PageSetup {
    QPageSize::PageSizeId paper = QPageSize::A4;
    Orientation orientation = Orientation::Portrait;
    QMarginsF marginsMm{6.35, 6.35, 6.35, 6.35};
    PaperBin bin = PaperBin::Default;

    QSizeF sizeMm() const;              // oriented page size
    double printableWidthMm() const { return sizeMm().width() - marginsMm.left() - marginsMm.right(); }
};

class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup& pageSetup() { return m_page; }
    const PageSetup& pageSetup() const { return m_page; }
    const QString& documentName() const { return m_documentName; }
    void setDocumentName(const QString& name) { m_documentName = name; }
    // What a printed file is named after and carries as its title; empty: the document name.
    QString title() const { return m_title.isEmpty() ? m_documentName : m_title; }
    void setTitle(const QString& title) { m_title = title; }
    // The author a printed file carries (the session's user).
    const QString& author() const { return m_author; }
    void setAuthor(const QString& author) { m_author = author; }

    // The rows; not owned. No pipeline prints like an empty one.
    void setPipeline(DataPipeline* pipeline) { m_pipeline = pipeline; }
    DataPipeline* pipeline() const { return m_pipeline; }

    // The clock of the print date; tests set a fixed one.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

    // Runs at the start of each generation, before anything is printed.
    void setBeforePrint(std::function<void()> handler) { m_beforePrint = std::move(handler); }
    const std::function<void()>& beforePrint() const { return m_beforePrint; }

    Band& pageHeader() { return m_pageHeader; }
    Band& detail() { return m_detail; }
    Band& summary() { return m_summary; }
    Band& pageFooter() { return m_pageFooter; }
    // Printed once below the page header when the pipeline gives no row at all.
    Band& noData() { return m_noData; }
    const Band& noData() const { return m_noData; }
    const Band& pageHeader() const { return m_pageHeader; }
    const Band& detail() const { return m_detail; }
    const Band& summary() const { return m_summary; }
    const Band& pageFooter() const { return m_pageFooter; }
    // A page of its own after the rows (after the summary, or the no-data band), printed
    // when its before-print handler leaves it visible: a chart or a recap. That page's
    // header keeps only the page header's items that start within its first
    // closingPageHeaderMm (0: the whole header), for a page without the column headings.
    Band& closingPage() { return m_closingPage; }
    const Band& closingPage() const { return m_closingPage; }
    double closingPageHeaderMm() const { return m_closingPageHeaderMm; }
    void setClosingPageHeaderMm(double mm) { m_closingPageHeaderMm = mm; }

    // Groups nest in the order they are added: the first is the outermost.
    Group& addGroup(const QString& name, const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return m_groups; }
    Group* group(const QString& name) const;

    // Any element of any band by name (case ignored); nullptr when there is none.
    Element* findElement(const QString& name) const;
    // The element of that name and kind; throws std::out_of_range otherwise.
    template <class T>
    T& element(const QString& name) const {
        if (T* e = dynamic_cast<T*>(findElement(name))) return *e;
        throw std::out_of_range(("Report element not found: " + name).toStdString());
    }
    // Every band, page header first, in printing order within a page.
    std::vector<const Band*> bands() const;

    // Walks the pipeline once and returns the pages, with the title and author. Handlers'
    // exceptions pass through.
    Document generate();

private:
    PageSetup m_page;
    QString m_documentName = QStringLiteral("Report");
    QString m_title;
    QString m_author;
    DataPipeline* m_pipeline = nullptr;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_beforePrint;
    Band m_pageHeader{BandKind::PageHeader};
    Band m_detail{BandKind::Detail};
    Band m_summary{BandKind::Summary};
    Band m_noData{BandKind::NoData};
    Band m_pageFooter{BandKind::PageFooter};
    Band m_closingPage{BandKind::ClosingPage};
    double m_closingPageHeaderMm = 0.0;
    std::vector<std::unique_ptr<Group>> m_groups;
};

} // namespace report
