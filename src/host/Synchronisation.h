// What the entry points do, behind the C boundary: DBSync's hand-over and the report
// window's entry. Internal to the library; errors are C++ exceptions here.
#pragma once

#include "db/Session.h"

namespace host {

// DBSync's ten steps on the host's connection handle. A failing step ends the call and
// raises its error; the steps before it stay done. Refuses a null, closed or foreign
// handle with db::Error.
void synchronise(db::ConnectionHandle connection);

// Installs the handler of unhandled exceptions of the library's windows.
void installExceptionHook();

// Ex_F_RIdadeEstoque: creates the report window and shows it modeless, or modal after
// the clock check (more than three hours between the server's and the local clock: a
// warning and no window).
void openReportWindow(bool modal);

} // namespace host
