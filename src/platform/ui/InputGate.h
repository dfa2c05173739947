// While a window waits on a long task that lets events run (a report's statement), only
// what closes the window reaches it: Esc, and the mouse on its exit button. Other input to
// the window and its children is dropped, so nothing starts a second task on top of the
// first, and the window still repaints and closes.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ui {

class InputGate : public QObject {
public:
    InputGate(QWidget* window, QWidget* exitButton);
    ~InputGate() override;
    InputGate(const InputGate&) = delete;
    InputGate& operator=(const InputGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_exit;
};

} // namespace ui
