// The one application object of a window target, on the offscreen platform unless the
// environment chose one. It lives as long as the process and is never destroyed: at exit
// Qt's own objects may be gone before it.
#pragma once

#include <QApplication>

namespace fuzzing {

inline QApplication& application() {
    static QApplication* app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "velso-fuzz";
        static char* argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    return *app;
}

} // namespace fuzzing
