// Keys as the library's windows see them: the character a key press types (including
// the control codes of Ctrl+letter, backspace, Enter and Esc), and key preview, by which
// a window sees every key press of its controls before they do.
#pragma once

#include <QChar>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QKeyEvent;

namespace ui {

// Control codes of typed characters.
namespace keys {
constexpr char16_t Copy = 3, Backspace = 8, Tab = 9, Enter = 13, Paste = 22, Cut = 24, Escape = 27;
}

// The character that a key press types, or nullopt for keys that type none (arrows,
// Delete, function keys, Alt combinations). Ctrl+letter gives its control code
// (Ctrl+C 3, Ctrl+V 22, Ctrl+X 24), Ctrl+Backspace 127.
std::optional<QChar> typedChar(const QKeyEvent& event);

// Key preview for `window`: `handler` sees the character of every key press aimed at a
// control of the window before the control does; it may change the character or set it
// to null to swallow the key. The handler runs through the error routing.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject* sender, QChar& key)>;
    KeyPreview(QWidget* window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};

// The Enter rule of the library's windows, for the character `key` typed while `window`
// is active: in a data grid (QTableView) the current column moves one to the right,
// from the last to the first, and the key goes on to the grid; in a memo (QTextEdit,
// QPlainTextEdit) nothing happens and the memo gets the key; anywhere else the key is
// swallowed and the focus moves to the next control in tab order.
void enterMovesFocus(QWidget* window, QChar& key);

} // namespace ui
