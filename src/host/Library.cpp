// The library's exported entry points (the only symbols it exports) and its
// initialisation block, which runs the load routine when the library is loaded and the
// unload routine when it is unloaded. No exception crosses the C boundary: an entry
// point hands every error to the application object's handler and returns.
#include "host/Exports.h"
#include "host/LoadRoutine.h"
#include "host/Synchronisation.h"

#include "ui/Application.h"

#include <QApplication>
#include <cstdio>
#include <exception>

#define VELSO_EXPORT __attribute__((visibility("default")))

namespace {

void reportError(std::exception_ptr error) noexcept {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ui::Application::instance().handleException(nullptr, error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "velso_est04: %s\n", e.what());
    } catch (...) {
        std::fputs("velso_est04: unknown error\n", stderr);
    }
}

template <typename Body>
void atBoundary(Body&& body) noexcept {
    try {
        body();
    } catch (...) {
        reportError(std::current_exception());
    }
}

struct LibraryLifetime {
    LibraryLifetime() { host::runLoadRoutine(); }
    ~LibraryLifetime() { host::runUnloadRoutine(); }
};
LibraryLifetime g_lifetime;

} // namespace

extern "C" {

VELSO_EXPORT void VELSO_HOST_CALL DBSync(void* /*reserved1*/, void* connection, void* /*reserved2*/) {
    atBoundary([&] {
        host::checkLoaded();
        host::synchronise(connection);
    });
}

VELSO_EXPORT void VELSO_HOST_CALL Ex_F_RIdadeEstoque(void* /*reserved*/, std::uintptr_t modal) {
    atBoundary([&] {
        host::checkLoaded();
        host::openReportWindow((modal & 0xFF) != 0);
    });
}

VELSO_EXPORT void VELSO_HOST_CALL LibExit() {
    atBoundary([] { host::runLibExit(); });
}

} // extern "C"
