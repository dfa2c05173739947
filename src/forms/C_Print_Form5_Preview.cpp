// TF_Print_Form5::Preview: shows a report through the screen preview device, in a new
// preview window, modally; the device frees the window when the showing ends, also when
// it ended with an error.
#include "forms/C_Print_Form5.h"

#include "forms/ScreenPreviewDevice.h"
#include "report/Report.h"

void TF_Print_Form5::Preview(QObject*, report::Report* Report) {
    TScreenPreviewDevice screen;
    screen.print(Report->generate());
}
