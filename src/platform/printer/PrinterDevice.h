// The printer device: the document's pages through QPrinter, with the print dialog when
// its options ask for it, and printing to a PDF file. The dialog and the messages go
// through the window layer (ui::showModal, ui::messageBox), in the session's language.
#pragma once

#include "report/Device.h"

#include <functional>

class QPrinter;

namespace report {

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
// else the home folder. shutdownPrinting() forgets it.
QString printFolder();
void forgetPrintFolder();

class PrinterDevice : public Device {
public:
    explicit PrinterDevice(PrintOptions options = {}) : m_options(std::move(options)) {}

    PrintOptions& options() { return m_options; }
    const PrintOptions& options() const { return m_options; }

    // Prints the pages (the dialog's page range honoured); printing to a file writes a PDF
    // with the document's title and author. Offers printing to a file when the options
    // allow it, chosen at once when no printer is installed. False when the dialog was
    // cancelled, or when neither a printer nor a file was chosen (the user is told so in
    // the session's language). Throws core::LocalFailure, naming the printer or the file,
    // when it cannot be opened.
    bool print(const Document& doc) override;

private:
    PrintOptions m_options;
};

} // namespace report
