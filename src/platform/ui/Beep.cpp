// The system beep with a replaceable listener for tests.
#include "ui/Beep.h"

#include <QApplication>

namespace ui {

namespace {
std::function<void()>& listener() {
    static std::function<void()> current;
    return current;
}
} // namespace

void beep() {
    if (listener()) listener()();
    else QApplication::beep();
}

BeepListener::BeepListener(std::function<void()> l) : m_previous(std::move(listener())) {
    listener() = std::move(l);
}

BeepListener::~BeepListener() { listener() = std::move(m_previous); }

} // namespace ui
