// Ex_F_RIdadeEstoque: the report window, modeless or modal with the clock check.
#include "host/Synchronisation.h"

#include "database/U_VELSO.h"
#include "host/ReportWindowFactory.h"
#include "ui/Form.h"
#include "ui/MessageBoxes.h"

#include <memory>

namespace host {

namespace {

// Three hours as a day fraction; a difference of exactly that still passes.
constexpr double kMaxClockDifference = 0.125;

bool clocksTooFarApart(double server, double local) {
    return server - kMaxClockDifference > local || server + kMaxClockDifference < local;
}

} // namespace

void openReportWindow(bool modal) {
    ui::Form* window = CreateReportWindow();
    if (!modal) {
        window->Show();
        return;
    }
    const std::unique_ptr<ui::Form> owned(window);   // freed on every way out of the call
    const double server = DataServidor().days;
    const double local = db::DateTime::now().days;
    if (clocksTooFarApart(server, local)) {
        ui::messageBox(QStringLiteral("Data/hora do servidor é muito diferente do computador local."), QString(),
                       ui::MessageIcon::Warning, ui::MessageButtons::Ok);
        return;
    }
    window->ShowModal();
}

} // namespace host
