// The guarded handler runner and the guarded single-shot timer.
#include "ui/ErrorRouting.h"

#include "ui/Application.h"

namespace ui {

void guarded(const std::function<void()>& handler, QObject* sender) noexcept {
    try {
        handler();
    } catch (...) {
        Application::instance().handleException(sender, std::current_exception());
    }
}

void singleShot(int msec, const QObject* context, std::function<void()> handler) {
    QTimer::singleShot(msec, context, [handler = std::move(handler)] { guarded(handler); });
}

} // namespace ui
