// The system beep that refused keys and range breaches give. Tests install a listener
// to count beeps instead of hearing them.
#pragma once

#include <functional>

namespace ui {

// Sounds the default beep, or calls the installed listener instead.
void beep();

// While alive, beeps call `listener` instead of sounding. Nested listeners stack.
class BeepListener {
public:
    explicit BeepListener(std::function<void()> listener);
    ~BeepListener();
    BeepListener(const BeepListener&) = delete;
    BeepListener& operator=(const BeepListener&) = delete;

private:
    std::function<void()> m_previous;
};

} // namespace ui
