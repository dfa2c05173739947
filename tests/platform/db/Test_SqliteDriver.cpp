// The embedded driver as the layer reaches it: the registry, opening a database folder
// (its schema files attached and no other file, DUAL, owner or login through the
// extension), the native handle,
// and the server clock with its offset.
#include "DialectFixture.h"

#include "db/DateTime.h"
#include "db/ServerClock.h"

#include <QFile>

using namespace dialecttest;

namespace {

db::ParamLookup lookup(const QMap<QString, QString>& values) {
    return [values](const QString& name) { return values.value(name); };
}

class SqliteDriver : public DialectFixture {};

TEST_F(SqliteDriver, RegistryResolvesOracleAndSqliteToTheEmbeddedDriver) {
    for (const char* name : {"ORACLE", "oracle", "SQLITE"}) {
        auto driver = db::createDriver(name);
        ASSERT_TRUE(driver);
        auto c = driver->connect(lookup({{"SERVER NAME", folder()}}));
        EXPECT_EQ(c->userName(), "VELSO");
        EXPECT_NE(db::sqlite::nativeHandle(*c), nullptr);
    }
    EXPECT_THROW(db::createDriver("NENHUM"), db::Error);
}

TEST_F(SqliteDriver, RegisteredDriverTakesTheName) {
    struct Fake : db::Driver {
        std::unique_ptr<db::Connection> connect(const db::ParamLookup&) override {
            throw db::Error("ORA-12541: TNS:no listener", 12541);
        }
    };
    db::registerDriver("FAKE_DRIVER", [] { return std::unique_ptr<db::Driver>(new Fake); });
    try {
        db::createDriver("fake_driver")->connect(lookup({}));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 12541);
    }
}

TEST_F(SqliteDriver, FolderMissingOrNotAFolderCannotBeResolved) {
    const QString file = QDir(folder()).filePath("arquivo.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    for (const QString& server : {QString(), folder() + "/nao_existe", file}) {
        try {
            db::createDriver("ORACLE")->connect(lookup({{"SERVER NAME", server}}));
            FAIL() << server.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), "ORA-12154: TNS:could not resolve the connect identifier specified");
            EXPECT_EQ(e.nativeCode(), 12154);
        }
    }
}

TEST_F(SqliteDriver, AttachesTheSchemaFilesAndNothingElse) {
    createSchemaFile(folder(), "extra", "CREATE TABLE coisa (x NUMBER); INSERT INTO coisa VALUES (5);");
    QFile garbage(QDir(folder()).filePath("lixo.db"));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write(QByteArray(4096, 'x'));
    garbage.close();
    auto c = db::sqlite::openFolder(folder());
    EXPECT_EQ(c->execute("SELECT COUNT(*) FROM VELSO_MAT.ALMOXARIFADO", {}).rows.at(0).at(0), QVariant(1.0));
    EXPECT_EQ(c->execute("SELECT COUNT(*) FROM VELSO_FIS.EMPRESA", {}).rows.at(0).at(0), QVariant(2.0));
    try {
        c->execute("SELECT X FROM EXTRA.COISA", {});
        FAIL() << "a stray file was attached";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 942);
    }
}

TEST_F(SqliteDriver, ConnectionsShareTheFiles) {
    auto other = db::sqlite::openFolder(folder());
    run("INSERT INTO velso.itens (ID, NOME) VALUES (50, 'compartilhado')");
    EXPECT_EQ(other->execute("SELECT NOME FROM velso.itens WHERE ID = 50", {}).rows.size(), 1u);
}

TEST_F(SqliteDriver, LoginGoesThroughTheExtension) {
    auto c = db::createDriver("ORACLE")->connect(lookup({{"SERVER NAME", folder()}, {"USER NAME", "scott"}, {"PASSWORD", "tiger"}}));
    EXPECT_EQ(c->userName(), "SCOTT");
    EXPECT_EQ(c->execute("SELECT USER FROM DUAL", {}).rows.at(0).at(0), QVariant(QString("SCOTT")));
}

TEST_F(SqliteDriver, RefusedLoginNeverShowsThePassword) {
    try {
        db::createDriver("ORACLE")->connect(lookup({{"SERVER NAME", folder()}, {"USER NAME", "scott"}, {"PASSWORD", "Errada77"}}));
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1017);
        EXPECT_FALSE(e.message().contains("Errada77"));
    }
    db::sqlite::setExtension(nullptr);
    try {
        db::sqlite::openFolder(folder(), "scott", "tiger");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "ORA-01017: invalid username/password; logon denied");
    }
}

TEST_F(SqliteDriver, PackageRoutinesBelongToTheConnectionThatRegisteredThem) {
    const QString call = "SELECT VELSO.PKG_VELSO.GET_EMPRESA FROM DUAL";
    run("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(5); END;");
    db::sqlite::setExtension(nullptr);
    auto bare = db::sqlite::openFolder(folder());
    try {
        bare->execute(call, {});
        FAIL() << "a routine of another connection was called";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 904);
    }
    EXPECT_EQ(scalar(call), QVariant(5.0));
}

TEST_F(SqliteDriver, LibraryDriverHidesTheHostsUntilForgotten) {
    struct Refusing : db::Driver {
        std::unique_ptr<db::Connection> connect(const db::ParamLookup&) override {
            throw db::Error("ORA-12541: TNS:no listener", 12541);
        }
    };
    db::registerDriver("ORACLE", [] { return std::unique_ptr<db::Driver>(new Refusing); }, db::Owner::Library);
    EXPECT_THROW(db::createDriver("oracle")->connect(lookup({{"SERVER NAME", folder()}})), db::Error);
    db::forgetDrivers(db::Owner::Library);
    EXPECT_EQ(db::createDriver("ORACLE")->connect(lookup({{"SERVER NAME", folder()}}))->userName(), "VELSO");
}

TEST_F(SqliteDriver, DdlThroughTheDialect) {
    run("CREATE TABLE velso.registro (id NUMBER, quando DATE DEFAULT SYSDATE, quem VARCHAR2(30) DEFAULT USER)");
    run("INSERT INTO velso.registro (id) VALUES (1)");
    const db::ResultSet r = run("SELECT * FROM velso.registro");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(int(r.columns[1].type), int(db::FieldType::DateTime));
    EXPECT_LE(qAbs(r.rows[0][1].toDateTime().secsTo(QDateTime::currentDateTime())), 2);
    EXPECT_EQ(r.rows[0][2], QVariant(QString("VELSO")));
}

TEST_F(SqliteDriver, NativeHandleOfAnotherDriverIsNull) {
    struct Other : db::Connection {
        db::ResultSet execute(const QString&, const std::vector<db::BoundParam>&) override { return {}; }
        QString userName() const override { return {}; }
    } other;
    EXPECT_EQ(db::sqlite::nativeHandle(other), nullptr);
    sqlite3* handle = db::sqlite::nativeHandle(connection());
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(sqlite3_exec(handle, "UPDATE velso.itens SET VALOR = 99 WHERE ID = 1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(scalar("SELECT VALOR FROM velso.itens WHERE ID = 1"), QVariant(99.0));
}

TEST_F(SqliteDriver, SysdateIsTheShiftedServerClockToTheSecond) {
    db::setClockOffsetDays(2.5);
    const QDateTime before = QDateTime::currentDateTime().addSecs(qint64(2.5 * 86400)).addSecs(-1);
    const db::ResultSet r = run("SELECT SYSDATE \"Data\" FROM DUAL");
    const QDateTime after = QDateTime::currentDateTime().addSecs(qint64(2.5 * 86400)).addSecs(1);
    ASSERT_EQ(r.columns.size(), 1u);
    EXPECT_EQ(r.columns[0].name, "Data");
    EXPECT_EQ(int(r.columns[0].type), int(db::FieldType::DateTime));
    const QDateTime value = r.rows.at(0).at(0).toDateTime();
    EXPECT_GE(value, before);
    EXPECT_LE(value, after);
    EXPECT_EQ(value.time().msec(), 0);
    // one value for the whole statement, also through derived tables
    const db::ResultSet two = run("SELECT T.D, T.D - SYSDATE DIFERENCA, TRUNC(SYSDATE) HOJE FROM (SELECT SYSDATE D FROM velso.itens) T");
    ASSERT_EQ(two.rows.size(), 3u);
    EXPECT_EQ(int(two.columns[0].type), int(db::FieldType::DateTime));
    EXPECT_EQ(two.rows[0][1], QVariant(0.0));
    EXPECT_EQ(int(two.columns[2].type), int(db::FieldType::DateTime));
    EXPECT_EQ(two.rows[0][2].toDateTime().time(), QTime(0, 0));
}

// Numbers far past what the functions' arguments mean: digit counts past every int, and
// dates past every calendar, which Oracle refuses as a year out of range.
TEST_F(SqliteDriver, DigitCountsAndDatesPastEveryRange) {
    EXPECT_EQ(scalar("SELECT ROUND(2.5, 1e15) FROM DUAL"), QVariant(2.5));
    EXPECT_EQ(scalar("SELECT TRUNC(2.5, 4294967297) FROM DUAL"), QVariant(2.5));
    EXPECT_EQ(scalar("SELECT ROUND(123.4, -1e125) FROM DUAL"), QVariant(0.0));
    EXPECT_EQ(scalar("SELECT TRUNC(-123.4, -2) FROM DUAL"), QVariant(-100.0));
    for (const char* sql : {"SELECT TO_CHAR(1e120 * 1e5, 'YYYY') FROM DUAL", "SELECT ADD_MONTHS(SYSDATE - 1e125, 1) FROM DUAL",
                            "SELECT LAST_DAY(1e15) FROM DUAL"}) {
        SCOPED_TRACE(sql);
        try {
            run(sql);
            ADD_FAILURE() << "answered";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), 1841);
        }
    }
}

} // namespace
