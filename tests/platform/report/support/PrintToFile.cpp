// testsupport::printToFile; see PrintToFile.h.
#include "PrintToFile.h"

#include <QPrinter>
#include <QProcess>

namespace testsupport {

PrintedToFile printToFile(const QString& pdf, const std::function<void()>& print) {
    PrintedToFile printed;
    report::setPrintDialogHandler([&](QPrinter& printer, const report::PrintOptions& options) {
        printed.offered = options;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    try {
        print();
    } catch (...) {
        report::setPrintDialogHandler({});
        report::forgetPrintFolder();
        throw;
    }
    report::setPrintDialogHandler({});
    report::forgetPrintFolder();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    if (info.waitForFinished(30000))
        for (const QString& line : QString::fromUtf8(info.readAllStandardOutput()).split(QLatin1Char('\n')))
            printed.info.insert(line.section(QLatin1Char(':'), 0, 0), line.section(QLatin1Char(':'), 1).trimmed());
    return printed;
}

} // namespace testsupport
