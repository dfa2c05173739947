// Focus conventions of the library's windows. The "active control" is the window's focus
// widget. Entering and leaving a control runs its enter and exit handlers synchronously;
// a focus change made by code (clearActiveControl, moveFocus) sees an exception raised
// by the exit handler as its own, so a SilentAbort there stops the action that moved the
// focus. Focus lost because the whole window was deactivated (another window, a popup)
// is not leaving the control.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <exception>
#include <functional>

namespace ui {

// True for focus reasons that only (de)activate the window, not move between controls.
bool isWindowFocusReason(Qt::FocusReason reason);

// Runs an enter or exit handler from inside a focus event. While a FocusChange is in
// progress its first exception is kept for it; otherwise it is routed like any handler.
void runFocusHandler(const std::function<void()>& handler, QObject* sender) noexcept;

// Marks a focus change made by code; finish() rethrows what a focus handler raised.
class FocusChange {
public:
    FocusChange();
    ~FocusChange();
    FocusChange(const FocusChange&) = delete;
    FocusChange& operator=(const FocusChange&) = delete;
    void finish();   // rethrows the kept exception, if any
    void keep(std::exception_ptr error);

private:
    FocusChange* m_outer;
    std::exception_ptr m_error;
};

// Clears the window's active control (no control keeps the focus); the exit handler of
// the control that had it runs now, and its exception is rethrown here.
void clearActiveControl(QWidget* window);

// Moves the focus to `target` (a control of an active window); exit handlers' exceptions
// are rethrown here.
void moveFocus(QWidget* target, Qt::FocusReason reason = Qt::OtherFocusReason);

// Moves the focus to the next control in tab order of `window`, as the Tab key does.
void focusNextControl(QWidget* window);

// Enter / exit / key handlers for any control, attached as an event filter owned by the
// control. The key-down handler gets the Qt key code and may set it to 0 to consume the
// key; the key-press handler gets the typed character and may change it or set it to
// null to swallow it.
class ControlEvents : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender)>;
    using KeyDownHandler = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;
    using KeyPressHandler = std::function<void(QObject* sender, QChar& key)>;

    // The control's events object, created on first use.
    static ControlEvents& of(QWidget* control);

    Handler OnEnter, OnExit;
    KeyDownHandler OnKeyDown;
    KeyPressHandler OnKeyPress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ControlEvents(QWidget* control);
    bool keyPress(QWidget* control, class QKeyEvent* event);
    bool m_entered = false;
};

} // namespace ui
