// Shared set-up of the window tests (ui and forms): one QApplication for the executable, default
// responders that fail a test which opens an unexpected message box or modal window
// (and close it, so no test hangs), a beep counter and a window that tests show.
#pragma once

#include "ui/Beep.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace testsupport {

// Counts beeps while alive.
class BeepCounter {
public:
    BeepCounter() : m_listener([this] { ++m_count; }) {}
    int count() const { return m_count; }
    void reset() { m_count = 0; }

private:
    int m_count = 0;
    ui::BeepListener m_listener;
};

// Shows `window` and waits until it is active; false if it never became active.
bool showActive(QWidget& window);

} // namespace testsupport
