// Where a generated document goes: a PDF file (PdfFileDevice, here), a printer and the
// screen preview (given by the printing and form layers, which talk to the user). The
// report only lays out; a caller chooses a device, sets its options and hands it the
// document that Report::generate returns.
#pragma once

#include "report/DisplayList.h"

#include <QPageLayout>

namespace report {

class Device {
public:
    virtual ~Device() = default;
    // Sends every page out. False when the user cancelled or nothing was output; errors
    // of the output itself are exceptions (files::WriteError for a file).
    virtual bool print(const Document& doc) = 0;
};

// A page layout with no margins for a page of this size (display lists carry margins).
QPageLayout pageLayoutFor(const QSizeF& sizeMm);

} // namespace report
