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
    bool allowPrintToFile = false;
    // Non-empty: the printer writes this PDF file instead of a real printer (printing to a
    // file, and how tests and headless runs print).
    QString outputFileName;
};

// Answers the print dialog: may change the printer's settings (page range, copies, file)
// and returns false for Cancel. The default shows QPrintDialog; tests install their own.
using PrintDialogHandler = std::function<bool(QPrinter& printer, const PrintOptions& options)>;
void setPrintDialogHandler(PrintDialogHandler handler);   // empty: the system dialog again

class PrinterDevice {
public:
    // Prints the pages (the dialog's page range honoured). False when the dialog was
    // cancelled; throws std::runtime_error when the printer cannot be opened.
    static bool print(const Document& doc, const PrintOptions& options);
};

} // namespace report
