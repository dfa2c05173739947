// TNumEdit's character filter (FilterKey, ToggleSign, HandleDecimalSeparator,
// LimitDecimals), the visible-width limit of typed text, and clipboard handling.
//
// A key that types no character but carries text (an Alt or AltGr combination, a format
// or private-use character) is refused with a beep, as the line edit would insert it.
//
// Clipboard codes: copy (Ctrl+C) and cut (Ctrl+X) never take part in the decimal limit
// (they do not add characters; a cut with nothing selected changes nothing). Paste, from
// any source (Ctrl+V, Shift+Insert, the context menu), inserts the clipboard text reduced
// to what the field accepts: digits, the first decimal separator (when the field has
// decimals and the rest of the text holds none), a leading "-" only at the start of the
// field; the thousands separator and surrounding blanks are dropped silently, anything
// else with a beep. Nothing is pasted in front of a "-" (a beep), as nothing is typed
// there. A decimal part that then runs past Decimals is cut back to Decimals digits, and
// text past the visible width is cut, each with a beep.
#include "forms/NumEdit.h"

#include "format/FormatSettings.h"
#include "ui/Beep.h"
#include "ui/ErrorRouting.h"
#include "ui/Keys.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QStyleOptionFrame>

namespace {
constexpr QChar Minus = QLatin1Char('-');

bool isClipboardCode(QChar c) {
    return c == QChar(ui::keys::Copy) || c == QChar(ui::keys::Paste) || c == QChar(ui::keys::Cut);
}

bool isAdmitted(QChar c, QChar decimal) {
    return isClipboardCode(c) || c == QChar(ui::keys::Backspace) || c == QLatin1Char(',') || c == Minus ||
           c == QLatin1Char('.') || c == decimal || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}
// A key that types no character of the filter's but carries text that the line edit
// would insert: Alt and AltGr combinations, format and private-use characters. Ctrl and
// Ctrl+Shift combinations insert nothing.
bool carriesText(const QKeyEvent& event) {
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control) return false;
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    return mods != Qt::ControlModifier && mods != (Qt::ControlModifier | Qt::ShiftModifier);
}
} // namespace

int TNumEdit::caret() const { return hasSelectedText() ? selectionStart() : cursorPosition(); }

bool TNumEdit::wholeTextSelected() const { return selectedText().size() == text().size(); }

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    ui::guarded([&] { handleKey(event); }, this);
}

void TNumEdit::handleKey(QKeyEvent* event) {
    int key = event->key();
    if (OnKeyDown) {
        OnKeyDown(this, key, event->modifiers());
        if (key == 0) return;
    }
    const std::optional<QChar> typed = ui::typedChar(*event);
    if (!typed && event->matches(QKeySequence::Paste)) {   // Shift+Insert; Ctrl+V is a character
        if (!isReadOnly()) pasteFiltered();
        return;
    }
    if (!typed) {
        if (carriesText(*event)) {   // the line edit would insert it past the filter
            ui::beep();
            return;
        }
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (*typed == QChar(ui::keys::Tab)) {   // focus movement, not a character
        event->ignore();
        return;
    }
    QChar ch = *typed;
    if (OnKeyPress) OnKeyPress(this, ch);
    if (!ch.isNull()) processChar(ch);
}

void TNumEdit::processChar(QChar key) {
    const QChar decimal = formatting::separators().decimal;
    if (!key.isNull()) FilterKey(key);
    if (isReadOnly()) {
        if (key == QChar(ui::keys::Copy)) copy();
        return;
    }
    if (key == Minus) ToggleSign(key);
    if (key == decimal) HandleDecimalSeparator(key);
    if (!key.isNull()) LimitDecimals(key);
    if (!key.isNull()) deliver(key);
}

void TNumEdit::FilterKey(QChar& key) {
    const QChar decimal = formatting::separators().decimal;
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = decimal;
    bool admitted = isAdmitted(key, decimal);
    // Nothing in front of the sign, also of a "-" alone or of "-0" (whose value is 0).
    if (admitted && key != Minus && text().startsWith(Minus) && caret() == 0 && !hasSelectedText()) admitted = false;
    if (key == decimal && m_decimals == 0) admitted = false;
    if (!admitted) {
        ui::beep();
        key = QChar();
    }
}

void TNumEdit::ToggleSign(QChar& key) {
    if (wholeTextSelected()) return;   // the "-" replaces the selection
    const int position = caret();
    const QString before = text();
    const double value = Value();
    QString after = before;
    if (value > 0) after.prepend(Minus);
    else if (value < 0) after.remove(0, 1);
    if (after != before) setText(after);
    setCursorPosition(position + int(after.size() - before.size()));
    key = QChar();
}

void TNumEdit::HandleDecimalSeparator(QChar& key) {
    const QChar decimal = formatting::separators().decimal;
    const QString current = text();
    if (wholeTextSelected()) return;
    const int existing = int(current.indexOf(decimal));
    if (existing >= 0) {
        setCursorPosition(existing + 1);
        key = QChar();
        return;
    }
    // The separator replaces the selection: what follows the selection becomes the decimals.
    const int position = caret();
    const int end = position + int(selectedText().size());
    if (current.size() - end > m_decimals) {
        setText(current.left(end + m_decimals));
        if (end > position) setSelection(position, end - position);
        else setCursorPosition(position);
    }
}

void TNumEdit::LimitDecimals(QChar& key) {
    if (key == QChar(ui::keys::Backspace) || isClipboardCode(key)) return;
    const QString current = text();
    const int separator = int(current.indexOf(formatting::separators().decimal));
    const int position = caret();
    const bool full = separator >= 0 && position > separator && current.size() - separator - 1 >= m_decimals;
    if (!full || hasSelectedText()) return;
    if (position < current.size()) {
        setText(current.left(current.size() - 1));
        setCursorPosition(position);
    } else {
        ui::beep();
        key = QChar();
    }
}

void TNumEdit::deliver(QChar key) {
    switch (key.unicode()) {
    case ui::keys::Copy: copy(); return;
    case ui::keys::Cut: cut(); return;
    case ui::keys::Paste: pasteFiltered(); return;
    case ui::keys::Backspace: backspace(); return;
    default: insertTyped(QString(key));
    }
}

// The text as it would be with `typed` replacing the selection at the caret.
void TNumEdit::insertTyped(const QString& typed) {
    QString result = text();
    result.replace(caret(), selectedText().size(), typed);
    const bool tooLong = maxLength() > 0 && result.size() > maxLength();
    if (tooLong || !fits(result)) {
        ui::beep();
        return;
    }
    insert(typed);
}

// Without horizontal scrolling the field takes no more text than its visible width shows.
bool TNumEdit::fits(const QString& candidate) const {
    const QMargins margins = textMargins();
    const int available = ClientRect().width() - 2 * 2 - margins.left() - margins.right() - 1;
    return fontMetrics().horizontalAdvance(candidate) <= available;
}

void TNumEdit::pasteFiltered() {
    const QChar decimal = formatting::separators().decimal;
    const QChar thousands = formatting::separators().thousands;
    const QString clip = QGuiApplication::clipboard()->text().trimmed();
    const int position = caret();
    const QString before = text().left(position);
    const QString after = text().mid(position + selectedText().size());
    bool hasDecimal = before.contains(decimal) || after.contains(decimal);
    bool refused = false;
    QString kept;
    for (int i = 0; i < clip.size(); ++i) {
        const QChar c = clip[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) kept += c;
        else if (c == decimal && !hasDecimal && m_decimals > 0) { kept += c; hasDecimal = true; }
        else if (c == Minus && i == 0 && before.isEmpty() && !after.startsWith(Minus)) kept += c;
        else if (c != thousands) refused = true;
    }
    // Nothing goes in front of the sign: typing there is refused too.
    if (!kept.isEmpty() && before.isEmpty() && after.startsWith(Minus)) {
        ui::beep();
        return;
    }
    QString result = before + kept + after;
    const int separator = int(result.indexOf(decimal));
    if (separator >= 0 && result.size() - separator - 1 > m_decimals) {
        result.truncate(separator + 1 + m_decimals);
        refused = true;
    }
    int caretAfter = std::min<int>(int(before.size() + kept.size()), int(result.size()));
    while (!fits(result) && caretAfter > before.size()) {
        result.remove(--caretAfter, 1);
        refused = true;
    }
    if (refused || !fits(result)) ui::beep();
    if (!fits(result)) return;
    setText(result);
    setCursorPosition(caretAfter);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        paste->disconnect();
        ui::connect(paste, &QAction::triggered, this, [this] { pasteFiltered(); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
