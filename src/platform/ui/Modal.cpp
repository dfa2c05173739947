// The modal helper: exec() with an optional test responder run inside the loop.
#include "ui/Modal.h"

#include <QPointer>
#include <QTimer>
#include <exception>

namespace ui {

namespace {
ModalResponder& responder() {
    static ModalResponder current;
    return current;
}
} // namespace

int showModal(QDialog& dialog) {
    if (!responder()) return dialog.exec();
    std::exception_ptr failure;
    ModalResponder respond = responder();
    QPointer<QDialog> target(&dialog);
    QTimer::singleShot(0, &dialog, [&failure, respond, target] {
        try {
            respond(*target);
        } catch (...) {
            failure = std::current_exception();
        }
        if (target && target->isVisible()) target->reject();
    });
    const int result = dialog.exec();
    if (failure) std::rethrow_exception(failure);
    return result;
}

ModalResponderScope::ModalResponderScope(ModalResponder r) : m_previous(std::move(responder())) {
    responder() = std::move(r);
}

ModalResponderScope::~ModalResponderScope() { responder() = std::move(m_previous); }

} // namespace ui
