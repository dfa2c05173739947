// The report print form: settings, components and translations, and the contract of a
// concrete report window proved by a test window derived from it (actions inside the
// guard, focus taken first, a second click dropped, an action that failed runs again).
#include "forms/C_Print_Form5.h"
#include "core/SilentAbort.h"
#include "forms/NumEdit.h"
#include "QtTestEnvironment.h"
#include "ToolbarButtons.h"

#include "format/FormatSettings.h"
#include "db/Error.h"
#include "ui/Application.h"
#include "ui/LanguageDispatcher.h"
#include "ui/Modal.h"
#include "forms/U_Preview.h"
#include "report/Report.h"

#include <QApplication>
#include <QScreen>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

using testsupport::BeepCounter;

TEST(PrintForm, SettingsAndComponents) {
    std::unique_ptr<TF_Print_Form5> form(ui::createForm<TF_Print_Form5>());
    EXPECT_EQ(form->windowTitle(), "Relatorio");
    EXPECT_EQ(form->size(), QSize(481, 199));
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    EXPECT_FALSE(form->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(form->font().pixelSize(), 11);
    EXPECT_TRUE(form->PrintDialog1->testOption(QAbstractPrintDialog::PrintPageRange));
    EXPECT_EQ(form->XLS->fileFormat, "xlsx");
    EXPECT_FALSE(form->XLS->directRead || form->XLS->directWrite);
    ASSERT_TRUE(testsupport::showActive(*form));
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_NEAR(form->frameGeometry().center().x(), screen.center().x(), 1);   // centred on the screen
    EXPECT_NEAR(form->frameGeometry().center().y(), screen.center().y(), 1);
    EXPECT_EQ(form->Panel_ToolBar->geometry(), QRect(0, 0, 481, 37));
    EXPECT_EQ(form->ToolBar1->geometry(), QRect(0, 5, 481, 30));
    EXPECT_EQ(form->Bevel_Panel->geometry(), QRect(0, 34, 481, 3));

    formstest::expectToolbarButtons({
        {form->B_Visualiza, 0, "&Visualiza", "Exibir o relatório em vídeo", true},
        {form->B_Imprime, 65, "&Imprime", "Imprimir o relatório", true},
        {form->B_Exportar, -1, "E&xportar", "Exportar", false},
        {form->B_Envia, -1, "&Envia", "Enviar E-mail", false},
        {form->B_Sair, 130, "&Sair", "Fechar a janela", true},   // hidden buttons take no room
    });
    EXPECT_EQ(form->ToolButton1->width(), 8);
    EXPECT_EQ(form->ToolButton1->x(), 195);
}

TEST(PrintForm, HiddenButtonsTakeTheirPlacesWhenShown) {
    std::unique_ptr<TF_Print_Form5> form(ui::createForm<TF_Print_Form5>());
    form->B_Exportar->show();
    form->B_Envia->show();
    ASSERT_TRUE(testsupport::showActive(*form));
    EXPECT_EQ(form->B_Exportar->x(), 130);
    EXPECT_EQ(form->B_Envia->x(), 195);
    EXPECT_EQ(form->B_Sair->x(), 260);
}

class PrintFormLanguage : public ::testing::Test {
protected:
    void TearDown() override { ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese); }
};

TEST_F(PrintFormLanguage, TranslationTableSwitchesAtOnceAndLaterWindowsStartTranslated) {
    struct Row { const char* item; std::function<QString(TF_Print_Form5&)> read; const char* texts[3]; };
    const Row rows[] = {
        {"caption", [](TF_Print_Form5& f) { return f.windowTitle(); }, {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", [](TF_Print_Form5& f) { return f.B_Visualiza->text(); }, {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", [](TF_Print_Form5& f) { return f.B_Imprime->text(); }, {"&Imprime", "&Imprime", "&Print"}},
        {"B_Envia", [](TF_Print_Form5& f) { return f.B_Envia->text(); }, {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", [](TF_Print_Form5& f) { return f.B_Sair->text(); }, {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza_hint", [](TF_Print_Form5& f) { return f.B_Visualiza->toolTip(); },
         {"Exibir o relatório em vídeo", "Vea el informe en video", "View the report on video"}},
        {"B_Imprime_hint", [](TF_Print_Form5& f) { return f.B_Imprime->toolTip(); },
         {"Imprimir o relatório", "Imprimir el informe", "Print the report"}},
        {"B_Envia_hint", [](TF_Print_Form5& f) { return f.B_Envia->toolTip(); }, {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair_hint", [](TF_Print_Form5& f) { return f.B_Sair->toolTip(); },
         {"Fechar a janela", "Cierre la ventana", "Close the window"}},
        {"B_Exportar_untranslated", [](TF_Print_Form5& f) { return f.B_Exportar->text(); }, {"E&xportar", "E&xportar", "E&xportar"}},
    };
    std::unique_ptr<TF_Print_Form5> open(ui::createForm<TF_Print_Form5>());
    EXPECT_EQ(open->siLang_F_Print_Form5->languageNames(), QStringList({"Portuguese", "Spanish", "English"}));
    for (int language : {2, 3, 1}) {
        ui::LanguageDispatcher::shared().setActiveLanguage(language);
        std::unique_ptr<TF_Print_Form5> later(ui::createForm<TF_Print_Form5>());
        for (const Row& row : rows) {
            const QString expected = QString::fromUtf8(row.texts[language - 1]);
            EXPECT_EQ(row.read(*open), expected) << row.item << " open, language " << language;
            EXPECT_EQ(row.read(*later), expected) << row.item << " created later, language " << language;
        }
    }
    ui::LanguageDispatcher::shared().setActiveLanguage(3);
    ui::LanguageDispatcher::shared().setActiveLanguage(7);   // unknown language: texts stay
    EXPECT_EQ(open->B_Sair->text(), "E&xit");
}

// A concrete report window: preview action by override, print action bound by hand.
class TestReportForm : public TF_Print_Form5 {
public:
    TestReportForm() {
        edtCodigo = new TNumEdit(this);
        edtCodigo->setObjectName("edtCodigo");
        edtCodigo->setGeometry(141, 66, 71, 21);
        edtCodigo->setDecimals(0);
        edtOutro = new QLineEdit(this);
        edtOutro->setGeometry(141, 90, 71, 21);
        B_Imprime->OnClick = [this](QObject* source) { imprime(source); };
    }
    void B_VisualizaClick(QObject* Sender) override {
        TF_Print_Form5::B_VisualizaClick(Sender);
        log.push_back("visualiza");
        running = actionRunning();
        focusAtStart = QApplication::focusWidget();
        if (duringAction) duringAction();
        if (failuresLeft > 0) {
            --failuresLeft;
            throw db::Error("ORA-00942: table or view does not exist", 942);
        }
    }
    void imprime(QObject* Sender) {
        log.push_back("imprime");
        sender = Sender;
    }

    TNumEdit* edtCodigo;
    QLineEdit* edtOutro;
    std::vector<std::string> log;
    bool running = false;
    QWidget* focusAtStart = nullptr;
    QObject* sender = nullptr;
    int failuresLeft = 0;
    std::function<void()> duringAction;
};

class ReportContract : public ::testing::Test {
protected:
    void SetUp() override {
        formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        form.reset(ui::createForm<TestReportForm>());
        ASSERT_TRUE(testsupport::showActive(*form));
        ui::Application::instance().setOnException([this](QObject*, const std::exception& e) {
            errors.push_back(ui::errorText(e).toStdString());
        });
    }
    void TearDown() override {
        ui::Application::instance().setOnException(nullptr);
        form.reset();
        formatting::pinLocale(std::nullopt);
    }
    std::unique_ptr<TestReportForm> form;
    std::vector<std::string> errors;
};

TEST_F(ReportContract, ActionsRunInsideTheGuardAfterTheFocusedFieldsExitCheck) {
    form->edtCodigo->OnExit = [this](QObject*) { form->log.push_back("exit"); };
    form->edtCodigo->setFocus();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->log, (std::vector<std::string>{"exit", "visualiza"}));
    EXPECT_TRUE(form->running);
    EXPECT_EQ(form->focusAtStart, nullptr);
    EXPECT_FALSE(form->actionRunning());
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form->log.back(), "imprime");
    EXPECT_EQ(form->sender, form->B_Imprime);
    EXPECT_TRUE(errors.empty());
}

TEST_F(ReportContract, AnExitCheckThatAbortsStopsTheAction) {
    form->edtCodigo->OnExit = [](QObject*) { throw core::SilentAbort(); };
    form->edtCodigo->setFocus();
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_TRUE(form->log.empty());
    EXPECT_TRUE(errors.empty());
    EXPECT_FALSE(form->actionRunning());
    form->edtCodigo->OnExit = nullptr;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->log, std::vector<std::string>{"visualiza"});
}

TEST_F(ReportContract, APrintClickDuringAPreviewActionDoesNothing) {
    form->duringAction = [this] {
        QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(form->B_Imprime, Qt::LeftButton); });
        QTimer::singleShot(0, form.get(), [this] { QTest::mouseClick(form->B_Visualiza, Qt::LeftButton); });
        QTest::qWait(20);   // the action pumps messages, as a modal window or long work does
    };
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->log, std::vector<std::string>{"visualiza"});
    EXPECT_TRUE(errors.empty());   // dropped silently, no message either
    form->duringAction = nullptr;
    QTest::mouseClick(form->B_Imprime, Qt::LeftButton);
    EXPECT_EQ(form->log.back(), "imprime");
}

TEST_F(ReportContract, AnActionThatFailedRunsAgainOnTheNextClick) {
    form->failuresLeft = 1;
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<std::string>{"ORA-00942: table or view does not exist"});
    EXPECT_FALSE(form->actionRunning());
    QTest::mouseClick(form->B_Visualiza, Qt::LeftButton);
    EXPECT_EQ(form->log, (std::vector<std::string>{"visualiza", "visualiza"}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(ReportContract, CodeThatCallsTheGuardSeesTheError) {
    form->failuresLeft = 1;
    EXPECT_THROW(form->ExecutaVisualiza(form->B_Visualiza), db::Error);
    EXPECT_FALSE(form->actionRunning());
    bool droppedWhileRunning = false;
    form->duringAction = [&] {
        try {
            form->B_Imprime->Click();
        } catch (const core::SilentAbort&) {
            droppedWhileRunning = true;
        }
    };
    form->B_Visualiza->Click();
    EXPECT_TRUE(droppedWhileRunning);
    EXPECT_EQ(form->log, (std::vector<std::string>{"visualiza", "visualiza"}));
}

TEST_F(ReportContract, EnterMovesTheFocusWithoutBeep) {
    BeepCounter beeps;
    form->edtCodigo->setFocus();
    QTest::keyClick(form->edtCodigo, Qt::Key_Return);
    EXPECT_TRUE(form->edtOutro->hasFocus());
    EXPECT_EQ(beeps.count(), 0);
}

TEST_F(ReportContract, ExitAndConfigureHandlers) {
    bool dialogShown = false;
    {
        ui::ModalResponderScope responder([&](QDialog& dialog) { dialogShown = &dialog == form->PrintDialog1; });
        form->B_ConfiguraClick(form.get());
    }
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(form->isVisible());
    QTest::mouseClick(form->B_Sair, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(testsupport::showActive(*form));
    form->ToolButton6Click(form.get());
    EXPECT_FALSE(form->isVisible());
}

TEST_F(ReportContract, PreviewShowsTheReportModallyAndFreesTheWindow) {
    report::Report report;
    QPointer<QDialog> shown;
    bool generated = false;
    ui::ModalResponderScope responder([&](QDialog& dialog) {
        auto* preview = qobject_cast<TF_Preview*>(&dialog);
        ASSERT_NE(preview, nullptr);
        shown = preview;
        ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
        generated = QTest::qWaitFor([&] { return preview->executed(); }, 2000);
        preview->B_SairClick(preview);
    });
    form->Preview(form.get(), &report);
    EXPECT_TRUE(generated);
    EXPECT_TRUE(shown.isNull());   // released when the showing ended
}

TEST_F(ReportContract, PreviewFreesTheWindowAlsoWhenTheShowingFails) {
    report::Report report;
    QPointer<QDialog> shown;
    ui::ModalResponderScope responder([&](QDialog& dialog) {
        shown = &dialog;
        throw std::runtime_error("failed inside the preview");
    });
    EXPECT_THROW(form->Preview(form.get(), &report), std::runtime_error);
    EXPECT_TRUE(shown.isNull());
}

} // namespace
