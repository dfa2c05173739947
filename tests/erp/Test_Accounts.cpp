// Users and roles: salted digests only, one refusal text for unknown users and wrong
// passwords, role grants and role passwords.
#include "ErpFixture.h"

#include "erp/Accounts.h"
#include "erp/ErpExtension.h"

#include "db/Error.h"

#include <QDir>
#include <QFile>

using erp::testing::ErpFixture;

namespace {

const QString kUserPassword = QStringLiteral("Senha-do-Usuario-81");
const QString kRolePassword = QStringLiteral("Senha-da-Role-17");

class AccountsTest : public ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        erp::createUser(folder(), QStringLiteral("demo"), kUserPassword);
        erp::createUser(folder(), QStringLiteral("outro"), kUserPassword);
        erp::createRole(folder(), QStringLiteral("velso_user"), kRolePassword);
        erp::createRole(folder(), QStringLiteral("velso_admin"), kRolePassword);
        erp::grantRole(folder(), QStringLiteral("VELSO_USER"), QStringLiteral("demo"));
    }

    // A connection as the driver makes it: schema files attached, extension hooked in.
    struct Session {
        explicit Session(const QString& folder) : connection(folder) {
            extension.connectionOpened(connection.handle(), folder, routines);
        }
        erp::native::Connection connection;
        erp::ErpExtension extension;
        db::dialect::RoutineSet routines;
    };

    static std::string errorOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const db::Error& e) {
            return e.message().toStdString();
        }
        return "no error";
    }
};

} // namespace

TEST_F(AccountsTest, LoginAcceptsTheRightPasswordOnly) {
    Session session(folder());
    EXPECT_EQ(session.extension.login(session.connection.handle(), QStringLiteral("Demo"), kUserPassword),
              QStringLiteral("DEMO"));

    const std::string refused = "ORA-01017: invalid username/password; logon denied";
    struct Case { const char* name; QString user, password; };
    const Case cases[] = {{"wrong password", QStringLiteral("demo"), QStringLiteral("errada")},
                          {"unknown user", QStringLiteral("ninguem"), kUserPassword},
                          {"empty password", QStringLiteral("demo"), QString()},
                          {"empty user", QString(), kUserPassword}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session other(folder());
        const std::string message = errorOf([&] { other.extension.login(other.connection.handle(), c.user, c.password); });
        EXPECT_EQ(message, refused);
    }
}

TEST_F(AccountsTest, RolesNeedTheGrantAndThePassword) {
    struct Case { const char* name; QString user; QString role; QString password; std::string expected; };
    const Case cases[] = {
        {"granted, right password", QStringLiteral("demo"), QStringLiteral("velso_user"), kRolePassword, "no error"},
        {"granted, wrong password", QStringLiteral("demo"), QStringLiteral("velso_user"), QStringLiteral("x"),
         "ORA-01979: missing or invalid password for role 'VELSO_USER'"},
        {"not granted", QStringLiteral("demo"), QStringLiteral("velso_admin"), kRolePassword,
         "ORA-01924: role 'VELSO_ADMIN' not granted or does not exist"},
        {"not granted to this user", QStringLiteral("outro"), QStringLiteral("velso_user"), kRolePassword,
         "ORA-01924: role 'VELSO_USER' not granted or does not exist"},
        {"no such role", QStringLiteral("demo"), QStringLiteral("nada"), kRolePassword,
         "ORA-01924: role 'NADA' not granted or does not exist"},
        {"owner, any role", QString(), QStringLiteral("velso_admin"), kRolePassword, "no error"},
        {"owner, wrong password", QString(), QStringLiteral("velso_admin"), QStringLiteral("x"),
         "ORA-01979: missing or invalid password for role 'VELSO_ADMIN'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session session(folder());
        if (!c.user.isEmpty()) session.extension.login(session.connection.handle(), c.user, kUserPassword);
        EXPECT_EQ(errorOf([&] { session.extension.enableRole(session.connection.handle(), c.user, c.role, c.password); }),
                  c.expected);
    }
}

TEST_F(AccountsTest, PasswordsAreStoredOnlyAsSaltedDigests) {
    QFile file(QDir(folder()).filePath(QStringLiteral("velso.db")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.contains(kUserPassword.toUtf8()));
    EXPECT_FALSE(bytes.contains(kRolePassword.toUtf8()));

    erp::native::Connection connection(folder());
    // Same password, different salts and digests; a high iteration count.
    EXPECT_EQ(scalar(connection.handle(), QStringLiteral("SELECT COUNT(DISTINCT SALT) FROM velso.USUARIO")).toInt(), 2);
    EXPECT_EQ(scalar(connection.handle(), QStringLiteral("SELECT COUNT(DISTINCT HASH_SENHA) FROM velso.USUARIO")).toInt(), 2);
    EXPECT_GE(scalar(connection.handle(), QStringLiteral("SELECT MIN(ITERACOES) FROM velso.USUARIO")).toInt(), 100000);
}

TEST_F(AccountsTest, AdministrationRefusesBadRequests) {
    struct Case { const char* name; std::function<void()> action; int code; };
    const Case cases[] = {
        {"user name taken", [&] { erp::createUser(folder(), QStringLiteral("DEMO"), QStringLiteral("x")); }, 1920},
        {"role name taken by a user", [&] { erp::createRole(folder(), QStringLiteral("demo"), QStringLiteral("x")); }, 1921},
        {"malformed name", [&] { erp::createUser(folder(), QStringLiteral("a b'; drop"), QStringLiteral("x")); }, 922},
        {"empty password", [&] { erp::createUser(folder(), QStringLiteral("novo"), QString()); }, 988},
        {"grant of unknown role", [&] { erp::grantRole(folder(), QStringLiteral("nada"), QStringLiteral("demo")); }, 1919},
        {"grant to unknown user", [&] { erp::grantRole(folder(), QStringLiteral("velso_user"), QStringLiteral("nada")); }, 1918},
        {"company to unknown user", [&] { erp::grantCompany(folder(), QStringLiteral("nada"), 1); }, 1918},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.action();
            ADD_FAILURE() << "accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), c.code) << e.message().toStdString();
        }
    }
}
