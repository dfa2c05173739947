// The library's own statements against the stand-in through the data access layer and
// the embedded driver: own-connection login and after-connect commands, session
// hand-over rows, company context and logo, error message translation and the
// accounting blocks, each as the library writes it.
#include "ErpFixture.h"

#include "erp/Accounts.h"
#include "erp/DataWriter.h"
#include "erp/ErpExtension.h"
#include "erp/Logo.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/dialect/RoleCommand.h"
#include "db/Query.h"

#include <QImage>
#include <memory>

using erp::testing::ErpFixture;

namespace {

const QString kPassword = QStringLiteral("senha-do-demo-7");
// Blanks, a semicolon and a quote: the role command must carry them as they are.
const QString kRolePassword = QStringLiteral("senha; da role '3");

class LibraryStatements : public ErpFixture {
protected:
    void SetUp() override {
        ErpFixture::SetUp();
        erp::install();
        erp::DataWriter writer(folder());
        writer.addCompany({1, QStringLiteral("Frigorífico São João Ltda."), erp::makeLogoBmp(QStringLiteral("SJ"), 0x2E7D32)});
        writer.addCompany({12, QStringLiteral("Sem Logotipo S.A."), {}});
        writer.addPendingAccountingItem({1, 12, 45000, QStringLiteral("Baixa de Estoque"), QStringLiteral("77"),
                                         QString(), QStringLiteral("3.1"), 10.0});
        writer.commit();
    }

    // An own connection of the library's database, as owner or as a user.
    db::Database& open(const QString& user = {}, const QString& password = {}) {
        m_database = std::make_unique<db::Database>(QStringLiteral("Data_Base"), QStringLiteral("ORACLE"));
        m_database->params().setValue(QStringLiteral("SERVER NAME"), folder());
        if (!user.isEmpty()) {
            m_database->params().setValue(QStringLiteral("USER NAME"), user);
            m_database->params().setValue(QStringLiteral("PASSWORD"), password);
        }
        m_database->open();
        return *m_database;
    }

    // Runs one statement; returns the first column of its first row (null when none).
    QVariant run(const QStringList& lines, const std::vector<std::pair<QString, QVariant>>& params = {}) {
        db::Query query(QStringLiteral("Data_Base"));
        query.sql().setLines(lines);
        for (const auto& [name, value] : params) {
            if (value.typeId() == QMetaType::Double) query.paramByName(name).setAsFloat(value.toDouble());
            else query.paramByName(name).setAsString(value.toString());
        }
        query.open();
        return query.fieldCount() > 0 && !query.isEmpty() ? query.field(0).value() : QVariant();
    }

    int count(const QString& table) {
        return int(run({QStringLiteral("SELECT COUNT(*) FROM ") + table}).toDouble());
    }

    std::unique_ptr<db::Database> m_database;
};

} // namespace

TEST_F(LibraryStatements, OwnConnectionLogsInAndRunsTheAfterConnectCommands) {
    erp::createUser(folder(), QStringLiteral("demo"), kPassword);
    erp::createRole(folder(), QStringLiteral("VELSO_USER"), kRolePassword);
    erp::grantRole(folder(), QStringLiteral("VELSO_USER"), QStringLiteral("demo"));
    erp::grantCompany(folder(), QStringLiteral("demo"), 12);

    open(QStringLiteral("demo"), kPassword);
    EXPECT_EQ(run({QStringLiteral("SELECT USER FROM DUAL")}).toString(), QStringLiteral("DEMO"));
    run({db::dialect::setRoleCommand(QStringLiteral("velso_user"), kRolePassword)});
    run({QStringLiteral("BEGIN VELSO.SET_NLS_PARAMETERS; END;")});
    run({QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;")}, {{QStringLiteral("empresa"), 12.0}});
    EXPECT_EQ(run({QStringLiteral("select VELSO.PKG_VELSO.Get_Empresa EMPRESA from dual")}).toDouble(), 12.0);
    EXPECT_EQ(run({QStringLiteral("select count(*) from velso_fis.empresa where velso.permissao_empresa(empresa.codigo_empresa) = 1")})
                  .toDouble(), 1.0);

    try {
        run({QStringLiteral("SET ROLE VELSO_USER IDENTIFIED BY \"errada-9\"")});
        ADD_FAILURE() << "accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral("errada-9")));
        EXPECT_FALSE(e.statement().contains(QStringLiteral("errada-9")));
    }
}

TEST_F(LibraryStatements, WrongLoginIsRefusedWithoutEchoingThePassword) {
    erp::createUser(folder(), QStringLiteral("demo"), kPassword);
    try {
        open(QStringLiteral("demo"), QStringLiteral("tentativa-errada"));
        ADD_FAILURE() << "accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("ORA-01017: invalid username/password; logon denied"));
        EXPECT_EQ(e.nativeCode(), 1017);
    }
}

TEST_F(LibraryStatements, HandOverRowsAreReadAndDeleted) {
    open();
    run({QStringLiteral("BEGIN INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*BDE*LANGUAGE', 2, '3'); "
                        "INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*BDE*DEFAULT COMPANY', 1, '12'); "
                        "INSERT INTO velso.velso_session (name, n_value, c_value) VALUES ('*bde*OTHER', 3, 'x'); END;")});
    db::Query read(QStringLiteral("data_base"));
    read.sql().setText(QStringLiteral("select * from velso.velso_session where name like '*BDE*%' order by n_value"));
    read.open();
    ASSERT_EQ(read.recordCount(), 2);
    EXPECT_EQ(read.fieldByName(QStringLiteral("NAME")).asString(), QStringLiteral("*BDE*DEFAULT COMPANY"));
    read.close();
    run({QStringLiteral("delete velso.velso_session where name like '*BDE*%'")});
    EXPECT_EQ(count(QStringLiteral("velso.velso_session")), 1);    // the lower-case marker stays
}

TEST_F(LibraryStatements, CompanyLogoFollowsTheSessionCompany) {
    open();
    const QStringList logo = {QStringLiteral("SELECT LOGOTIPO FROM VELSO_FIS.EMPRESA"),
                              QStringLiteral(" WHERE CODIGO_EMPRESA = VELSO.PKG_VELSO.GET_EMPRESA")};
    EXPECT_FALSE(run(logo).isValid());                               // no company yet
    run({QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;")}, {{QStringLiteral("empresa"), 1.0}});
    QImage image;
    EXPECT_TRUE(image.loadFromData(run(logo).toByteArray(), "BMP"));
    run({QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;")}, {{QStringLiteral("empresa"), 12.0}});
    EXPECT_FALSE(run(logo).isValid());                               // the company has no logo
    EXPECT_EQ(run({QStringLiteral("select RAZAO_SOCIAL NOME from VELSO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")},
                  {{QStringLiteral("empresa"), 1.0}}).toString(), QStringLiteral("Frigorífico São João Ltda."));
}

TEST_F(LibraryStatements, ErrorsAreTranslatedAndAccountingBlocksRecordAndClear) {
    open();
    const QStringList translate = {QStringLiteral("select velso.pkg_erro.mensagem_erro(:1) mensagem from dual")};
    EXPECT_EQ(run(translate, {{QStringLiteral("1"), QStringLiteral("ORA-02292: integrity constraint violated")}}).toString(),
              QStringLiteral("O registro não pode ser excluído: existem registros que dependem dele."));

    run({QStringLiteral("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); END;")}, {{QStringLiteral("empresa"), 12.0}});
    try {
        run({QStringLiteral("BEGIN VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.VERIFICA_CONTABILIZACAO; END;")});
        ADD_FAILURE() << "accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("CTB_ONLINE"))) << e.message().toStdString();
    }
    run({QStringLiteral("BEGIN") + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;") +
         QStringLiteral("END;")});
    EXPECT_EQ(count(QStringLiteral("velso_fis.inconsistencia_contabilizacao")), 1);
    db::Query listing(QStringLiteral("Data_Base"));
    listing.sql().setLines({QStringLiteral("select i.*,"), QStringLiteral("       substr(i.descricao_erro, 1, 250) descricao"),
                            QStringLiteral("  from velso_fis.inconsistencia_contabilizacao i"),
                            QStringLiteral("order by i.data,"), QStringLiteral("         i.especie"), QStringLiteral(" ")});
    listing.open();
    EXPECT_EQ(listing.fieldByName(QStringLiteral("DESCRICAO")).asString(),
              QStringLiteral("Conta contábil de débito não informada."));
    EXPECT_EQ(listing.fieldByName(QStringLiteral("DATA")).dataType(), db::FieldType::DateTime);
    listing.close();
    run({QStringLiteral("BEGIN") + QStringLiteral("  VELSO_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;") +
         QStringLiteral("  DELETE VELSO_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;")});
    EXPECT_EQ(count(QStringLiteral("velso_fis.inconsistencia_contabilizacao")), 0);
}
