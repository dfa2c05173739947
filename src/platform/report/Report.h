// A banded report: page setup, output settings, data pipeline, bands, groups and events.
// generate() walks the pipeline once into a Document of display lists; print() sends
// the document to the report's device ("Screen", "Printer" or "PDFFile").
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
enum class DeviceType { Screen, Printer, PdfFile };

// "Screen", "Printer", "PDFFile" (the names settings and callers use); unknown names throw.
QString deviceTypeName(DeviceType type);
DeviceType deviceTypeFromName(const QString& name);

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

    DeviceType deviceType() const { return m_device; }
    void setDeviceType(DeviceType type) { m_device = type; }
    const QString& outputFileName() const { return m_outputFile; }
    void setOutputFileName(const QString& path) { m_outputFile = path; }
    bool showPrintDialog() const { return m_showPrintDialog; }
    void setShowPrintDialog(bool on) { m_showPrintDialog = on; }
    // Printing to a file: when set, the Printer device writes this PDF through the printer
    // driver instead of a real printer (headless runs and tests print this way).
    const QString& printToFileName() const { return m_printToFile; }
    void setPrintToFileName(const QString& path) { m_printToFile = path; }
    // Whether the print dialog offers printing to a PDF file (it does unless turned off).
    bool allowPrintToFile() const { return m_allowPrintToFile; }
    void setAllowPrintToFile(bool on) { m_allowPrintToFile = on; }

    // What the preview offers besides the pages.
    bool outlineVisible() const { return m_outline; }
    void setOutlineVisible(bool on) { m_outline = on; }
    bool thumbnailsVisible() const { return m_thumbnails; }
    void setThumbnailsVisible(bool on) { m_thumbnails = on; }
    bool textSearchVisible() const { return m_textSearch; }
    void setTextSearchVisible(bool on) { m_textSearch = on; }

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

    // Walks the pipeline once and returns the pages. Handlers' exceptions pass through.
    Document generate();
    // Generates and sends the pages to the device. False when the user cancelled the
    // print dialog. Throws std::runtime_error when the device cannot be written
    // (files::WriteError, naming the file, for a PDF file).
    bool print();

private:
    PageSetup m_page;
    QString m_documentName = QStringLiteral("Report");
    QString m_title;
    QString m_author;
    DataPipeline* m_pipeline = nullptr;
    DeviceType m_device = DeviceType::Screen;
    QString m_outputFile;
    QString m_printToFile;
    bool m_showPrintDialog = true;
    bool m_allowPrintToFile = true;
    bool m_outline = true;
    bool m_thumbnails = true;
    bool m_textSearch = true;
    std::function<QDateTime()> m_clock;
    std::function<void()> m_beforePrint;
    Band m_pageHeader{BandKind::PageHeader};
    Band m_detail{BandKind::Detail};
    Band m_summary{BandKind::Summary};
    Band m_noData{BandKind::NoData};
    Band m_pageFooter{BandKind::PageFooter};
    std::vector<std::unique_ptr<Group>> m_groups;
};

} // namespace report
