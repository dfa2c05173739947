// Qt's own texts follow the shared language dispatcher: its catalogue is installed for
// Portuguese and Spanish, none for English, and freeing the dispatcher (the library's
// shutdown) takes it off the application.
#include "QtTestEnvironment.h"

#include "ui/LanguageDispatcher.h"
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <gtest/gtest.h>

namespace {

// What Qt draws: a key name, an entry of a line edit's context menu, a printer entry of
// its print dialog.
QString returnKey() { return QKeySequence(Qt::Key_Return).toString(QKeySequence::NativeText); }
QString undo() { return QCoreApplication::translate("QLineEdit", "&Undo"); }
QString printToFile() { return QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"); }

class QtTexts : public ::testing::Test {
protected:
    void TearDown() override {
        ui::LanguageDispatcher::destroyShared();
        ui::LanguageDispatcher::shared().setActiveLanguage(ui::Portuguese);
    }
};

TEST_F(QtTexts, FollowTheSessionsLanguage) {
    // Qt's Portuguese catalogue leaves key names in English.
    struct Case { int language; const char* catalogue; const char* key; const char* undo; const char* toFile; };
    const Case cases[] = {
        {ui::Spanish, "qtbase_es", "Retorno", "&Deshacer", "Imprimir a archivo (PDF)"},
        {ui::English, "", "Return", "&Undo", "Print to File (PDF)"},
        {ui::Portuguese, "qtbase_pt_BR", "Return", "&Desfazer", "Imprimir para arquivo (PDF)"},
    };
    for (const Case& c : cases) {
        ui::LanguageDispatcher::shared().setActiveLanguage(c.language);
        auto* translations = ui::LanguageDispatcher::shared().findChild<ui::QtTranslations*>();
        ASSERT_NE(translations, nullptr);
        EXPECT_EQ(translations->installed(), QLatin1String(c.catalogue)) << c.language;
        EXPECT_EQ(returnKey(), QString::fromUtf8(c.key)) << c.language;
        EXPECT_EQ(undo(), QString::fromUtf8(c.undo)) << c.language;
        EXPECT_EQ(printToFile(), QString::fromUtf8(c.toFile)) << c.language;
    }
}

TEST_F(QtTexts, FreeingTheDispatcherTakesTheCatalogueOff) {
    for (int round = 0; round < 2; ++round) {   // a library loaded again starts over
        ui::LanguageDispatcher::shared().setActiveLanguage(ui::Spanish);
        EXPECT_EQ(printToFile(), QStringLiteral("Imprimir a archivo (PDF)")) << round;
        ui::LanguageDispatcher::destroyShared();
        EXPECT_EQ(printToFile(), QStringLiteral("Print to File (PDF)")) << round;
        EXPECT_EQ(returnKey(), QStringLiteral("Return")) << round;
        EXPECT_EQ(undo(), QStringLiteral("&Undo")) << round;
    }
}

} // namespace
