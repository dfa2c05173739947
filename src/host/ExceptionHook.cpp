// The handler of unhandled exceptions that DBSync installs.
#include "host/Synchronisation.h"

#include "ui/Application.h"

namespace host {

void installExceptionHook() {
    // The application object's default handler (an error message box) until the error
    // window takes its place here.
    ui::Application::instance().setOnException({});
}

} // namespace host
