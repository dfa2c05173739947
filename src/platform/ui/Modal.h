// Showing a window modally through one helper, so that tests can drive modal windows.
// A test installs a ModalResponder: it is called inside the modal loop once the window
// is up; when it returns (or throws, or a check in it fails) a window still open is
// closed with the cancel result, so the loop always ends.
#pragma once

#include <QDialog>
#include <functional>

namespace ui {

// Shows `dialog` modally and returns its result (QDialog::Rejected is the cancel result).
// An exception thrown by a test responder is rethrown here after the loop has ended.
int showModal(QDialog& dialog);

using ModalResponder = std::function<void(QDialog& dialog)>;

// While alive, every window shown through showModal is handed to the responder.
class ModalResponderScope {
public:
    explicit ModalResponderScope(ModalResponder responder);
    ~ModalResponderScope();
    ModalResponderScope(const ModalResponderScope&) = delete;
    ModalResponderScope& operator=(const ModalResponderScope&) = delete;

private:
    ModalResponder m_previous;
};

} // namespace ui
