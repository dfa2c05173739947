// velso-sql with a postgresql:// URI, as a user runs it: --init with demo data on an
// empty database, its refusal on a second run, the password from the environment and
// never in what it prints, and --add-user with a role.
#include "ServerFixture.h"

#include <QCoreApplication>
#include <QProcess>

namespace erp::testing {
namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

class VelsoSqlOnServer : public ServerFixture {
protected:
    // Runs velso-sql with only the given passwords: no PGPASSWORD, no password file.
    Outcome run(const QStringList& arguments, const QStringList& environment) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"PGPASSWORD", "VELSO_PASSWORD", "VELSO_ROLE_PASSWORD"}) env.remove(QLatin1String(name));
        env.insert(QStringLiteral("PGPASSFILE"), QStringLiteral("/nonexistent/pgpass"));
        for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(VELSO_SQL_PATH), arguments);
        if (!process.waitForFinished(300000)) return {};
        Outcome outcome{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
                        QString::fromUtf8(process.readAllStandardOutput()),
                        QString::fromUtf8(process.readAllStandardError())};
        EXPECT_FALSE(outcome.err.contains(password()) || outcome.out.contains(password()));
        return outcome;
    }
    QString admin() const { return QStringLiteral("VELSO_PASSWORD=") + password(); }
};

TEST_F(VelsoSqlOnServer, InitCreatesTheDemoDatabaseOnceAndAddsUsers) {
    const QStringList init = {QStringLiteral("--db"), uri(), QStringLiteral("--init"), QStringLiteral("--demo"),
                              QStringLiteral("300"), QStringLiteral("--seed"), QStringLiteral("3")};
    const Outcome missing = run(init, {});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains(QLatin1String("password"))) << missing.err.toStdString();

    const Outcome created = run(init, {admin()});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QLatin1String("300 boxes in stock"))) << created.err.toStdString();
    auto connection = connect();
    EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT count(*) FROM velso.v_posicao_etiqueta "
                                                 " WHERE cancelado = 0 AND expedido = 0")),
              QStringLiteral("300"));

    // PGPASSWORD works as well; the database holds the schemas now.
    const Outcome again = run(init, {QStringLiteral("PGPASSWORD=") + password()});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QLatin1String("already holds"))) << again.err.toStdString();

    const QString user = QStringLiteral("VS_%1").arg(QCoreApplication::applicationPid());
    const QString role = QStringLiteral("VR_%1").arg(QCoreApplication::applicationPid());
    const Outcome added = run({QStringLiteral("--db"), uri(), QStringLiteral("--add-user"), user,
                               QStringLiteral("--password"), QStringLiteral("user-secret"), QStringLiteral("--role"), role,
                               QStringLiteral("--company"), QStringLiteral("2")},
                              {admin(), QStringLiteral("VELSO_ROLE_PASSWORD=role-secret")});
    ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
    server::Connection asUser(uri(user.toLower()), QStringLiteral("user-secret"));
    asUser.query(QStringLiteral("SELECT velso.check_role_password($1, $2)"), {role.toUtf8(), QByteArray("role-secret")});
    EXPECT_EQ(scalar(asUser, QStringLiteral("SELECT velso.permissao_empresa(2)::text || velso.permissao_empresa(1)::text")),
              QStringLiteral("10"));
}

} // namespace
} // namespace erp::testing
