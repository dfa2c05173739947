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
    // Windows can be destroyed only while a QApplication lives: when the host has already
    // destroyed its own, the application object, its windows and the dispatcher they link
    // to are left to the process (a QApplication made here would still be alive).
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    Application::destroyInstance();
    LanguageDispatcher::destroyShared();
    delete std::exchange(g_created, nullptr);
}

} // namespace ui
