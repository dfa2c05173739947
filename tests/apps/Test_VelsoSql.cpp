// velso-sql as a user runs it: a process on a temporary database folder. Creation and
// its refusal, demo data, CSV output, parameters, scripts, logins, and every kind of bad
// input ending with a message and exit status 1.
#include "ReadOnlyFolder.h"

#include "erp/Accounts.h"
#include "erp/ErpDatabase.h"
#include "reports/Q_Relatorio.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out, err;
};

Outcome velsoSql(const QStringList& arguments, const QByteArray& input = {}, const QStringList& environment = {},
                 const std::function<void()>& inChild = {}) {
    QProcess process;
    if (inChild) process.setChildProcessModifier(inChild);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VELSO_PASSWORD"));
    env.remove(QStringLiteral("VELSO_ROLE_PASSWORD"));
    for (const QString& pair : environment) env.insert(pair.section('=', 0, 0), pair.section('=', 1));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VELSO_SQL_PATH), arguments);
    if (!process.waitForStarted(10000)) return {};
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    Outcome run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

class VelsoSql : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("db"));
        const Outcome init = velsoSql({QStringLiteral("--db"), m_folder, QStringLiteral("--init")});
        ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    }
    Outcome sql(QStringList arguments, const QByteArray& input = {}, const QStringList& environment = {},
                const std::function<void()>& inChild = {}) {
        arguments.prepend(m_folder);
        arguments.prepend(QStringLiteral("--db"));
        return velsoSql(arguments, input, environment, inChild);
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString tempFolder() const { return m_dir.path(); }
    const QString& folder() const { return m_folder; }

private:
    QTemporaryDir m_dir;
    QString m_folder;
};

} // namespace

TEST_F(VelsoSql, InitCreatesADatabaseAndRefusesAFolderInUse) {
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(QStringLiteral("velso_ven.db"))));
    const Outcome again = sql({QStringLiteral("--init")});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("not empty"))) << again.err.toStdString();

    QDir().mkpath(path(QStringLiteral("other")));
    QFile keep(path(QStringLiteral("other/keep.txt")));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("x");
    keep.close();
    const Outcome refused = velsoSql({QStringLiteral("--db"), path(QStringLiteral("other")), QStringLiteral("--init")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(QDir(path(QStringLiteral("other"))).entryList(QDir::Files), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(VelsoSql, InitKilledHalfwayLeavesNoDatabaseAndIsReplacedByTheNext) {
    const QString demo = path(QStringLiteral("killed"));
    QProcess init;
    init.start(QStringLiteral(VELSO_SQL_PATH), {QStringLiteral("--db"), demo, QStringLiteral("--init"),
                                                QStringLiteral("--demo"), QStringLiteral("3000000")});
    ASSERT_TRUE(init.waitForStarted(10000));
    // Killed while it writes the boxes: its schema files exist, still in its build folder.
    const QString building = demo + QStringLiteral("/.velso-init-%1/velso.db").arg(init.processId());
    for (int i = 0; i < 6000 && !QFileInfo::exists(building) && init.state() == QProcess::Running; ++i) QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(building)) << "the run ended before it could be killed";
    ::kill(pid_t(init.processId()), SIGKILL);
    init.waitForFinished();
    EXPECT_FALSE(erp::isDatabaseFolder(demo));
    const Outcome query = velsoSql({QStringLiteral("--db"), demo, QStringLiteral("-e"), QStringLiteral("SELECT 1 FROM DUAL")});
    EXPECT_EQ(query.exitCode, 1);
    EXPECT_EQ(query.err, QStringLiteral("velso-sql: '%1' is not a database folder (create one with --init)\n").arg(demo));

    const Outcome again = velsoSql({QStringLiteral("--db"), demo, QStringLiteral("--init"), QStringLiteral("--demo"),
                                    QStringLiteral("10")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(QDir(demo).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"velso.db", "velso_fis.db", "velso_mat.db", "velso_ven.db"}));
    const Outcome count = velsoSql({QStringLiteral("--db"), demo, QStringLiteral("-e"),
                                    QStringLiteral("SELECT COUNT(*) CAIXAS FROM VELSO.V_POSICAO_ETIQUETA V "
                                                   "WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0")});
    EXPECT_EQ(count.out, QStringLiteral("CAIXAS\r\n10\r\n"));
}

TEST_F(VelsoSql, AnswersQueriesOnAFolderItMayOnlyReadAndRefusesWrites) {
    dbtest::ReadOnlyFolder readOnly(folder(), {tempFolder()});
    const QByteArrayList needed = {QFile::encodeName(folder()), QByteArray(VELSO_SQL_PATH)};
    const auto reader = [needed] {
        if (!dbtest::ReadOnlyFolder::readAsOtherUser(needed)) ::_exit(dbtest::ReadOnlyFolder::kCannotDropRights);
    };
    const Outcome query = sql({QStringLiteral("-e"), QStringLiteral("SELECT MENSAGEM FROM VELSO.MENSAGEM_ERRO WHERE CODIGO_ORA = 1")},
                              {}, {}, reader);
    if (query.exitCode == dbtest::ReadOnlyFolder::kCannotDropRights) GTEST_SKIP() << "cannot become another user";
    EXPECT_EQ(query.exitCode, 0) << query.err.toStdString();
    EXPECT_EQ(query.out, QStringLiteral("MENSAGEM\r\nRegistro já cadastrado.\r\n"));
    const Outcome write = sql({QStringLiteral("-e"), QStringLiteral("INSERT INTO VELSO_FIS.EMPRESA (CODIGO_EMPRESA, "
                                                                    "RAZAO_SOCIAL) VALUES (1, 'Nova')")},
                              {}, {}, reader);
    EXPECT_EQ(write.exitCode, 1);
    EXPECT_TRUE(write.err.startsWith(QStringLiteral("velso-sql: statement 1 (INSERT INTO VELSO_FIS.EMPRESA"))) << write.err.toStdString();
    EXPECT_TRUE(write.err.endsWith(QStringLiteral("): ORA-16000: database open for read-only access "
                                                  "(attempt to write a readonly database)\n")))
        << write.err.toStdString();
    EXPECT_EQ(write.err.count(u'\n'), 1);
}

TEST_F(VelsoSql, DemoFillsTheStockAskedFor) {
    const QString demo = path(QStringLiteral("demo"));
    const Outcome init = velsoSql({QStringLiteral("--db"), demo, QStringLiteral("--init"), QStringLiteral("--demo"),
                               QStringLiteral("500"), QStringLiteral("--seed"), QStringLiteral("9")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const Outcome count = velsoSql({QStringLiteral("--db"), demo, QStringLiteral("-e"),
                                QStringLiteral("SELECT COUNT(*) CAIXAS FROM VELSO.V_POSICAO_ETIQUETA V "
                                               "WHERE V.CANCELADO = 0 AND V.EXPEDIDO = 0")});
    EXPECT_EQ(count.out, QStringLiteral("CAIXAS\r\n500\r\n"));
}

TEST_F(VelsoSql, PrintsQueriesAsCsv) {
    const Outcome run = sql({
        QStringLiteral("--param-text"), QStringLiteral("L=linha 1\nlinha 2"),
        QStringLiteral("-e"), QStringLiteral("INSERT INTO VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO "
                                             "(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO) "
                                             "VALUES (1, 45366.5, 7, 'Nota, \"fiscal\"', NULL, :L)"),
        QStringLiteral("-e"), QStringLiteral("SELECT CODIGO_EMPRESA, DATA, CHAVE / 2 METADE, ESPECIE, DOCUMENTO, "
                                             "DESCRICAO_ERRO \"Descrição\" FROM VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO"),
        QStringLiteral("-e"), QStringLiteral("SELECT USER FROM DUAL WHERE 1 = 0"),
        QStringLiteral("-e"), QStringLiteral("SELECT USER FROM DUAL"),
    });
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("CODIGO_EMPRESA,DATA,METADE,ESPECIE,DOCUMENTO,Descrição\r\n"
                                      "1,2024-03-15T12:00:00,3.5,\"Nota, \"\"fiscal\"\"\",,\"linha 1\nlinha 2\"\r\n"
                                      "\r\n"
                                      "USER\r\nVELSO\r\n"));
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

TEST_F(VelsoSql, BindsParametersByTheirText) {
    const Outcome run = sql({QStringLiteral("--param"), QStringLiteral("N=12"), QStringLiteral("--param"), QStringLiteral(":F=2.25"),
                         QStringLiteral("--param"), QStringLiteral("T=abc"), QStringLiteral("--param-text"),
                         QStringLiteral("C=007"), QStringLiteral("--param"), QStringLiteral("E="),
                         QStringLiteral("-e"), QStringLiteral("SELECT :N + 1 A, :F * 2 B, :T || 'd' C, :C || '' D, "
                                                              "NVL(:E, 'vazio') E FROM DUAL")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("A,B,C,D,E\r\n13,4.5,abcd,007,vazio\r\n"));
}

TEST_F(VelsoSql, RunsScriptsFromFilesAndStandardInput) {
    const QByteArray script =
        "DELETE FROM VELSO.VELSO_SESSION;\n"
        "INSERT INTO VELSO.VELSO_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*A', 1, 'x;y');\n"
        "BEGIN\n"
        "  INSERT INTO VELSO.VELSO_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*B', 2, 'z');\n"
        "  INSERT INTO VELSO.VELSO_SESSION (NAME, N_VALUE, C_VALUE) VALUES ('*BDE*C', 3, NULL);\n"
        "END;\n"
        "SELECT NAME, C_VALUE FROM VELSO.VELSO_SESSION ORDER BY N_VALUE\n"
        "/\n";
    QFile file(path(QStringLiteral("script.sql")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    const QString expected = QStringLiteral("NAME,C_VALUE\r\n*BDE*A,x;y\r\n*BDE*B,z\r\n*BDE*C,\r\n");
    const Outcome fromFile = sql({QStringLiteral("-f"), file.fileName()});
    ASSERT_EQ(fromFile.exitCode, 0) << fromFile.err.toStdString();
    EXPECT_EQ(fromFile.out, expected);
    const Outcome fromInput = sql({QStringLiteral("-")}, script);
    ASSERT_EQ(fromInput.exitCode, 0) << fromInput.err.toStdString();
    EXPECT_EQ(fromInput.out, expected);
}

TEST_F(VelsoSql, LogsInAsAUserWithItsPassword) {
    const Outcome add = sql({QStringLiteral("--add-user"), QStringLiteral("demo"), QStringLiteral("--role"),
                         QStringLiteral("velso_user"), QStringLiteral("--company"), QStringLiteral("1")},
                        {}, {QStringLiteral("VELSO_PASSWORD=senha-demo"), QStringLiteral("VELSO_ROLE_PASSWORD=senha-role")});
    ASSERT_EQ(add.exitCode, 0) << add.err.toStdString();
    const Outcome run = sql({QStringLiteral("--user"), QStringLiteral("demo"), QStringLiteral("-e"),
                         QStringLiteral("SET ROLE VELSO_USER IDENTIFIED BY \"senha-role\""), QStringLiteral("-e"),
                         QStringLiteral("SELECT USER U, VELSO.PERMISSAO_EMPRESA(1) P1, VELSO.PERMISSAO_EMPRESA(2) P2 FROM DUAL")},
                        {}, {QStringLiteral("VELSO_PASSWORD=senha-demo")});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("U,P1,P2\r\nDEMO,1,0\r\n"));
}

TEST_F(VelsoSql, BadInputEndsWithAMessageAndStatusOne) {
    erp::createUser(folder(), QStringLiteral("demo"), QStringLiteral("senha-certa"));
    struct Case { const char* name; QStringList arguments; QString message; bool withDb; };
    const Case cases[] = {
        {"unknown option", {QStringLiteral("--bogus")}, QStringLiteral("unknown option '--bogus'"), true},
        {"option without its value", {QStringLiteral("-e")}, QStringLiteral("-e needs a value"), true},
        {"no database folder", {QStringLiteral("-e"), QStringLiteral("SELECT 1 FROM DUAL")}, QStringLiteral("--db DIR is required"), false},
        {"missing folder", {QStringLiteral("--db"), QStringLiteral("/nonexistent/velso"), QStringLiteral("-e"),
                            QStringLiteral("SELECT 1 FROM DUAL")}, QStringLiteral("is not a database folder"), false},
        {"nothing to do", {}, QStringLiteral("nothing to do"), true},
        {"sql error", {QStringLiteral("-e"), QStringLiteral("SELECT * FROM VELSO.NADA")}, QStringLiteral("ORA-00942"), true},
        {"bad parameter", {QStringLiteral("--param"), QStringLiteral("SEMIGUAL"), QStringLiteral("-e"),
                           QStringLiteral("SELECT 1 FROM DUAL")}, QStringLiteral("bad parameter 'SEMIGUAL'"), true},
        {"unbound parameter", {QStringLiteral("-e"), QStringLiteral("SELECT NVL(:NOTBOUND, 1) FROM DUAL")},
         QStringLiteral("ORA-01008: not all variables bound"), true},
        {"demo without init", {QStringLiteral("--demo"), QStringLiteral("10")}, QStringLiteral("--demo goes with --init"), true},
        {"bad demo size", {QStringLiteral("--init"), QStringLiteral("--demo"), QStringLiteral("muitos")},
         QStringLiteral("--demo needs a whole number"), true},
        {"company past every int", {QStringLiteral("--add-user"), QStringLiteral("ana"), QStringLiteral("--company"),
                                    QStringLiteral("4294967297")},
         QStringLiteral("--company needs a whole number from 0 to 2147483647"), true},
        {"missing file", {QStringLiteral("-f"), QStringLiteral("/nonexistent/script.sql")}, QStringLiteral("cannot read"), true},
        {"wrong password", {QStringLiteral("--user"), QStringLiteral("demo"), QStringLiteral("--password"),
                            QStringLiteral("senha-errada"), QStringLiteral("-e"), QStringLiteral("SELECT 1 FROM DUAL")},
         QStringLiteral("ORA-01017: invalid username/password; logon denied"), true},
        {"user without password", {QStringLiteral("--user"), QStringLiteral("demo"), QStringLiteral("-e"),
                                   QStringLiteral("SELECT 1 FROM DUAL")}, QStringLiteral("needs a password"), true},
        {"role password not echoed", {QStringLiteral("-e"), QStringLiteral("SET ROLE NADA IDENTIFIED BY segredo9")},
         QStringLiteral("ORA-01924"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = c.withDb ? sql(c.arguments) : velsoSql(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("velso-sql: "))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("senha-errada")));
        EXPECT_FALSE(run.err.contains(QStringLiteral("segredo9")));
        EXPECT_TRUE(run.out.isEmpty());
    }
    const Outcome help = velsoSql({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage:")));
}

TEST_F(VelsoSql, PrintsTheStockAgeStatementForScriptsToRun) {
    const Outcome printed = velsoSql({QStringLiteral("--print-statement"), QStringLiteral("stock-age")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.toStdString();
    EXPECT_TRUE(printed.out.startsWith(reports::StatementRelatorioIdadeEstoque().join('\n')));

    const QString demo = path(QStringLiteral("demo"));
    ASSERT_EQ(velsoSql({QStringLiteral("--db"), demo, QStringLiteral("--init"), QStringLiteral("--demo"),
                        QStringLiteral("300")}).exitCode, 0);
    QStringList arguments = {QStringLiteral("--db"), demo};
    for (const QString& name : reports::ParametrosRelatorioIdadeEstoque())
        arguments << QStringLiteral("--param") << name + (name.startsWith(QStringLiteral("DIAS_FINAL")) ? "=9999" : "=0");
    arguments << QStringLiteral("--param") << QStringLiteral("TENDAL=1") << QStringLiteral("-e") << printed.out;
    const Outcome run = velsoSql(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(lines[0], reports::ColunasRelatorioIdadeEstoque().join(','));
}
