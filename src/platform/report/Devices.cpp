// PDF and printer devices.
#include "report/Devices.h"

#include "report/Painter.h"

#include "files/Output.h"
#include "files/WriteError.h"

#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace report {

QPageLayout pageLayoutFor(const QSizeF& sizeMm) {
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PdfDevice::write(const Document& doc, const QString& fileName) {
    files::writeFile(fileName, [&doc](QIODevice& device) { write(doc, device); });
}

void PdfDevice::write(const Document& doc, QIODevice& device) {
    const auto failed = [](const char* what) { throw files::WriteError(files::Step::Write, QString(), 0, QString::fromLatin1(what)); };
    const qint64 start = device.pos();
    QPdfWriter writer(&device);
    writer.setTitle(doc.name);
    writer.setCreator(QStringLiteral("velso report"));
    writer.setResolution(720);
    if (!doc.pages.empty()) writer.setPageLayout(pageLayoutFor(doc.pages.front().sizeMm));
    QPainter painter;
    if (!painter.begin(&writer)) failed("the PDF writer could not start");
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(pageLayoutFor(doc.pages[i].sizeMm));
            if (!writer.newPage()) failed("the PDF writer could not start a page");
        }
        PagePainter::paintPage(painter, doc.pages[i], writer.resolution(), writer.resolution());
    }
    if (!painter.end()) failed("the PDF writer could not finish the file");
    if (device.pos() == start) failed("the PDF writer wrote nothing");
}

namespace {

bool systemDialog(QPrinter& printer, const PrintOptions& options) {
    QPrintDialog dialog(&printer);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, options.allowPrintToFile);
    return dialog.exec() == QDialog::Accepted;
}

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

} // namespace

void setPrintDialogHandler(PrintDialogHandler handler) { dialogHandler() = std::move(handler); }

bool PrinterDevice::print(const Document& doc, const PrintOptions& options) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(doc.name);
    printer.setFullPage(true);
    printer.setPaperSource(QPrinter::Auto);
    printer.setDuplex(QPrinter::DuplexNone);   // the layouts print one-sided, whatever the printer's default
    if (!doc.pages.empty()) printer.setPageLayout(pageLayoutFor(doc.pages.front().sizeMm));
    printer.setFromTo(1, std::max(1, doc.pageCount()));
    printer.setPrintRange(QPrinter::AllPages);
    if (!options.outputFileName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(options.outputFileName);
    }
    if (options.showDialog) {
        const PrintDialogHandler& handler = dialogHandler();
        if (!(handler ? handler(printer, options) : systemDialog(printer, options))) return false;
    }
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw std::runtime_error("Cannot open the printer");
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    bool first = true;
    for (int copy = 0; copy < copies; ++copy)
        for (int n = from; n <= to; ++n) {
            const Page& page = doc.pages[size_t(n - 1)];
            if (!first) {
                printer.setPageLayout(pageLayoutFor(page.sizeMm));
                printer.newPage();
            }
            first = false;
            PagePainter::paintPage(painter, page, printer.resolution(), printer.resolution());
        }
    painter.end();
    return true;
}

} // namespace report
