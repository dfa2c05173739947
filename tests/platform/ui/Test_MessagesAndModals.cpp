// The message-box service (translated titles and buttons, the real box answered through
// the modal helper) and the modal helper itself: every path ends the modal loop.
#include "QtTestEnvironment.h"

#include "ui/LanguageDispatcher.h"
#include "ui/MessageBoxes.h"
#include "ui/Modal.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Checks the message service at two depths and then the modal helper alone. With a message
// responder in place, messageBox hands over a request and returns the responder's answer; without
// one it builds a real QMessageBox, which a modal responder inspects and clicks. The active
// language is shared by the whole process, so TearDown sets it back to Portuguese after each
// Messages test.
class Messages : public ::testing::Test {
protected:
    void TearDown() override { ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese); }
};

TEST_F(Messages, StandardTextsFollowTheLanguage) {
    using T = ui::MessageText;
    const struct { T which; const char* texts[3]; } rows[] = {
        {T::Warning, {"Warning", "Advertencia", "Warning"}},
        {T::Error, {"Error", "Error", "Error"}},
        {T::Information, {"Information", "Información", "Information"}},
        {T::Confirm, {"Confirm", "Confirmar", "Confirm"}},
        {T::Yes, {"&Yes", "&Sí", "&Yes"}},
        {T::No, {"&No", "&No", "&No"}},
        {T::Ok, {"OK", "OK", "OK"}},
        {T::Cancel, {"Cancel", "Cancelar", "Cancel"}},
        {T::Abort, {"&Abort", "&Abortar", "&Abort"}},
        {T::Retry, {"&Retry", "&Reintente", "&Retry"}},
        {T::Ignore, {"&Ignore", "&Pasar por alto", "&Ignore"}},
        {T::All, {"&All", "&Todo", "&All"}},
        {T::NoToAll, {"N&o to All", "N&o a todo", "N&o to All"}},
        {T::YesToAll, {"Yes to &All", "Sí &a todo", "Yes to &All"}},
        {T::Help, {"&Help", "&Ayudar", "&Help"}},
    };
    // Languages count from 1 and the columns from 0: language 2 reads texts[1], the Spanish
    // wording.
    for (int language : {1, 2, 3}) {
        ui::LanguageDispatcher::shared().setActiveLanguage(language);
        for (const auto& row : rows)
            EXPECT_EQ(ui::messageText(row.which), QString::fromUtf8(row.texts[language - 1])) << row.texts[0] << " " << language;
    }
}

TEST_F(Messages, ResponderSeesTitleIconAndButtons) {
    std::vector<ui::MessageRequest> shown;
    // Copies each request and answers No, so the checks can run after the calls and no window
    // opens.
    ui::MessageResponderScope responder([&](const ui::MessageRequest& r) { shown.push_back(r); return ui::MessageResult::No; });
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::Spanish);
    // The empty title makes the service take the one for the icon in the active language, here
    // "Confirmar". The next call passes its own title, which must arrive unchanged.
    EXPECT_EQ(ui::messageBox("Gravar?", QString(), ui::MessageIcon::Confirmation, ui::MessageButtons::YesNo), ui::MessageResult::No);
    ui::messageBox("Empresa não Encontrada!", ".:: Advertência ::.", ui::MessageIcon::Warning);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].title, "Confirmar");
    EXPECT_EQ(shown[0].buttons, ui::MessageButtons::YesNo);
    EXPECT_EQ(shown[1].title, QString::fromUtf8(".:: Advertência ::."));
    EXPECT_EQ(shown[1].icon, ui::MessageIcon::Warning);
}

TEST_F(Messages, TheRealBoxCarriesTranslatedButtonsAndReturnsThePressedOne) {
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::Spanish);
    QStringList captions;
    QString title;
    ui::ModalResponderScope modal([&](QDialog& dialog) {
        // The cast to a reference throws std::bad_cast if the dialog is some other kind of window,
        // so a wrong dialog cannot pass unnoticed.
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        title = box.windowTitle();
        // Captions are gathered in a loop of their own, before the click on No ends the box.
        for (QAbstractButton* b : box.buttons()) captions << b->text();
        for (QAbstractButton* b : box.buttons())
            if (b->text() == "&No") b->click();
    });
    // No responder of the message service here: the real box is built and shown.
    ui::MessageResponderScope direct(nullptr);
    // The test environment's default message responder would record a failure and answer Ok; the
    // null scope above sets it aside for this call.
    EXPECT_EQ(ui::messageBox("¿Grabar?", QString(), ui::MessageIcon::Confirmation, ui::MessageButtons::YesNo), ui::MessageResult::No);
    EXPECT_EQ(title, "Confirmar");
    // Button order in a message box depends on the platform's style, so the captions are sorted
    // before they are compared.
    captions.sort();
    EXPECT_EQ(captions, QStringList({"&No", QString::fromUtf8("&Sí")}));
}

TEST(ModalHelper, AFailingResponderStillEndsTheLoopAndItsErrorReachesTheCaller) {
    QDialog dialog;
    // The exception starts inside the modal loop, yet showModal must close the dialog first and
    // then let the same exception type out to its caller.
    ui::ModalResponderScope modal([](QDialog&) { throw std::runtime_error("check failed"); });
    EXPECT_THROW(ui::showModal(dialog), std::runtime_error);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(ModalHelper, TheResponderDrivesTheWindowAndItsResultComesBack) {
    QDialog dialog;
    auto* ok = new QPushButton("OK", &dialog);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    ui::ModalResponderScope modal([&](QDialog& d) {
        // A failed ASSERT returns from the lambda only, not from the test; the click is then
        // skipped and the result check below still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    EXPECT_EQ(ui::showModal(dialog), QDialog::Accepted);
}

} // namespace
