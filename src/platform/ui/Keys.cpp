// Typed characters, window key preview and the Enter rule.
#include "ui/Keys.h"

#include "ui/ErrorRouting.h"
#include "ui/Focus.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace ui {

std::optional<QChar> typedChar(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    if (mods & (Qt::AltModifier | Qt::MetaModifier)) return std::nullopt;
    const bool ctrl = mods & Qt::ControlModifier;
    switch (event.key()) {
    case Qt::Key_Backspace: return QChar(ctrl ? char16_t(127) : keys::Backspace);
    case Qt::Key_Return:
    case Qt::Key_Enter: return QChar(ctrl ? char16_t(10) : keys::Enter);
    case Qt::Key_Escape: return QChar(keys::Escape);
    case Qt::Key_Tab: return QChar(keys::Tab);
    default: break;
    }
    if (ctrl) {
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z)
            return QChar(char16_t(event.key() - Qt::Key_A + 1));
        return std::nullopt;
    }
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).isPrint()) return text.at(0);
    return std::nullopt;
}

namespace {
thread_local bool resending = false;
} // namespace

KeyPreview::KeyPreview(QWidget* window, Handler handler)
    : QObject(window), m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview() {
    if (qApp) qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || resending || !m_window || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    if (target->window() != m_window) return false;
    // Only the first delivery: an ignored key travels on to the parents.
    QWidget* focus = m_window->focusWidget();
    if (target != (focus ? focus : m_window.data())) return false;
    const std::optional<QChar> typed = typedChar(*static_cast<QKeyEvent*>(event));
    if (!typed) return false;
    QChar key = *typed;
    bool failed = true;
    guarded([&] {
        m_handler(m_window, key);
        failed = false;
    }, m_window);
    if (failed || key.isNull()) return true;
    if (key == *typed) return false;
    auto* original = static_cast<QKeyEvent*>(event);
    QKeyEvent changed(QEvent::KeyPress, 0, original->modifiers() & Qt::ShiftModifier, QString(key));
    resending = true;
    QCoreApplication::sendEvent(target, &changed);
    resending = false;
    return true;
}

namespace {
template <typename T>
T* enclosing(QWidget* w, QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (auto* found = qobject_cast<T*>(w)) return found;
    return nullptr;
}

void nextGridColumn(QTableView* grid) {
    QAbstractItemModel* model = grid->model();
    if (!model || model->rowCount() == 0 || model->columnCount() == 0) return;
    const QModelIndex current = grid->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = current.isValid() ? current.column() : -1;
    const int next = column < model->columnCount() - 1 ? column + 1 : 0;
    grid->setCurrentIndex(model->index(row, next));
}
} // namespace

void enterMovesFocus(QWidget* window, QChar& key) {
    if (key != QChar(keys::Enter)) return;
    QWidget* active = window->focusWidget();
    if (auto* grid = enclosing<QTableView>(active, window)) {
        nextGridColumn(grid);
        return;
    }
    if (enclosing<QTextEdit>(active, window) || enclosing<QPlainTextEdit>(active, window)) return;
    key = QChar();
    focusNextControl(window);
}

} // namespace ui
