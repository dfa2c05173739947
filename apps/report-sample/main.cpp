// report-sample: writes the sample landscape stock report (two group levels, subtotals,
// grand total, logo, wrapping descriptions, several pages) to the PDF path it is given.
// Usage: report-sample OUTPUT.pdf
#include "SampleLayout.h"

#include "fonts/Substitutes.h"
#include "format/FormatSettings.h"
#include "report/PdfFileDevice.h"

#include <QApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    const bool help = argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0);
    if (argc != 2 || help || argv[1][0] == '-') {   // an option is never taken for the output path
        std::fprintf(help ? stdout : stderr, "usage: %s OUTPUT.pdf\n", argv[0]);
        return help ? 0 : 2;
    }
    // Only files are written: no display is needed unless the caller chooses a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::installReportSubstitutes();
    formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    auto rows = sample::stockRows(4, 6, 5);
    report::Report report;
    sample::buildStockReport(report, rows.get(),
                             {"1 - 15", "16 - 25", "26 - 35", "36 - 45", "46 - 65", "Acima de 65 Dias"});
    const report::Document doc = report.generate();
    try {
        report::PdfFileDevice(QString::fromLocal8Bit(argv[1])).print(doc);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "report-sample: %s\n", e.what());
        return 1;
    }
    std::printf("%s: %d pages\n", argv[1], doc.pageCount());
    return 0;
}
