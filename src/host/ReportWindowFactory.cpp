// The report window of Ex_F_RIdadeEstoque: the report print form with the stock age
// report's caption, until the stock age window takes its place here.
#include "host/ReportWindowFactory.h"

#include "forms/C_Print_Form5.h"
#include "ui/Application.h"

namespace host {

ui::Form* CreateReportWindow() {
    TF_Print_Form5* window = ui::createForm<TF_Print_Form5>();
    window->setObjectName(QStringLiteral("F_RIdadeEstoque"));
    const QString caption = QStringLiteral("EST04 - Relatório de Idade do Estoque");
    window->siLang_F_Print_Form5->add(window, "windowTitle", {caption, caption, caption});
    ui::Application::instance().adopt(window);
    return window;
}

} // namespace host
