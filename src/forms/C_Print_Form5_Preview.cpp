// TF_Print_Form5::Preview: shows a report in a new preview window, modally, and frees the
// window when the showing ends, also when it ended with an error.
#include "forms/C_Print_Form5.h"

#include "forms/U_Preview.h"

#include <memory>

void TF_Print_Form5::Preview(QObject*, report::Report* Report) {
    auto preview = std::make_unique<TF_Preview>();
    preview->runCreate();
    preview->Execute(Report);
}
