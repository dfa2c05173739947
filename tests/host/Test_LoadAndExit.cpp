// Loading the library, LibExit and unloading: the load-time objects, the exports, the
// windows that outlive LibExit, and a host that forgets LibExit.
#include "HostFixture.h"

#include "format/FormatSettings.h"
#include "ui/Application.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <cstdio>
#include <set>

using hosttest::HostFixture;
using hosttest::MessageLog;

namespace {

using LibraryLifecycle = HostFixture;

TEST_F(LibraryLifecycle, ExportsTheThreeEntryPointsAndNothingElse) {
    FILE* pipe = popen("nm -D --defined-only " VELSO_EST04_PATH, "r");
    ASSERT_NE(pipe, nullptr);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        names.insert(text.substr(text.find_last_of(' ') + 1));
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(names, (std::set<std::string>{"DBSync", "Ex_F_RIdadeEstoque", "LibExit"}));
}

TEST_F(LibraryLifecycle, LoadCreatesTheDataModuleClosedInPortugueseOnTheHostsApplication) {
    exitAndUnload();
    ui::LanguageDispatcher::shared().setActiveLanguage(ui::English);
    QCoreApplication* hostApplication = QCoreApplication::instance();
    const QString hostDateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    loadLibrary();

    EXPECT_EQ(QCoreApplication::instance(), hostApplication);
    QStringList loadTime;
    for (QObject* object : ui::Application::instance().owned()) {
        loadTime << object->objectName();
        if (auto* widget = qobject_cast<QWidget*>(object)) EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
    }
    EXPECT_EQ(loadTime, (QStringList{"F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5", "F_PesquisaGlobal5Report",
                                     "F_Erro", "DataModule_Library"}));
    ASSERT_NE(dataBase(), nullptr);
    EXPECT_EQ(dataBase()->state(), db::Database::State::Closed);
    EXPECT_EQ(dataBase()->params().value(QStringLiteral("SERVER NAME")), folder());
    EXPECT_EQ(dataBase()->params().value(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("1"));
    EXPECT_EQ(language(), ui::Portuguese);
    EXPECT_EQ(formatting::dateToText(QDate(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(QLocale().dateFormat(QLocale::ShortFormat), hostDateFormat);
}

TEST_F(LibraryLifecycle, LibExitFreesTheDataModuleOnceAndKeepsTheHostsConnection) {
    sync();
    ASSERT_EQ(dataBase()->state(), db::Database::State::Adopted);
    MessageLog messages;
    library().LibExit();
    EXPECT_EQ(dataBase(), nullptr);
    EXPECT_TRUE(ui::Application::instance().owned().empty());
    library().LibExit();                      // frees nothing
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_TRUE(db::Session::instance().isLive(hostHandle()));
    EXPECT_EQ(hostScalar(QStringLiteral("SELECT COUNT(*) FROM velso_fis.empresa")).toInt(), 2);
    library().unload();
}

TEST_F(LibraryLifecycle, ModelessWindowsLiveUntilTheLibraryIsUnloaded) {
    sync();
    openReport(0);
    openReport(0);
    EXPECT_EQ(reportWindows(), 2);
    library().LibExit();
    EXPECT_EQ(reportWindows(), 2);
    library().unload();
    EXPECT_EQ(reportWindows(), 0);
    EXPECT_FALSE(hosttest::LoadedLibrary::isMapped());
}

TEST_F(LibraryLifecycle, UnloadWithoutLibExitWarnsAndReleasesEverything) {
    sync();
    openReport(0);
    ::testing::internal::CaptureStderr();
    library().unload();
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Need call dxFinalize before free library!"), std::string::npos) << errors;
    EXPECT_EQ(dataBase(), nullptr);
    EXPECT_EQ(reportWindows(), 0);
    EXPECT_TRUE(db::Session::instance().isLive(hostHandle()));
    EXPECT_EQ(hostScalar(QStringLiteral("SELECT COUNT(*) FROM velso_fis.empresa")).toInt(), 2);
}

TEST_F(LibraryLifecycle, EntryPointsAfterLibExitReportAnErrorInsteadOfCrashing) {
    library().LibExit();
    MessageLog messages;
    sync();
    openReport(0);
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[0].icon, ui::MessageIcon::Error);
    EXPECT_EQ(reportWindows(), 0);
    library().unload();
}

} // namespace
