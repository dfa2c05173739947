// Focus changes with synchronous enter/exit handlers and exceptions kept for the caller.
#include "ui/Focus.h"

#include "ui/Application.h"
#include "ui/ErrorRouting.h"
#include "ui/Keys.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace ui {

namespace {
thread_local FocusChange* currentChange = nullptr;
thread_local bool resending = false;   // a key event re-sent with a changed character
} // namespace

bool isWindowFocusReason(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason;
}

void runFocusHandler(const std::function<void()>& handler, QObject* sender) noexcept {
    try {
        handler();
    } catch (...) {
        if (currentChange) currentChange->keep(std::current_exception());
        else Application::instance().handleException(sender, std::current_exception());
    }
}

FocusChange::FocusChange() : m_outer(currentChange) { currentChange = this; }

FocusChange::~FocusChange() { currentChange = m_outer; }

void FocusChange::keep(std::exception_ptr error) {
    if (!m_error) m_error = std::move(error);
}

void FocusChange::finish() {
    currentChange = m_outer;
    if (auto error = std::exchange(m_error, nullptr)) std::rethrow_exception(error);
}

void clearActiveControl(QWidget* window) {
    QWidget* active = window ? window->focusWidget() : nullptr;
    if (!active) return;
    FocusChange change;
    active->clearFocus();
    change.finish();
}

void moveFocus(QWidget* target, Qt::FocusReason reason) {
    if (!target) return;
    FocusChange change;
    target->setFocus(reason);
    change.finish();
}

namespace {
bool takesTabFocus(QWidget* w, QWidget* window) {
    return w->window() == window && w != window && !w->focusProxy() && w->isVisibleTo(window) &&
           w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}
} // namespace

void focusNextControl(QWidget* window) {
    if (!window) return;
    QWidget* start = window->focusWidget() ? window->focusWidget() : window;
    for (QWidget* w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain()) {
        if (takesTabFocus(w, window)) {
            moveFocus(w, Qt::TabFocusReason);
            return;
        }
    }
}

ControlEvents& ControlEvents::of(QWidget* control) {
    for (QObject* child : control->children())
        if (auto* events = qobject_cast<ControlEvents*>(child)) return *events;
    return *new ControlEvents(control);
}

ControlEvents::ControlEvents(QWidget* control) : QObject(control), m_entered(control->hasFocus()) {
    control->installEventFilter(this);
}

bool ControlEvents::eventFilter(QObject* watched, QEvent* event) {
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control || watched != parent()) return false;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (!m_entered) {
            m_entered = true;
            if (OnEnter) runFocusHandler([&] { OnEnter(control); }, control);
        }
        return false;
    case QEvent::FocusOut:
        if (m_entered && !isWindowFocusReason(static_cast<QFocusEvent*>(event)->reason())) {
            m_entered = false;
            if (OnExit) runFocusHandler([&] { OnExit(control); }, control);
        }
        return false;
    case QEvent::Hide:
        m_entered = false;
        return false;
    case QEvent::KeyPress:
        return !resending && keyPress(control, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

// Key down, then the typed character; true when the key is consumed here.
bool ControlEvents::keyPress(QWidget* control, QKeyEvent* event) {
    bool consumed = false;
    guarded([&] {
        int key = event->key();
        if (OnKeyDown) OnKeyDown(control, key, event->modifiers());
        if (key == 0) { consumed = true; return; }
        const std::optional<QChar> typed = typedChar(*event);
        if (!typed || !OnKeyPress) return;
        QChar ch = *typed;
        OnKeyPress(control, ch);
        if (ch == *typed) return;
        consumed = true;
        if (ch.isNull()) return;
        QKeyEvent changed(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        resending = true;
        QCoreApplication::sendEvent(control, &changed);
        resending = false;
    }, control);
    return consumed;
}

} // namespace ui
