// The report window of Ex_F_RIdadeEstoque: the stock age window.
#include "host/ReportWindowFactory.h"

#include "reports/U_RIdadeEstoque.h"
#include "ui/Application.h"

namespace host {

ui::Form* CreateReportWindow() {
    TF_RIdadeEstoque* window = ui::createForm<TF_RIdadeEstoque>();
    ui::Application::instance().adopt(window);
    return window;
}

} // namespace host
