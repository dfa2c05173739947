// The package routines as the driver calls them: per-session company, company rights,
// error message translation, and the accounting inconsistency package.
#include "ErpFixture.h"

#include "erp/Accounts.h"
#include "erp/DataWriter.h"
#include "erp/ErpExtension.h"
#include "erp/PackageRoutines.h"

#include "db/Error.h"
#include "db/dialect/Routines.h"

using erp::testing::ErpFixture;

namespace {

// A connection as the driver makes it, with the routines callable by their SQL names.
class Session {
public:
    explicit Session(const QString& folder) : m_connection(folder) {
        m_extension.connectionOpened(m_connection.handle(), folder, m_routines);
    }
    sqlite3* handle() const { return m_connection.handle(); }
    erp::ErpExtension& extension() { return m_extension; }

    // Calls a routine by its dotted name; returns its value or throws db::Error.
    QVariant call(const QString& routine, const QVariantList& args = {}) {
        QStringList marks;
        for (int i = 1; i <= args.size(); ++i) marks << QStringLiteral("?%1").arg(i);
        erp::native::Statement statement(handle(), QStringLiteral("SELECT %1(%2)")
                                                       .arg(db::dialect::routineFunctionName(routine), marks.join(',')));
        for (int i = 0; i < args.size(); ++i) statement.bind(i + 1, args[i]);
        return statement.step() ? statement.value(0) : QVariant();
    }

private:
    erp::native::Connection m_connection;
    erp::ErpExtension m_extension;
    db::dialect::RoutineSet m_routines;
};

const QString kSetEmpresa = QStringLiteral("VELSO.PKG_VELSO.SET_EMPRESA");
const QString kGetEmpresa = QStringLiteral("VELSO.PKG_VELSO.GET_EMPRESA");
const QString kPermissao = QStringLiteral("velso.permissao_empresa");
const QString kMensagem = QStringLiteral("velso.pkg_erro.mensagem_erro");
const QString kGrava = QStringLiteral("VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia");
const QString kZera = QStringLiteral("VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia");
const QString kVerifica = QStringLiteral("VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_CONTABILIZACAO");

} // namespace

TEST_F(ErpFixture, CompanyIsKeptPerDatabaseSession) {
    Session first(folder()), second(folder());
    EXPECT_FALSE(first.call(kGetEmpresa).isValid());       // none until set
    first.call(kSetEmpresa, {12.0});
    second.call(kSetEmpresa, {3.0});
    EXPECT_EQ(first.call(kGetEmpresa).toDouble(), 12.0);
    EXPECT_EQ(second.call(kGetEmpresa).toDouble(), 3.0);
    first.call(QStringLiteral("VELSO.SET_NLS_PARAMETERS"));
    EXPECT_EQ(first.call(kGetEmpresa).toDouble(), 12.0);
}

TEST_F(ErpFixture, CompanyRightsFollowTheSessionUser) {
    erp::createUser(folder(), QStringLiteral("demo"), QStringLiteral("segredo-1"));
    erp::grantCompany(folder(), QStringLiteral("demo"), 2);
    Session owner(folder()), user(folder());
    user.extension().login(user.handle(), QStringLiteral("demo"), QStringLiteral("segredo-1"));
    struct Case { const char* name; Session& session; QVariant company; int expected; };
    const Case cases[] = {{"owner sees all", owner, 7.0, 1},     {"user, granted", user, 2.0, 1},
                          {"user, not granted", user, 1.0, 0},   {"null company", owner, QVariant(), 0},
                          {"user, null company", user, QVariant(), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.session.call(kPermissao, {c.company}).toInt(), c.expected);
    }
}

TEST_F(ErpFixture, ErrorMessagesForUsers) {
    Session session(folder());
    struct Case { const char* name; QString raw; QString expected; };
    const Case cases[] = {
        {"known code", QStringLiteral("ORA-00001: unique constraint (VELSO.PK) violated"),
         QStringLiteral("Registro já cadastrado.")},
        {"code inside a longer text", QStringLiteral("Falha ao gravar\nORA-01400: cannot insert NULL into (X)"),
         QStringLiteral("Campo obrigatório não informado.")},
        {"fragment", QStringLiteral("database is locked"),
         QStringLiteral("O banco de dados está ocupado por outro usuário. Tente novamente em instantes.")},
        {"application error", QStringLiteral("ORA-20010: Empresa bloqueada para movimentação.\nORA-06512: at line 1"),
         QStringLiteral("Empresa bloqueada para movimentação.")},
        {"unknown code", QStringLiteral("ORA-00600: internal error code, arguments: [1]\nline two"),
         QStringLiteral("Erro no banco de dados: ORA-00600: internal error code, arguments: [1]")},
        {"no code", QStringLiteral("  Valor fora da faixa  "), QStringLiteral("Valor fora da faixa")},
        {"empty", QString(), QStringLiteral("Erro não identificado.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(session.call(kMensagem, {c.raw.isEmpty() ? QVariant() : QVariant(c.raw)}).toString(), c.expected);
    }
}

TEST_F(ErpFixture, AccountingInconsistenciesAreRecordedAndReset) {
    {
        erp::DataWriter writer(folder());
        // company, key, debit, credit, value: items 2, 3, 4 and 5 each have one problem.
        struct Item { int empresa; int chave; const char* debito; const char* credito; std::optional<double> valor; };
        const Item items[] = {{1, 1, "1.1", "3.1", 10.0}, {1, 2, "", "3.1", 10.0}, {1, 3, "1.1", "", 10.0},
                              {1, 4, "1.1", "1.1", 10.0}, {1, 5, "1.1", "3.1", std::nullopt}, {2, 6, "", "3.1", 5.0}};
        for (const Item& i : items)
            writer.addPendingAccountingItem({i.chave, i.empresa, 45000, QStringLiteral("Nota Fiscal de Saída"),
                                             QString::number(1000 + i.chave), QString::fromLatin1(i.debito),
                                             QString::fromLatin1(i.credito), i.valor});
        writer.commit();
    }
    Session session(folder());
    const QString count = QStringLiteral("SELECT COUNT(*) FROM velso_fis.INCONSISTENCIA_CONTABILIZACAO");
    session.call(kSetEmpresa, {1.0});
    session.call(kGrava);
    EXPECT_EQ(scalar(session.handle(), count).toInt(), 4);
    session.call(kGrava);                                   // recording again replaces
    EXPECT_EQ(scalar(session.handle(), count).toInt(), 4);
    EXPECT_EQ(scalar(session.handle(), QStringLiteral("SELECT GROUP_CONCAT(CHAVE) FROM (SELECT CHAVE FROM "
                                                      "velso_fis.INCONSISTENCIA_CONTABILIZACAO ORDER BY CHAVE)")).toString(),
              QStringLiteral("2,3,4,5"));
    try {
        session.call(kVerifica);
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-20500: CTB_ONLINE"))) << e.message().toStdString();
    }
    session.call(kZera);
    EXPECT_EQ(scalar(session.handle(), count).toInt(), 0);

    session.call(kSetEmpresa, {3.0});                       // a company without problems
    session.call(kGrava);
    EXPECT_EQ(scalar(session.handle(), count).toInt(), 0);
    EXPECT_FALSE(session.call(kVerifica).isValid());
}
