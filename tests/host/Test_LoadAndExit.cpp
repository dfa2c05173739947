// Loading the library, LibExit and unloading: the load-time objects, the exports, the
// windows that outlive LibExit, and a host that forgets LibExit.
#include "HostFixture.h"

#include "format/FormatSettings.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <cctype>
#include <cstdio>
#include <set>

using hosttest::HostFixture;
using hosttest::MessageLog;

namespace {

using LibraryLifecycle = HostFixture;

TEST_F(LibraryLifecycle, ExportsTheThreeEntryPointsAndNothingElse) {
    FILE* pipe = popen("nm -D --defined-only " VELSO_EST04_PATH, "r");
    ASSERT_NE(pipe, nullptr);
    // Entries of local binding (lower-case type) are not exported: no other module can bind
    // to them. The linker leaves a few of the standard library's own type names there; none
    // may be the library's.
    std::set<std::string> exported;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) {
        std::string text(line);
        text.erase(text.find_last_not_of("\r\n") + 1);
        const std::string name = text.substr(text.find_last_of(' ') + 1);
        const char type = text.at(text.find(' ') + 1);
        if (std::isupper(static_cast<unsigned char>(type))) {
            exported.insert(name);
        } else {
            const bool standardLibrary = name.rfind("_ZTISt", 0) == 0 || name.rfind("_ZTSSt", 0) == 0 || name.rfind("_ZZNSt", 0) == 0;
            EXPECT_TRUE(standardLibrary) << name;
        }
    }
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(exported, (std::set<std::string>{"DBSync", "Ex_F_RIdadeEstoque", "LibExit"}));
}

TEST_F(LibraryLifecycle, LoadCreatesTheDataModuleClosedInPortugueseOnTheHostsApplication) {
    writeHandOver({{QStringLiteral("*BDE*LANGUAGE"), 1, QStringLiteral("3")}});   // the last life ends in English
    sync();
    ASSERT_EQ(language(), ui::English);
    exitAndUnload();
    QCoreApplication* hostApplication = QCoreApplication::instance();
    const QString hostDateFormat = QLocale().dateFormat(QLocale::ShortFormat);
    loadLibrary();

    EXPECT_EQ(QCoreApplication::instance(), hostApplication);
    EXPECT_EQ(libraryWindows(), (QStringList{"F_Erro", "F_PesquisaGlobal", "F_PesquisaGlobal2", "F_PesquisaGlobal5",
                                             "F_PesquisaGlobal5Report"}));
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName().startsWith(QLatin1String("F_"))) {
            EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
        }
    ASSERT_NE(dataBase(), nullptr);     // the data module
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
    EXPECT_TRUE(libraryWindows().isEmpty());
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
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_EQ(reportWindows(), 0);
    library().unload();
}

} // namespace
