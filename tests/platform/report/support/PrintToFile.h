// Printing through the real print path with the print dialog answered "to this PDF file",
// as the windows' print tests do; the file's document information is read back.
#pragma once

#include "printer/PrinterDevice.h"

#include <QMap>
#include <QString>
#include <functional>

namespace testsupport {

struct PrintedToFile {
    report::PrintOptions offered;   // what the print dialog was given
    QMap<QString, QString> info;    // the PDF's document information, as pdfinfo prints it
};

// Runs `print` with the dialog choosing `pdf`; the dialog handler and the remembered
// print folder are reset afterwards.
PrintedToFile printToFile(const QString& pdf, const std::function<void()>& print);

} // namespace testsupport
