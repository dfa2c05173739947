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

} // namespace
