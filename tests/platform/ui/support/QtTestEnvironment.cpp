// The QApplication and the default responders of the form tests.
#include "QtTestEnvironment.h"

#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace testsupport {

// Supplies the QApplication that widget tests need and makes an unexpected message box or modal
// window fail the running test instead of waiting for a user. The environment is registered while
// static objects are initialised, so its SetUp runs before the first test and its TearDown after
// the last. A test that expects a box or dialog puts its own responder scope on top of the
// defaults.
bool showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

} // namespace testsupport

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // QApplication keeps references to argc and argv, so they are static and outlive it.
        static int argc = 1;
        static char name[] = "velso_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        m_messages = std::make_unique<ui::MessageResponderScope>([](const ui::MessageRequest& request) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return ui::MessageResult::Ok;
        });
        m_modals = std::make_unique<ui::ModalResponderScope>([](QDialog& dialog) {
            ADD_FAILURE() << "unexpected modal window: " << dialog.metaObject()->className();
        });
    }
    void TearDown() override {
        // Released in reverse order of creation, so both responders are gone before the
        // application object.
        m_modals.reset();
        m_messages.reset();
        m_app.reset();
    }

private:
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<ui::MessageResponderScope> m_messages;
    std::unique_ptr<ui::ModalResponderScope> m_modals;
};

// GoogleTest takes ownership of the environment and deletes it, so nothing here may free it.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

} // namespace
