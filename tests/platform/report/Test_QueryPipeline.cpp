// A report over a real query: a SQLite database in a temp folder through the data access
// layer, walked by the report through QueryPipeline.
#include "Support.h"

#include "db/Database.h"
#include "db/Error.h"
#include "db/Query.h"
#include "querypipeline/QueryPipeline.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace report;
using namespace testsupport;

namespace {

void createSchema(const QString& folder, const QString& schema, const char* ddl) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(QDir(folder).filePath(schema + ".db").toUtf8().constData(), &handle), SQLITE_OK);
    const int rc = sqlite3_exec(handle, ddl, nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    ASSERT_EQ(rc, SQLITE_OK);
}

TEST(QueryPipeline, ReportWalksTheQueryRows) {
    ensureApp();
    PinnedLocale locale;
    QTemporaryDir dir;
    createSchema(dir.path(), "velso",
                 "CREATE TABLE ESTOQUE (CODIGO_LINHA NUMBER, DESCRICAO_LINHA VARCHAR2(40), CODIGO_PRODUTO NUMBER,"
                 " DESCRICAO_PRODUTO VARCHAR2(40), CAIXAS NUMBER, PESO NUMBER, FABRICACAO DATE);"
                 "INSERT INTO ESTOQUE VALUES (10, 'Bovinos', 101, 'Picanha', 1200, 24500.25, '2024-01-15 00:00:00');"
                 "INSERT INTO ESTOQUE VALUES (10, 'Bovinos', 102, 'Alcatra', 0, 0, '2024-02-01 00:00:00');"
                 "INSERT INTO ESTOQUE VALUES (20, 'Suínos', 201, 'Pernil', 7, 140.04, NULL);");
    for (const char* schema : {"velso_fis", "velso_mat", "velso_ven"}) createSchema(dir.path(), schema, "");
    db::Database database("Data_Base", "ORACLE");
    database.setParams(db::ParamList({"SERVER NAME=" + dir.path()}));
    db::Query query("Data_Base");
    query.sql().setText("SELECT * FROM velso.estoque ORDER BY codigo_linha, codigo_produto");
    query.open();

    QueryPipeline rows(query);
    EXPECT_EQ(rows.rowCount(), 3);
    Report r;
    buildListing(r, &rows);
    const Document doc = r.generate();
    QStringList sums, products;
    for (const auto& it : doc.pages[0].items) {
        if (it.name == "sumCaixasLinha" || it.name == "sumCaixas") sums << it.text;
        if (it.name == "fldDescricao") products << it.text;
    }
    EXPECT_EQ(products, QStringList({"Picanha", "Alcatra", "Pernil"}));
    EXPECT_EQ(sums, QStringList({"1.200", "7", "1.207"}));
    EXPECT_TRUE(query.eof());

    // A field the query does not have is the pipelines' one error, as over a table.
    r.detail().add<DataField>("fldFalta", QRectF(0, 0, 10, 3), "NAO_EXISTE");
    EXPECT_THROW(r.generate(), std::out_of_range);
}

} // namespace
