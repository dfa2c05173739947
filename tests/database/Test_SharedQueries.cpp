// The shared query functions on the embedded database: company name and logo, the
// single-value look-up, the current company and the server clock.
#include "DatabaseFixture.h"

#include "database/U_VELSO.h"
#include "db/Error.h"
#include "db/ServerClock.h"
#include "db/sqlite/SqliteExtension.h"
#include "erp/DataWriter.h"

using database::testing::DatabaseFixture;

namespace {

// The functions run on the host's connection, as after DBSync.
class SharedQueries : public DatabaseFixture {
protected:
    void SetUp() override {
        DatabaseFixture::SetUp();
        adoptHostConnection();
    }
    // A server name that no connection can open: any statement would fail.
    void breakConnection() {
        module().Database1->close();
        module().Database1->params().setValue(QStringLiteral("SERVER NAME"), folder() + QStringLiteral("/missing"));
    }
};

TEST_F(SharedQueries, NomeEmpresaRaisesAsciiLettersOnlyAndKnowsAllCompanies) {
    EXPECT_EQ(NomeEmpresa(1), QStringLiteral("FRIGORíFICO SãO JOãO LTDA."));
    EXPECT_EQ(NomeEmpresa(99), QString());
    breakConnection();
    for (double code : {0.0, -5.0}) EXPECT_EQ(NomeEmpresa(code), QStringLiteral("<Todas>")) << code;
    EXPECT_THROW(NomeEmpresa(1), db::Error);
}

TEST_F(SharedQueries, LogotipoEmpresaGivesThePictureOrNothing) {
    EXPECT_EQ(LogotipoEmpresa(), nullptr);           // no current company yet
    EXPECT_EQ(EmpresaAtual(), 0);
    module().SetEmpresa(1);
    const std::unique_ptr<QImage> logo = LogotipoEmpresa();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(480, 252));
    module().SetEmpresa(12);                          // logo column null
    EXPECT_EQ(LogotipoEmpresa(), nullptr);

    native(QStringLiteral("UPDATE velso_fis.empresa SET logotipo = ? WHERE codigo_empresa = 12"),
           {QByteArray("BM this is not a bitmap")});
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
    breakConnection();
    EXPECT_EQ(LogotipoEmpresa(), nullptr);
}

TEST_F(SharedQueries, BuscarValorBindsTheKeyAndAddsTheConditionLine) {
    erp::DataWriter writer(folder());
    writer.addWarehouse({5, 1, QStringLiteral("Câmara 5"), true});
    writer.addWarehouse({6, 12, QStringLiteral("Câmara 6"), false});
    writer.addWarehouse({7, 1, QStringLiteral("Câmara 7"), true});
    writer.commit();
    const QString almox = QStringLiteral("VELSO_MAT.ALMOXARIFADO");
    struct Case {
        const char* name;
        QString table, column, key, condition;
        QVariant value, expected;
    } cases[] = {
        {"found", almox, "NOME", "CODIGO_ALMOXARIFADO", "", 5.0, QStringLiteral("Câmara 5")},
        {"condition keeps", almox, "NOME", "CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA = 1", 5.0, QStringLiteral("Câmara 5")},
        {"condition refuses", almox, "NOME", "CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA = 12", 5.0, QVariant()},
        {"no row", almox, "NOME", "CODIGO_ALMOXARIFADO", "", 8.0, QVariant()},
        {"key as text", almox, "CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "", QStringLiteral("6"), 12.0},
        {"key never part of the statement", almox, "NOME", "CODIGO_ALMOXARIFADO", "",
         QStringLiteral("5 OR 1=1"), QVariant()},
        {"several rows: the first", almox, "NOME", "CODIGO_EMPRESA", "", 1.0, QStringLiteral("Câmara 5")},
    };
    for (const Case& c : cases) {
        const QVariant got = BuscarValor(c.table, c.column, c.key, c.condition, c.value);
        EXPECT_EQ(got.isValid(), c.expected.isValid()) << c.name;
        if (c.expected.typeId() == QMetaType::Double) EXPECT_EQ(got.toDouble(), c.expected.toDouble()) << c.name;
        else EXPECT_EQ(got.toString(), c.expected.toString()) << c.name;
    }
    EXPECT_THROW(BuscarValor(almox, QStringLiteral("NOMEX"), QStringLiteral("CODIGO_ALMOXARIFADO"), {}, 5.0), db::Error);
    EXPECT_THROW(BuscarValor(QStringLiteral("VELSO_MAT.ALMOXARIFADO; DROP"), QStringLiteral("NOME"),
                             QStringLiteral("CODIGO_ALMOXARIFADO"), {}, 5.0), db::Error);
}

TEST_F(SharedQueries, EmpresaAtualFollowsSetEmpresa) {
    module().SetEmpresa(12);
    EXPECT_EQ(EmpresaAtual(), 12);
    module().SetEmpresa(1);
    EXPECT_EQ(EmpresaAtual(), 1);
}

TEST_F(SharedQueries, DataServidorReadsTheShiftedServerClock) {
    const double second = 1.0 / 86400;
    db::setClockOffsetDays(2.0);
    const double before = db::DateTime::now().days;
    const double got = DataServidor().days;
    const double after = db::DateTime::now().days;
    db::setClockOffsetDays(0);
    EXPECT_GE(got, before + 2.0 - second);
    EXPECT_LE(got, after + 2.0 + second);
    breakConnection();
    EXPECT_THROW(DataServidor(), db::Error);
}

} // namespace
