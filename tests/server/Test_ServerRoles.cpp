// Users and roles on the server: a user logs in with its own password, sees the companies
// granted to it, and enables a role only through velso.check_role_password, which refuses
// as the embedded database does and never repeats the password.
#include "ServerFixture.h"

#include "erp/RowWriter.h"
#include "erp/server/ServerAccounts.h"

#include "db/Error.h"

#include <QCoreApplication>

namespace erp::testing {
namespace {

// Server roles belong to the whole cluster: every test takes names of its own.
QString uniqueName(const char* prefix) {
    static int counter = 0;
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(prefix)).arg(QCoreApplication::applicationPid()).arg(++counter);
}

class ServerRoles : public ServerFixture {
protected:
    void SetUp() override {
        create([](RowWriter& writer) {
            writer.addCompany({1, QStringLiteral("Frigorífico Um")});
            writer.addCompany({2, QStringLiteral("Frigorífico Dois")});
        });
        auto admin = connect();
        server::createUser(*admin, m_user, QStringLiteral("user-secret"));
        server::createRole(*admin, m_role, QStringLiteral("role-secret"));
        server::createRole(*admin, m_otherRole, QStringLiteral("other-secret"));
        server::grantRole(*admin, m_role, m_user);
        server::grantCompany(*admin, m_user, 1);
    }

    // A session of the stand-in's user.
    std::unique_ptr<server::Connection> connectAsUser(const QString& password = QStringLiteral("user-secret")) const {
        return std::make_unique<server::Connection>(uri(m_user.toLower()), password);
    }

    // What check_role_password says: empty when it accepts.
    static QString check(server::Connection& connection, const QString& role, const QString& password) {
        try {
            connection.query(QStringLiteral("SELECT velso.check_role_password($1, $2)"), {role.toUtf8(), password.toUtf8()});
            return {};
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), e.message().mid(4, 5).toInt());
            if (!password.isEmpty()) {
                EXPECT_FALSE(e.message().contains(password)) << e.message().toStdString();
                EXPECT_FALSE(e.statement().contains(password));
            }
            return e.message();
        }
    }

    const QString m_user = uniqueName("U"), m_role = uniqueName("R"), m_otherRole = uniqueName("Q");
};

TEST_F(ServerRoles, RolePasswordCheckAnswersAsTheEmbeddedDatabase) {
    auto user = connectAsUser();
    struct Case {
        QString role, password, expected;
    };
    const QString role = m_role.toUpper(), other = m_otherRole.toUpper();
    const Case cases[] = {
        {m_role, QStringLiteral("role-secret"), {}},
        {m_role.toLower(), QStringLiteral("role-secret"), {}},
        {m_role, QStringLiteral("wrong-secret"), QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role)},
        {m_role, QString(), QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(role)},
        {m_otherRole, QStringLiteral("other-secret"), QStringLiteral("ORA-01924: role '%1' not granted or does not exist").arg(other)},
        {QStringLiteral("NO_SUCH_ROLE"), QStringLiteral("x-secret"), QStringLiteral("ORA-01924: role 'NO_SUCH_ROLE' not granted or does not exist")},
    };
    for (const Case& c : cases) EXPECT_EQ(check(*user, c.role, c.password), c.expected) << c.role.toStdString();

    // The caller then enables the role itself.
    user->exec(QStringLiteral("SET ROLE %1").arg(m_role.toLower()));
    EXPECT_EQ(scalar(*user, QStringLiteral("SELECT current_user")), m_role.toLower());
    EXPECT_THROW(user->exec(QStringLiteral("SET ROLE %1").arg(m_otherRole.toLower())), db::Error);
}

TEST_F(ServerRoles, TheOwnerHasEveryRoleButStillNeedsItsPassword) {
    auto admin = connect();
    EXPECT_EQ(check(*admin, m_otherRole, QStringLiteral("other-secret")), QString());
    EXPECT_EQ(check(*admin, m_otherRole, QStringLiteral("role-secret")),
              QStringLiteral("ORA-01979: missing or invalid password for role '%1'").arg(m_otherRole.toUpper()));
    // A role the stand-in lists but the server lost.
    admin->exec(QStringLiteral("DROP ROLE %1").arg(m_otherRole.toLower()));
    EXPECT_EQ(check(*admin, m_otherRole, QStringLiteral("other-secret")),
              QStringLiteral("ORA-01919: role '%1' does not exist").arg(m_otherRole.toUpper()));
}

TEST_F(ServerRoles, UsersLogInWithTheirPasswordAndSeeTheirCompanies) {
    EXPECT_THROW(connectAsUser(QStringLiteral("wrong-secret")), db::Error);
    auto user = connectAsUser();
    EXPECT_EQ(scalar(*user, QStringLiteral("SELECT velso.permissao_empresa(1)")), QStringLiteral("1"));
    EXPECT_EQ(scalar(*user, QStringLiteral("SELECT velso.permissao_empresa(2)")), QStringLiteral("0"));
    EXPECT_EQ(scalar(*user, QStringLiteral("SELECT count(*) FROM velso_fis.empresa")), QStringLiteral("2"));
    // Password digests stay out of the users' reach.
    EXPECT_THROW(user->query(QStringLiteral("SELECT hash_senha FROM velso.papel")), db::Error);
    EXPECT_THROW(user->query(QStringLiteral("SELECT * FROM velso.velso_session_rows")), db::Error);
}

TEST_F(ServerRoles, UsersWriteTheirSessionTablesWithOrWithoutTheirRole) {
    auto user = connectAsUser();
    for (const QString& role : {QString(), m_role}) {
        SCOPED_TRACE(role.toStdString());
        if (!role.isEmpty()) {
            EXPECT_EQ(check(*user, role, QStringLiteral("role-secret")), QString());
            user->exec(QStringLiteral("SET ROLE %1").arg(role.toLower()));
        }
        user->exec(QStringLiteral("DELETE FROM velso.velso_session"));
        user->exec(QStringLiteral("INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*BDE*USER', 1, 'x')"));
        EXPECT_EQ(scalar(*user, QStringLiteral("SELECT count(*) FROM velso.velso_session")), QStringLiteral("1"));
        user->exec(QStringLiteral("SELECT velso.pkg_velso__set_empresa(1)"));
        user->exec(QStringLiteral("SELECT velso_fis.pkg_inconsistencia_contabil__grava_inconsistencia()"));
        user->exec(QStringLiteral("SELECT velso_fis.pkg_inconsistencia_contabil__zera_inconsistencia()"));
    }
}

TEST_F(ServerRoles, AccountsAreRefusedAsOnTheEmbeddedDatabase) {
    auto admin = connect();
    const auto code = [&](const std::function<void()>& action) {
        try {
            action();
        } catch (const db::Error& e) {
            return e.nativeCode();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { server::createUser(*admin, m_user, QStringLiteral("x")); }), 1920);
    EXPECT_EQ(code([&] { server::createRole(*admin, m_user, QStringLiteral("x")); }), 1921);
    EXPECT_EQ(code([&] { server::createUser(*admin, QStringLiteral("1BAD"), QStringLiteral("x")); }), 922);
    EXPECT_EQ(code([&] { server::createUser(*admin, uniqueName("U"), QString()); }), 988);
    EXPECT_EQ(code([&] { server::grantRole(*admin, QStringLiteral("NO_SUCH_ROLE"), m_user); }), 1919);
    EXPECT_EQ(code([&] { server::grantCompany(*admin, QStringLiteral("NO_SUCH_USER"), 1); }), 1918);
}

} // namespace
} // namespace erp::testing
