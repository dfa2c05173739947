// The plain screen preview dialog.
#include "report/ScreenPreview.h"

#include "report/Report.h"
#include "report/Viewer.h"

#include <QDialog>
#include <QVBoxLayout>

namespace report {

void ScreenPreview::show(Report& report) {
    QDialog dialog;
    dialog.setWindowTitle(report.title());
    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* viewer = new PageViewer(&dialog);
    layout->addWidget(viewer);
    viewer->setReport(&report);
    dialog.resize(1000, 700);
    viewer->printToScreen();
    dialog.exec();
}

} // namespace report
