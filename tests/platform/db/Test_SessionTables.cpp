// Session tables of the embedded driver: a table of a schema file whose rows belong to the
// connection that wrote them, reached by its schema's name through the dialect and
// through native SQL alike, typed and constrained as declared, inside the connection's
// transactions.
#include "DialectFixture.h"

#include "db/Error.h"
#include "db/sqlite/SessionTable.h"

using namespace dialecttest;

namespace {

class SessionTables : public DialectFixture {
protected:
    void SetUp() override {
        DialectFixture::SetUp();
        const QString statement = db::sqlite::sessionTableStatement(
            QStringLiteral("LISTA"), QStringLiteral("EMPRESA NUMBER NOT NULL, QUANDO DATE, TEXTO VARCHAR2(100)"));
        sqlite3* file = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder()).filePath("velso_fis.db").toUtf8().constData(), &file), SQLITE_OK);
        db::sqlite::registerSessionTables(file);      // declaring one runs the module too
        const int rc = sqlite3_exec(file, statement.toUtf8().constData(), nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << sqlite3_errmsg(file);
        sqlite3_close(file);
    }
    static int count(db::Connection& c) {
        return c.execute(QStringLiteral("SELECT COUNT(*) FROM VELSO_FIS.LISTA"), {}).rows.at(0).at(0).toInt();
    }
};

TEST_F(SessionTables, EachConnectionSeesChangesAndClearsOnlyItsOwnRows) {
    auto other = db::sqlite::openFolder(folder());
    EXPECT_EQ(run("INSERT INTO velso_fis.lista (EMPRESA, TEXTO) SELECT ID, NOME FROM velso.itens").rowsAffected, 3);
    other->execute(QStringLiteral("INSERT INTO VELSO_FIS.LISTA (EMPRESA, TEXTO) VALUES (9, 'outra')"), {});
    EXPECT_EQ(count(connection()), 3);
    EXPECT_EQ(count(*other), 1);

    // native SQL on the connection's handle reaches the same rows
    sqlite3* handle = db::sqlite::nativeHandle(*other);
    ASSERT_EQ(sqlite3_exec(handle, "INSERT INTO velso_fis.LISTA (EMPRESA) VALUES (10)", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(count(*other), 2);

    EXPECT_EQ(run("UPDATE VELSO_FIS.LISTA SET TEXTO = 'x' WHERE EMPRESA > 1").rowsAffected, 2);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VELSO_FIS.LISTA WHERE TEXTO = 'x'"), QVariant(2.0));
    EXPECT_EQ(run("DELETE VELSO_FIS.LISTA").rowsAffected, 3);
    EXPECT_EQ(count(connection()), 0);
    EXPECT_EQ(other->execute(QStringLiteral("SELECT EMPRESA, TEXTO FROM VELSO_FIS.LISTA ORDER BY EMPRESA"), {}).rows,
              (std::vector<std::vector<QVariant>>{{9.0, QString("outra")}, {10.0, QVariant()}}));

    other.reset();
    EXPECT_EQ(count(*db::sqlite::openFolder(folder())), 0);
}

TEST_F(SessionTables, RowsAreTypedConstrainedAndTransactional) {
    run("INSERT INTO VELSO_FIS.LISTA (EMPRESA, QUANDO) VALUES ('7', 45301)");
    const db::ResultSet r = run("SELECT EMPRESA, QUANDO FROM VELSO_FIS.LISTA");
    EXPECT_EQ(r.rows.at(0).at(0), QVariant(7.0));
    EXPECT_EQ(int(r.columns.at(1).type), int(db::FieldType::DateTime));
    EXPECT_EQ(r.rows.at(0).at(1), QVariant(QDateTime(QDate(2024, 1, 10), QTime(0, 0))));
    try {
        run("INSERT INTO VELSO_FIS.LISTA (TEXTO) VALUES ('sem empresa')");
        FAIL() << "NULL accepted";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1400);
    }
    // a failing block leaves nothing of its own writes
    EXPECT_THROW(run("BEGIN INSERT INTO VELSO_FIS.LISTA (EMPRESA) VALUES (8); INSERT INTO velso.nada VALUES (1); END;"),
                 db::Error);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM VELSO_FIS.LISTA"), QVariant(1.0));
}

} // namespace
