// The one place that makes the window of Ex_F_RIdadeEstoque.
#pragma once

namespace ui {
class Form;
}

namespace host {

// Creates the report window with the application object as its owner (so that a modeless
// window lives until the library is unloaded), runs its creation handlers and returns it,
// hidden. Errors of the creation reach the caller.
ui::Form* CreateReportWindow();

} // namespace host
