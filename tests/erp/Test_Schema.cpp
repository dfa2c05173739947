// The database folder: every object the library's statements use, the refusal to
// overwrite, a creation that died, and the column types that make the statements compare as on the server.
#include "ErpFixture.h"

#include "erp/DataWriter.h"

#include "db/Error.h"
#include "db/sqlite/SqliteDriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/wait.h>
#include <unistd.h>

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

TEST(ErpDatabase, SchemaFilesAreTheOnesTheDriverAttaches) {
    QStringList attached;
    for (const char* name : db::sqlite::schemaNames) attached << QString::fromLatin1(name);
    EXPECT_EQ(erp::schemaNames(), attached);
}

// A creation whose process dies leaves no complete set of schema files; the next one
// replaces what it left. A creation still running, or a whole database, is never touched.
TEST(ErpDatabase, CreationThatDiedIsReplacedByTheNext) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("db"));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        try {
            erp::createDatabase(folder, [](const QString&) { ::_exit(0); });   // dies while filling
        } catch (...) {
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const QString leftover = QStringLiteral(".velso-init-%1").arg(child);
    ASSERT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{leftover});
    EXPECT_FALSE(erp::isDatabaseFolder(folder));

    // a file already moved into place, as when the process dies among the moves
    ASSERT_TRUE(QFile::rename(QDir(folder).filePath(leftover + QStringLiteral("/velso_ven.db")),
                              QDir(folder).filePath(QStringLiteral("velso_ven.db"))));
    erp::createDatabase(folder, [](const QString& building) {
        erp::DataWriter writer(building);
        writer.addCompany({1, QStringLiteral("Nova"), {}});
        writer.commit();
    });
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"velso.db", "velso_fis.db", "velso_mat.db", "velso_ven.db"}));
    erp::native::Connection connection(folder);
    erp::native::Statement company(connection.handle(), QStringLiteral("SELECT RAZAO_SOCIAL FROM velso_fis.EMPRESA"));
    ASSERT_TRUE(company.step());
    EXPECT_EQ(company.columnText(0), QStringLiteral("Nova"));

    const struct {
        const char* name;
        qint64 builder;     // process of the build folder
        bool whole;         // a whole database beside it
    } refused[] = {{"still_running", QCoreApplication::applicationPid(), false}, {"whole_database", child, true}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        const QString other = dir.filePath(QString::fromLatin1(c.name));
        if (c.whole) erp::createDatabase(other);
        ASSERT_TRUE(QDir(other).mkpath(QStringLiteral(".velso-init-%1").arg(c.builder)));
        const QStringList before = QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        EXPECT_THROW(erp::createDatabase(other), db::Error);
        EXPECT_EQ(QDir(other).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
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
