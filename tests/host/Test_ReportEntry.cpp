// Ex_F_RIdadeEstoque through the export: the clock check of a modal call, the modeless
// path, and a library that was never given the host's connection.
#include "HostFixture.h"

#include "db/sqlite/SqliteDriver.h"
#include "db/ServerClock.h"
#include "db/sqlite/SqliteExtension.h"
#include "erp/ErpExtension.h"
#include "erp/SessionState.h"

#include <QApplication>
#include <QWidget>

using hosttest::HostFixture;
using hosttest::kReportTitle;
using hosttest::MessageLog;
using hosttest::ModalLog;

namespace {

using ReportEntry = HostFixture;

const QString kClockWarning = QStringLiteral("Data/hora do servidor é muito diferente do computador local.");
constexpr double kMinute = 1.0 / 1440;

TEST_F(ReportEntry, ModalCallChecksTheServerClockBothWays) {
    sync();
    struct Case {
        const char* name;
        double minutes;     // server clock minus local clock
        bool opens;
    } cases[] = {{"2h59 ahead", 179, true},  {"2h59 behind", -179, true}, {"3h ahead", 180, true},
                 {"3h01 ahead", 181, false}, {"3h01 behind", -181, false}};
    for (const Case& c : cases) {
        db::setClockOffsetDays(c.minutes * kMinute);
        MessageLog messages;
        ModalLog modals;
        openReport(1);
        EXPECT_EQ(modals.titles, c.opens ? QStringList{kReportTitle} : QStringList{}) << c.name;
        ASSERT_EQ(messages.shown.size(), c.opens ? 0u : 1u) << c.name;
        if (!c.opens) {
            EXPECT_EQ(messages.shown[0].text, kClockWarning) << c.name;
            EXPECT_EQ(messages.shown[0].icon, QMessageBox::Warning) << c.name;
            EXPECT_EQ(messages.shown[0].buttons, 1) << c.name;
        }
        EXPECT_EQ(reportWindows(), 0) << c.name;      // freed in both cases
    }
}

TEST_F(ReportEntry, OnlyTheLowestByteOfModalCounts) {
    sync();
    db::setClockOffsetDays(5.0 / 24);     // a modal call would refuse
    MessageLog messages;
    openReport(0x100);                            // modeless: no clock check, window stays
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(reportWindows(), 1);
    openReport(0x101);                            // modal
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, kClockWarning);
    EXPECT_EQ(reportWindows(), 1);
}

TEST_F(ReportEntry, ModelessCallReturnsWithTheWindowShown) {
    sync();
    openReport(0);
    ASSERT_EQ(reportWindows(), 1);
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowTitle() == kReportTitle) {
            EXPECT_TRUE(widget->isVisible());
            widget->close();                      // closing hides it; the library keeps it
            EXPECT_FALSE(widget->isVisible());
        }
    EXPECT_EQ(reportWindows(), 1);
}

TEST_F(ReportEntry, WithoutDBSyncTheLibraryLogsInItselfAndRunsTheAfterConnectCommands) {
    ModalLog modals;
    openReport(1);
    EXPECT_EQ(modals.titles, QStringList{kReportTitle});
    ASSERT_EQ(dataBase()->state(), db::Database::State::Own);
    const auto state = erp::sessionState(dataBase()->connection());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->roles, QStringList{QStringLiteral("VELSO_USER")});
    EXPECT_TRUE(state->nlsSet);
    EXPECT_EQ(state->empresa, 1.0);
}

TEST_F(ReportEntry, ServerClockErrorReachesTheHostAndFreesTheWindow) {
    dataBase()->params().setValue(QStringLiteral("SERVER NAME"), folder() + QStringLiteral("/missing"));
    MessageLog messages;
    ModalLog modals;
    openReport(1);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].icon, QMessageBox::Critical);
    EXPECT_TRUE(modals.titles.isEmpty());
    EXPECT_EQ(reportWindows(), 0);
}

} // namespace
