// PDF and printer devices. The printer's messages to the user are in the session's
// language.
#include "report/Devices.h"

#include "core/LocalFailure.h"

#include "report/Painter.h"
#include "report/PdfInfo.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"
#include "ui/Translation.h"

#include "files/Output.h"
#include "files/WriteError.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <stdexcept>

namespace report {

namespace {
const QString kCreator = QStringLiteral("VELSO ERP");
}

QPageLayout pageLayoutFor(const QSizeF& sizeMm) {
    const bool landscape = sizeMm.width() > sizeMm.height();
    const QSizeF portrait = landscape ? sizeMm.transposed() : sizeMm;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PdfDevice::write(const Document& doc, const QString& fileName) {
    files::writeFile(fileName, [&doc](QIODevice& device) { write(doc, device); });
}

// The PDF is made in memory, then given its information (title, author) and written in
// one checked piece: a device that fails halfway never passes for a finished file.
void PdfDevice::write(const Document& doc, QIODevice& device) {
    const auto failed = [](const char* what) { throw files::WriteError(files::Step::Write, QString(), 0, QString::fromLatin1(what)); };
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(doc.title.isEmpty() ? doc.name : doc.title);
        writer.setCreator(kCreator);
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
    }
    QByteArray pdf = buffer.data();
    if (pdf.isEmpty()) failed("the PDF writer wrote nothing");
    pdf += pdfInfoUpdate(pdf, {doc.title.isEmpty() ? doc.name : doc.title, doc.author, kCreator});
    if (device.write(pdf) != pdf.size()) throw files::WriteError(files::Step::Write, QString(), errno, device.errorString());
}

namespace {

const ui::Texts kNoPrinterNorFile{
    QStringLiteral("Nenhuma impressora está disponível e nenhum arquivo foi informado. Para imprimir, escolha "
                   "a impressão em arquivo PDF e informe o nome do arquivo."),
    QStringLiteral("No hay ninguna impresora disponible y no se informó ningún archivo. Para imprimir, elija "
                   "la impresión en archivo PDF e informe el nombre del archivo."),
    QStringLiteral("No printer is available and no file was given. To print, choose printing to a PDF file "
                   "and give the file's name.")};
QString& lastFolder() {
    static QString folder;
    return folder;
}

QString titleOf(const Document& doc) { return doc.title.isEmpty() ? doc.name : doc.title; }

// The title as a file name: characters that no file name may hold become "-".
QString fileNameFor(const QString& title) {
    QString name = title.trimmed();
    for (QChar& c : name)
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32) c = QLatin1Char('-');
    return (name.isEmpty() ? QStringLiteral("Relatorio") : name) + QStringLiteral(".pdf");
}

bool systemDialog(QPrinter& printer, const PrintOptions& options) {
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, options.allowPrintToFile);
    // The dialog offers its own file name (home folder and document name) while a printer
    // is chosen; the file field is named "filename" in every Qt 6 dialog.
    if (printer.outputFormat() == QPrinter::NativeFormat)
        if (auto* file = dialog.findChild<QLineEdit*>(QStringLiteral("filename"))) file->setText(options.suggestedFileName);
    return ui::showModal(dialog) == QDialog::Accepted;
}

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

// What the dialog left chosen: a PDF file, a printer, or nothing.
enum class Target { File, Printer, Nothing };

Target chosenTarget(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) return printer.outputFileName().isEmpty() ? Target::Nothing : Target::File;
    return printer.printerName().isEmpty() ? Target::Nothing : Target::Printer;
}

} // namespace

void setPrintDialogHandler(PrintDialogHandler handler) { dialogHandler() = std::move(handler); }

QString printFolder() { return lastFolder().isEmpty() ? QDir::homePath() : lastFolder(); }
void forgetPrintFolder() { lastFolder().clear(); }

bool PrinterDevice::print(const Document& doc, const PrintOptions& given) {
    PrintOptions options = given;
    options.suggestedFileName = QDir(printFolder()).filePath(fileNameFor(titleOf(doc)));
    const bool printerInstalled = !QPrinterInfo::availablePrinterNames().isEmpty();

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(titleOf(doc));
    printer.setCreator(kCreator);
    printer.setFullPage(true);
    printer.setPaperSource(QPrinter::Auto);
    printer.setDuplex(QPrinter::DuplexNone);   // the layouts print one-sided, whatever the printer's default
    if (!doc.pages.empty()) printer.setPageLayout(pageLayoutFor(doc.pages.front().sizeMm));
    printer.setFromTo(1, std::max(1, doc.pageCount()));
    printer.setPrintRange(QPrinter::AllPages);
    QString file = options.outputFileName;
    if (file.isEmpty() && !printerInstalled) {
        if (!options.allowPrintToFile) {   // nothing the dialog could offer
            ui::messageBox(ui::sessionText(kNoPrinterNorFile));
            return false;
        }
        file = options.suggestedFileName;
    }
    if (!file.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    if (options.showDialog) {
        const PrintDialogHandler& handler = dialogHandler();
        if (!(handler ? handler(printer, options) : systemDialog(printer, options))) return false;
    }
    const Target target = chosenTarget(printer);
    if (target == Target::Nothing) {
        ui::messageBox(ui::sessionText(kNoPrinterNorFile));
        return false;
    }
    int from = 1, to = doc.pageCount();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(to, printer.toPage() > 0 ? printer.toPage() : to);
    }
    if (target == Target::File) {
        // A file goes through the writer of every file: whole, checked, or not at all.
        const QString fileName = printer.outputFileName();
        if (from == 1 && to == doc.pageCount()) {
            PdfDevice::write(doc, fileName);
        } else {
            Document range = doc;
            range.pages = std::vector<Page>(doc.pages.begin() + (from - 1), doc.pages.begin() + to);
            PdfDevice::write(range, fileName);
        }
        lastFolder() = QFileInfo(fileName).absolutePath();
        return true;
    }
    QPainter painter;
    if (!painter.begin(&printer)) throw core::LocalFailure(core::FailureKind::OpenPrinter, printer.printerName().toStdString(), {});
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
