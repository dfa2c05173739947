// The demo host's refusals: each gives a clear message and exit status 1.
#include "HostFixture.h"

#include "erp/Accounts.h"

#include <QProcess>

using hosttest::HostFixture;

namespace {

using DemoHost = HostFixture;

TEST_F(DemoHost, RefusesWhatItCannotUseWithStatusOne) {
    struct Case {
        const char* name;
        QStringList arguments;
        QString message;
    } cases[] = {
        {"not a database", {"--db", folder() + "/missing", "--user", "DEMO"}, "ORA-12154"},
        {"refused login", {"--db", folder(), "--user", "NINGUEM"}, "ORA-01017"},
        {"no library", {"--db", folder(), "--user", "DEMO", "--library", folder() + "/none.so"}, "cannot load the report library"},
        {"no user", {"--db", folder()}, "no user"},
    };
    erp::createUser(folder(), QStringLiteral("DEMO"), QStringLiteral("demo-pass"));
    for (const Case& c : cases) {
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELSO_PASSWORD"), QStringLiteral("demo-pass"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(VELSO_HOST_PATH), c.arguments);
        ASSERT_TRUE(host.waitForFinished(60000)) << c.name;
        EXPECT_EQ(host.exitCode(), 1) << c.name;
        const QString errors = QString::fromUtf8(host.readAllStandardError());
        EXPECT_TRUE(errors.contains(c.message)) << c.name << ": " << errors.toStdString();
        EXPECT_FALSE(errors.contains(QStringLiteral("demo-pass"))) << c.name;
    }
}

// Help and option errors are answered before any display is opened: without a display
// (no DISPLAY, the platform unset or xcb) --help prints and exits 0, a bad option exits 1
// with its message, and neither aborts.
TEST(DemoHostWithoutDisplay, HelpAndOptionErrorsNeedNoDisplay) {
    struct Case {
        const char* name;
        QStringList arguments;
        const char* platform;   // nullptr: QT_QPA_PLATFORM unset
        int status;
        const char* printed;    // on standard output when the status is 0, else on standard error
    } cases[] = {
        {"help, platform unset", {"--help"}, nullptr, 0, "Usage: velso-host"},
        {"help, xcb", {"-h"}, "xcb", 0, "Usage: velso-host"},
        {"unknown option", {"--db", "x", "--user", "u", "--bogus"}, "xcb", 1, "unknown option --bogus"},
        {"language out of range", {"--language", "9"}, nullptr, 1, "--language takes a number from 1 to 3"},
        {"no database", {"--user", "u"}, "xcb", 1, "no database folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcess host;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "VELSO_DEMO_DB", "VELSO_USER_NAME"})
            environment.remove(QString::fromLatin1(name));
        if (c.platform) environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(c.platform));
        host.setProcessEnvironment(environment);
        host.start(QStringLiteral(VELSO_HOST_PATH), c.arguments);
        ASSERT_TRUE(host.waitForFinished(60000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(host.exitCode(), c.status);
        const QString printed = QString::fromUtf8(c.status == 0 ? host.readAllStandardOutput() : host.readAllStandardError());
        EXPECT_TRUE(printed.contains(QString::fromLatin1(c.printed))) << printed.toStdString();
    }
}

} // namespace
