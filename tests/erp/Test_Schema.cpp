// The database folder: every object the library's statements use, the refusal to
// overwrite, and the column types that make the statements compare as on the server.
#include "ErpFixture.h"

#include "erp/DataWriter.h"

#include "db/Error.h"

#include <QDir>
#include <QFile>

using erp::testing::ErpFixture;

namespace {

struct ObjectCase {
    const char* schema;
    const char* name;
    const char* type;
};

const ObjectCase kObjects[] = {
    {"velso", "VELSO_SESSION", "table"},
    {"velso", "ETIQUETA", "table"},
    {"velso", "V_POSICAO_ETIQUETA", "view"},
    {"velso", "USUARIO", "table"},
    {"velso", "PAPEL", "table"},
    {"velso", "USUARIO_PAPEL", "table"},
    {"velso", "USUARIO_EMPRESA", "table"},
    {"velso", "MENSAGEM_ERRO", "table"},
    {"velso_fis", "EMPRESA", "table"},
    {"velso_fis", "INCONSISTENCIA_CONTABILIZACAO", "table"},
    {"velso_fis", "CONTABILIZACAO_PENDENTE", "table"},
    {"velso_mat", "ALMOXARIFADO", "table"},
    {"velso_ven", "LINHA", "table"},
    {"velso_ven", "PRODUTO", "table"},
    {"velso_ven", "PARAM_REL_IDADE_ESTOQUE", "table"},
};

} // namespace

TEST_F(ErpFixture, CreatesEveryObjectInItsSchemaFile) {
    EXPECT_TRUE(erp::isDatabaseFolder(folder()));
    erp::native::Connection connection(folder());
    for (const ObjectCase& object : kObjects) {
        SCOPED_TRACE(std::string(object.schema) + "." + object.name);
        const QVariant type = scalar(connection.handle(),
                                     QStringLiteral("SELECT type FROM %1.sqlite_master WHERE name = ?1").arg(object.schema),
                                     {QString::fromLatin1(object.name)});
        EXPECT_EQ(type.toString(), QString::fromLatin1(object.type));
    }
}

TEST_F(ErpFixture, ViewHasTheColumnsTheStockAgeStatementReads) {
    erp::native::Connection connection(folder());
    erp::native::Statement columns(connection.handle(),
                                   QStringLiteral("SELECT name FROM pragma_table_info('V_POSICAO_ETIQUETA', 'velso')"));
    QStringList names;
    while (columns.step()) names << columns.columnText(0);
    for (const char* needed : {"SEQUENCIAL_LINHA", "SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO_PRODUTO", "PESO",
                               "DATA_PRODUCAO", "DATA_VALIDADE", "CODIGO_ALMOXARIFADO", "CANCELADO", "EXPEDIDO",
                               "TIPO_CLASSIFICACAO", "TIPO", "LIBERADO_SAIDA"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(needed))) << needed;
}

TEST_F(ErpFixture, BandTableStartsEmptyAndErrorMessagesAreSeeded) {
    erp::native::Connection connection(folder());
    EXPECT_EQ(scalar(connection.handle(), QStringLiteral("SELECT COUNT(*) FROM velso_ven.PARAM_REL_IDADE_ESTOQUE")).toInt(), 0);
    EXPECT_GT(scalar(connection.handle(), QStringLiteral("SELECT COUNT(*) FROM velso.MENSAGEM_ERRO")).toInt(), 10);
}

TEST(ErpDatabase, RefusesAFolderThatIsNotEmpty) {
    QTemporaryDir dir;
    QFile other(dir.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("keep me");
    other.close();
    EXPECT_THROW(erp::createDatabase(dir.path()), db::Error);
    EXPECT_TRUE(QFile::exists(other.fileName()));
    EXPECT_FALSE(erp::isDatabaseFolder(dir.path()));

    const QString twice = dir.filePath(QStringLiteral("db"));
    erp::createDatabase(twice);
    EXPECT_THROW(erp::createDatabase(twice), db::Error);
    EXPECT_TRUE(erp::isDatabaseFolder(twice));
}

// Product codes are texts holding numbers that statements compare with numbers; a
// number bound as 12.0 must find the code '12' (text affinity would compare '12.0').
TEST_F(ErpFixture, ProductCodeComparesWithNumbers) {
    {
        erp::DataWriter writer(folder());
        writer.addLine({1, 10, QStringLiteral("Bovinos")});
        writer.addProduct({7, 12, QStringLiteral("Picanha"), 1, QStringLiteral("CSO"), 60});
        writer.addWarehouse({1, 1, QStringLiteral("Câmara"), true});
        erp::Box box;
        box.almoxarifado = 1;
        box.produto = 7;
        box.peso = 20;
        box.dataProducao = 45000.5;
        writer.addBox(box);
        box.dataBaixa = 45001;          // written off: not in the stock position
        writer.addBox(box);
        writer.commit();
    }
    erp::native::Connection connection(folder());
    struct Case { const char* name; QVariant value; int expected; };
    const Case cases[] = {{"real", QVariant(12.0), 1}, {"integer", QVariant(qlonglong(12)), 1},
                          {"text", QVariant(QStringLiteral("12")), 1}, {"other", QVariant(13.0), 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scalar(connection.handle(),
                         QStringLiteral("SELECT COUNT(*) FROM velso.V_POSICAO_ETIQUETA V WHERE V.CODIGO_PRODUTO = ?1"),
                         {c.value}).toInt(), c.expected);
        EXPECT_EQ(scalar(connection.handle(),
                         QStringLiteral("SELECT COUNT(*) FROM velso_ven.PRODUTO WHERE CODIGO_PRODUTO = ?1"),
                         {c.value}).toInt(), c.expected);
    }
    EXPECT_EQ(scalar(connection.handle(), QStringLiteral("SELECT COUNT(*) FROM velso.ETIQUETA")).toInt(), 2);
}
