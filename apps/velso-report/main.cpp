// velso-report: the stock age report without a display, through the report window's own
// code path, written to PDF, CSV and/or xlsx files. See Options.cpp (helpText).
#include "Run.h"

#include "fonts/Substitutes.h"
#include "format/FormatSettings.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv) {
    // Only files are written: no display is needed unless the caller chooses a platform.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fonts::installReportSubstitutes();
    QTextStream out(stdout), err(stderr);
    return velsoreport::runCommand(app.arguments().mid(1), out, err);
}
