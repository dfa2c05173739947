// Window events, key preview, centring and modal showing of the library's windows.
#include "ui/Form.h"

#include "ui/ErrorRouting.h"
#include "ui/Modal.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace ui {

Form::Form(QWidget* parent) : QDialog(parent) {}

Form::~Form() = default;

void Form::runCreate() {
    if (m_created) return;
    m_created = true;
    FormCreate(this);
}

int Form::ShowModal() { return showModal(*this); }

void Form::Show() {
    show();
    raise();
    activateWindow();
}

void Form::setKeyPreview(bool on) {
    if (!on) m_keyPreview.reset();
    else if (!m_keyPreview)
        m_keyPreview = std::make_unique<ui::KeyPreview>(this, [this](QObject* sender, QChar& key) { FormKeyPress(sender, key); });
}

void Form::setClientSize(int width, int height, bool resizable) {
    if (resizable) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}

void Form::FormCreate(QObject*) {}
void Form::FormShow(QObject*) {}
void Form::FormClose(QObject*, CloseAction&) {}
void Form::FormKeyPress(QObject*, QChar&) {}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    if (!m_created) guarded([this] { runCreate(); }, this);
    if (m_centred && !m_placed) {
        m_placed = true;
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            const QSize frame = frameGeometry().size();
            move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
        }
    }
    guarded([this] { FormShow(this); }, this);
}

void Form::closeEvent(QCloseEvent* event) {
    CloseAction action = CloseAction::caHide;
    bool failed = true;
    guarded([&] {
        FormClose(this, action);
        failed = false;
    }, this);
    if (failed || action == CloseAction::caNone) {
        event->ignore();
        return;
    }
    if (action == CloseAction::caMinimize) {
        event->ignore();
        showMinimized();
        return;
    }
    QDialog::closeEvent(event);
    if (action == CloseAction::caFree) deleteLater();
}

// Esc does not close a window by itself: windows that close on Esc bind it to an action.
void Form::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace ui
