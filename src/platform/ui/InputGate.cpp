#include "ui/InputGate.h"

#include <QApplication>
#include <QKeyEvent>

namespace ui {

namespace {

bool isInput(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

bool isPlainEscape(QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return key->key() == Qt::Key_Escape && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

InputGate::InputGate(QWidget* window, QWidget* exitButton) : m_window(window), m_exit(exitButton) {
    qApp->installEventFilter(this);
}

InputGate::~InputGate() { qApp->removeEventFilter(this); }

bool InputGate::eventFilter(QObject* watched, QEvent* event) {
    if (!isInput(event->type()) || !m_window || !watched->isWidgetType()) return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (widget != m_window && !m_window->isAncestorOf(widget)) return false;
    if (m_exit && (widget == m_exit || m_exit->isAncestorOf(widget))) return false;
    return !isPlainEscape(event);
}

} // namespace ui
