// The printer device. Its messages to the user are in the session's language.
#include "printer/PrinterDevice.h"

#include "core/LocalFailure.h"
#include "report/Painter.h"
#include "report/PdfFileDevice.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"
#include "ui/Translation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace report {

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

bool PrinterDevice::print(const Document& doc) {
    PrintOptions options = m_options;
    options.suggestedFileName = QDir(printFolder()).filePath(fileNameFor(titleOf(doc)));
    const bool printerInstalled = !QPrinterInfo::availablePrinterNames().isEmpty();

    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(titleOf(doc));
    printer.setCreator(PdfFileDevice::creator());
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
            PdfFileDevice::write(doc, fileName);
        } else {
            Document range = doc;
            range.pages = std::vector<Page>(doc.pages.begin() + (from - 1), doc.pages.begin() + to);
            PdfFileDevice::write(range, fileName);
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
