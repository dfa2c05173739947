// The devices a generated document goes to besides the screen: a PDF file written with
// QPdfWriter (fonts embedded) and a printer through QPrinter, with the print dialog when
// the report asks for it. Both paint through PagePainter, as the viewer does.
#pragma once

#include "report/DisplayList.h"

#include <QPageLayout>
#include <functional>

class QIODevice;
class QPrinter;

namespace report {

// A page layout with no margins for a page of this size (display lists carry margins).
QPageLayout pageLayoutFor(const QSizeF& sizeMm);

class PdfDevice {
public:
    // Writes every page through the product's file writer: the file is replaced only when
    // the whole PDF was written; throws files::WriteError naming the file.
    static void write(const Document& doc, const QString& fileName);
    // Writes every page into an open device; throws files::WriteError (without a target)
    // when the PDF writer or its painter fails.
    static void write(const Document& doc, QIODevice& device);
};

struct PrintOptions {
    bool showDialog = true;
    bool allowPrintToFile = true;
    // Non-empty: the printer writes this PDF file instead of a real printer (printing to a
    // file, and how tests and headless runs print).
    QString outputFileName;
    // Filled by the printer device: the file that printing to a file offers, named after
    // the document's title in the folder last printed to in this session.
    QString suggestedFileName;
};

// Answers the print dialog: may change the printer's settings (page range, copies, file)
// and returns false for Cancel. The default shows QPrintDialog through ui::showModal;
// tests install their own.
using PrintDialogHandler = std::function<bool(QPrinter& printer, const PrintOptions& options)>;
void setPrintDialogHandler(PrintDialogHandler handler);   // empty: the system dialog again

// The folder that printing to a file offers: the last one printed to in this session,
// else the home folder. shutdown() forgets it.
QString printFolder();
void forgetPrintFolder();

class PrinterDevice {
public:
    // Prints the pages (the dialog's page range honoured); printing to a file writes a PDF
    // with the document's title and author. Offers printing to a file when the options
    // allow it, chosen at once when no printer is installed. False when the dialog was
    // cancelled, or when neither a printer nor a file was chosen (the user is told so in
    // the session's language). Throws std::runtime_error, with a message in the session's
    // language naming the printer or the file, when it cannot be opened.
    static bool print(const Document& doc, const PrintOptions& options);
};

} // namespace report
