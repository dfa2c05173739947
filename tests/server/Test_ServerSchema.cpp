// The stand-in's schemas on the server against the embedded database's schema files:
// the same relations with the same columns, the same indexes and seed rows, a function
// for every package routine; created only on an empty database, all or nothing.
#include "ServerFixture.h"

#include "erp/ErpDatabase.h"
#include "erp/NativeDb.h"
#include "erp/PackageRoutines.h"
#include "erp/RowWriter.h"
#include "erp/server/ServerSchemaSql.h"

#include "db/Error.h"

#include <QTemporaryDir>

#include <set>

namespace erp::testing {
namespace {

using Names = std::set<QString>;

// Names of the schema files' objects of `type` ('table', 'view', 'index'), lower case
// and qualified; SQLite's own automatic indexes left out.
Names embeddedObjects(const QString& folder, const char* type) {
    Names names;
    for (const QString& schema : schemaNames()) {
        native::Connection connection(folder);
        native::Statement query(connection.handle(), QStringLiteral(
            "SELECT lower(name) FROM %1.sqlite_master WHERE type = ?1 AND name NOT LIKE 'sqlite_%'").arg(schema));
        query.bindText(1, QLatin1String(type));
        while (query.step()) names.insert(schema + QLatin1Char('.') + query.columnText(0));
    }
    return names;
}

Names serverRows(server::Connection& connection, const QString& sql) {
    Names names;
    const server::Result result = connection.query(sql);
    for (int row = 0; row < result.rows(); ++row) names.insert(result.text(row, 0));
    return names;
}

const QString kSchemaList = QStringLiteral("('velso', 'velso_fis', 'velso_mat', 'velso_ven')");

class ServerSchema : public ServerFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("db"));
        createDatabase(m_folder);
    }
    QTemporaryDir m_dir;
    QString m_folder;
};

TEST_F(ServerSchema, HoldsTheEmbeddedRelationsWithTheirColumnsAndIndexes) {
    create();
    auto connection = connect();
    // Session tables are tables of the schema file and views (over their _rows) here.
    Names embedded = embeddedObjects(m_folder, "table");
    const Names views = embeddedObjects(m_folder, "view");
    embedded.insert(views.begin(), views.end());
    const Names onServer = serverRows(*connection, QStringLiteral(
        "SELECT table_schema || '.' || table_name FROM information_schema.tables "
        " WHERE table_schema IN %1 AND table_name NOT LIKE '%\\_rows'").arg(kSchemaList));
    EXPECT_EQ(onServer, embedded);

    for (const QString& relation : embedded) {
        native::Connection sqlite(m_folder);
        native::Statement info(sqlite.handle(), QStringLiteral("SELECT lower(name) FROM %1.pragma_table_info('%2') ORDER BY cid")
                                                   .arg(relation.section(u'.', 0, 0), relation.section(u'.', 1)));
        QStringList embeddedColumns;
        while (info.step()) embeddedColumns << info.columnText(0);
        const server::Result columns = connection->query(QStringLiteral(
            "SELECT column_name FROM information_schema.columns WHERE table_schema || '.' || table_name = $1 "
            " ORDER BY ordinal_position"), {relation.toUtf8()});
        QStringList serverColumns;
        for (int row = 0; row < columns.rows(); ++row) serverColumns << columns.text(row, 0);
        EXPECT_EQ(serverColumns, embeddedColumns) << relation.toStdString();
    }

    const Names indexes = serverRows(*connection, QStringLiteral(
        "SELECT schemaname || '.' || indexname FROM pg_indexes WHERE schemaname IN %1 "
        "   AND indexname NOT LIKE '%\\_pkey' AND indexname NOT LIKE '%\\_key' AND indexname NOT LIKE '%\\_rows\\_session'")
        .arg(kSchemaList));
    EXPECT_EQ(indexes, embeddedObjects(m_folder, "index"));
}

TEST_F(ServerSchema, EveryPackageRoutineIsAServerFunction) {
    create();
    auto connection = connect();
    for (const QString& routine : packageRoutineNames())
        EXPECT_FALSE(scalar(*connection, QStringLiteral("SELECT to_regproc($1)::text"),
                            {server::serverFunctionName(routine).toUtf8()}).isEmpty())
            << routine.toStdString();
    EXPECT_EQ(server::serverFunctionName(QStringLiteral("VELSO.PKG_VELSO.GET_EMPRESA")),
              QStringLiteral("velso.pkg_velso__get_empresa"));
    EXPECT_EQ(server::serverFunctionName(QStringLiteral("VELSO.PERMISSAO_EMPRESA")), QStringLiteral("velso.permissao_empresa"));
}

TEST_F(ServerSchema, SeedsTheSameErrorMessages) {
    create();
    auto connection = connect();
    native::Connection sqlite(m_folder);
    native::Statement rows(sqlite.handle(), QStringLiteral(
        "SELECT SEQUENCIAL, coalesce(CODIGO_ORA, ''), coalesce(FRAGMENTO, ''), MENSAGEM FROM velso.MENSAGEM_ERRO ORDER BY 1"));
    const server::Result server = connection->query(QStringLiteral(
        "SELECT sequencial, coalesce(codigo_ora::text, ''), coalesce(fragmento, ''), mensagem FROM velso.mensagem_erro ORDER BY 1"));
    int row = 0;
    for (; rows.step(); ++row) {
        ASSERT_LT(row, server.rows());
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(server.text(row, column), rows.value(column).toString()) << row << ", " << column;
    }
    EXPECT_EQ(row, server.rows());
}

TEST_F(ServerSchema, IsRefusedOnADatabaseThatHoldsItAlready) {
    create();
    try {
        create();
        FAIL() << "created twice";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("already holds"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(password()));
    }
}

TEST_F(ServerSchema, IsRefusedOnADatabaseThatHoldsOneOfItsSchemas) {
    connect()->exec(QStringLiteral("CREATE SCHEMA velso_ven"));
    EXPECT_THROW(create(), db::Error);
}

TEST_F(ServerSchema, AFailedFillLeavesTheDatabaseEmpty) {
    const std::function<void(RowWriter&)> failures[] = {
        [](RowWriter& writer) { writer.addBox(Box{.almoxarifado = 1, .produto = 99}); },   // no such product
        [](RowWriter& writer) {                                                               // refused inside COPY
            writer.addLine({1, 10, QStringLiteral("Bovinos")});
            writer.addProduct({1, 100, QStringLiteral("Picanha"), 1, QStringLiteral("CSO"), 30});
            writer.addBox(Box{.almoxarifado = 1, .produto = 1, .dataProducao = 46000});
            writer.addBox(Box{.almoxarifado = 1, .produto = 1, .dataProducao = 46000, .tipo = QStringLiteral("NN")});
        },
    };
    auto connection = connect();
    for (const auto& fill : failures) {
        EXPECT_THROW(create(fill), db::Error);
        EXPECT_EQ(scalar(*connection, QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname LIKE 'velso%'")),
                  QStringLiteral("0"));
    }
    create();
}

} // namespace
} // namespace erp::testing
