// The window layer's lifetime in a host: see Lifetime.h.
#include "ui/Lifetime.h"

#include "ui/Application.h"
#include "ui/LanguageDispatcher.h"

#include <QApplication>
#include <utility>

namespace ui {

namespace {

QApplication* g_created = nullptr;   // the QApplication made here, if any

} // namespace

bool ensureQApplication() {
    if (QCoreApplication::instance()) return false;
    // QApplication keeps argc and argv for its whole life.
    static int argc = 1;
    static char name[] = "velso";
    static char* argv[] = {name, nullptr};
    g_created = new QApplication(argc, argv);
    return true;
}

void shutdown() {
    Application::destroyInstance();
    LanguageDispatcher::destroyShared();
    delete std::exchange(g_created, nullptr);
}

} // namespace ui
