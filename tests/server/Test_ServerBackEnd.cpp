// The data layer's server back end on a real server: the server's refusals as the Oracle
// errors the windows know, transactions as Oracle keeps them, binds that never become
// SQL, and SET ROLE with the stand-in's role password.
#include "ServerFixture.h"

#include "db/postgres/PgConnection.h"
#include "erp/server/ServerAccounts.h"

namespace erp::testing {
namespace {

db::BoundParam param(const char* name, const QVariant& value) {
    db::FieldType type = db::FieldType::Unknown;
    if (value.typeId() == QMetaType::Double) type = db::FieldType::Float;
    else if (value.typeId() == QMetaType::QString) type = db::FieldType::String;
    return {QString::fromLatin1(name), type, value};
}

class ServerBackEnd : public ServerFixture {
protected:
    void SetUp() override {
        m_a = open();
        m_b = open();
        run(*m_a, "CREATE TABLE PAI (ID NUMBER PRIMARY KEY, NOME VARCHAR2(10) NOT NULL)");
        run(*m_a, "CREATE TABLE FILHO (ID NUMBER PRIMARY KEY, PAI NUMBER REFERENCES PAI (ID))");
        run(*m_a, "INSERT INTO PAI VALUES (1, 'um')");
        run(*m_a, "INSERT INTO FILHO VALUES (10, 1)");
    }
    std::unique_ptr<db::Connection> open(const QString& user = {}, const QString& pw = {}) const {
        return db::postgres::PgConnection::open(ServerFixture::uri(), user.isEmpty() ? testserver::superuser() : user,
                                                user.isEmpty() ? password() : pw);
    }
    static db::ResultSet run(db::Connection& c, const char* sql, const std::vector<db::BoundParam>& params = {}) {
        return c.execute(QString::fromUtf8(sql), params);
    }
    static double count(db::Connection& c, const char* table) {
        return c.execute(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table), {}).rows[0][0].toDouble();
    }
    std::unique_ptr<db::Connection> m_a, m_b;
    QString m_user;
};

TEST_F(ServerBackEnd, RefusalsAreOracleErrorsWithTheServersOwnWords) {
    const struct { const char* sql; int code; const char* state; } cases[] = {
        {"INSERT INTO PAI VALUES (1, 'de novo')", 1, "23505"},
        {"INSERT INTO PAI (ID) VALUES (2)", 1400, "23502"},
        {"INSERT INTO FILHO VALUES (11, 99)", 2291, "23503"},
        {"DELETE FROM PAI WHERE ID = 1", 2292, "23503"},
        {"SELECT * FROM NAO_EXISTE", 942, "42P01"},
        {"SELECT TO_NUMBER('doze') FROM DUAL", 1722, "22P02"},
        {"SELECT 1 / 0 FROM DUAL", 1476, "22012"},
        {"INSERT INTO PAI VALUES (3, 'nome longo demais')", 12899, "22001"},
    };
    for (const auto& c : cases) {
        try {
            run(*m_a, c.sql);
            ADD_FAILURE() << c.sql << ": accepted";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), c.code) << c.sql << ": " << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-%1").arg(c.code, 5, 10, QLatin1Char('0')))) << e.message().toStdString();
            EXPECT_TRUE(e.driverMessage().startsWith(QLatin1String(c.state))) << e.driverMessage().toStdString();
            EXPECT_EQ(e.statement(), QString::fromUtf8(c.sql));
        }
    }
    try {
        open(QStringLiteral("VELSO_TEST"), QStringLiteral("errada"));
        ADD_FAILURE() << "a wrong password logged in";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1017) << e.message().toStdString();
        EXPECT_FALSE(e.driverMessage().contains(QLatin1String("errada")));
    }
}

TEST_F(ServerBackEnd, TransactionsKeepOraclesRules) {
    // a block is all of it or none
    EXPECT_THROW(run(*m_a, "BEGIN INSERT INTO PAI VALUES (2, 'dois'); INSERT INTO PAI VALUES (1, 'um'); END;"), db::Error);
    EXPECT_EQ(count(*m_a, "PAI"), 1);
    run(*m_a, "BEGIN INSERT INTO PAI VALUES (2, 'dois'); INSERT INTO PAI VALUES (3, 'tres'); END;");
    EXPECT_EQ(count(*m_b, "PAI"), 3);
    run(*m_a, "BEGIN INSERT INTO PAI VALUES (4, 'quatro'); ROLLBACK; END;");
    EXPECT_EQ(count(*m_b, "PAI"), 3);

    // a locked table: another session is refused at once with NOWAIT, and a failed
    // statement inside the open transaction undoes only itself
    run(*m_a, "LOCK TABLE PAI IN EXCLUSIVE MODE NOWAIT");
    try {
        run(*m_b, "LOCK TABLE PAI IN EXCLUSIVE MODE NOWAIT");
        ADD_FAILURE() << "locked twice";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 54) << e.message().toStdString();
        EXPECT_EQ(e.category(), db::ErrorCategory::Busy);
    }
    run(*m_a, "INSERT INTO PAI VALUES (5, 'cinco')");
    EXPECT_THROW(run(*m_a, "INSERT INTO PAI VALUES (5, 'cinco')"), db::Error);
    run(*m_a, "INSERT INTO PAI VALUES (6, 'seis')");
    EXPECT_EQ(count(*m_b, "PAI"), 3);   // not committed yet
    run(*m_a, "COMMIT");
    EXPECT_EQ(count(*m_b, "PAI"), 5);
    run(*m_b, "LOCK TABLE PAI IN EXCLUSIVE MODE NOWAIT");   // the lock went with the commit
    run(*m_b, "ROLLBACK");
}

TEST_F(ServerBackEnd, BindsAreValuesNeverSql) {
    const QString hostile = QStringLiteral("x'); DROP TABLE PAI; --");
    run(*m_a, "INSERT INTO PAI VALUES (:id, :nome)", {param("id", 7.0), param("nome", hostile.left(10))});
    const db::ResultSet r = run(*m_a, "SELECT NOME, :eco ECO FROM PAI WHERE ID = :id", {param("id", 7.0), param("eco", hostile)});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), hostile.left(10));
    EXPECT_EQ(r.rows[0][1].toString(), hostile);
    EXPECT_EQ(count(*m_a, "PAI"), 2);
}

TEST_F(ServerBackEnd, SetRoleChecksTheRolesPassword) {
    create();
    {
        server::Connection admin(ServerFixture::uri(), password());
        const QString user = QStringLiteral("papel_") + QString::number(quintptr(this) % 100000);
        server::createUser(admin, user, QStringLiteral("senha-usuario"));
        server::createRole(admin, user + QStringLiteral("_r"), QStringLiteral("senha-papel"));
        server::grantRole(admin, user + QStringLiteral("_r"), user);
        m_user = user;
    }
    const auto session = open(m_user.toUpper(), QStringLiteral("senha-usuario"));
    EXPECT_EQ(session->userName(), m_user.toUpper());
    const QString role = m_user.toUpper() + QStringLiteral("_R");
    try {
        session->execute(QStringLiteral("SET ROLE %1 IDENTIFIED BY errada").arg(role), {});
        ADD_FAILURE() << "a wrong role password was taken";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1979) << e.message().toStdString();
        for (const QString& text : {e.message(), e.statement(), e.driverMessage()}) EXPECT_FALSE(text.contains(QLatin1String("errada")));
    }
    session->execute(QStringLiteral("SET ROLE %1 IDENTIFIED BY \"senha-papel\"").arg(role), {});
    EXPECT_EQ(session->execute(QStringLiteral("SELECT LOWER(CURRENT_USER) FROM DUAL"), {}).rows[0][0].toString(), role.toLower());
}

// A session that may not make temporary objects (where the session's number functions
// live) still divides, averages, moves and reads dates, with the server's own digits.
TEST_F(ServerBackEnd, ASessionThatMayNotMakeTemporaryObjectsStillComputes) {
    create();
    m_user = QStringLiteral("semtemp_") + QString::number(quintptr(this) % 100000);
    {
        server::Connection admin(ServerFixture::uri(), password());
        server::createUser(admin, m_user, QStringLiteral("senha-usuario"));
        admin.exec(QStringLiteral("DO $$ BEGIN EXECUTE format('REVOKE TEMPORARY ON DATABASE %I FROM PUBLIC', current_database()); END $$"));
    }
    const auto session = open(m_user.toUpper(), QStringLiteral("senha-usuario"));
    const db::ResultSet r = run(*session, "SELECT 2 / 3 Q, AVG(X) A, TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD') + 1.5, 'YYYY-MM-DD HH24') D, "
                                          "TO_CHAR(TO_DATE('15/01/2024 10:30'), 'YYYY-MM-DD HH24:MI') T "
                                          "FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 2 FROM DUAL)");
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(r.rows[0][1].toDouble(), 1.5);
    EXPECT_EQ(r.rows[0][2].toString(), QStringLiteral("2024-01-02 12"));
    // TO_DATE without a model reads the dialect's shapes of a date there too
    EXPECT_EQ(r.rows[0][3].toString(), QStringLiteral("2024-01-15 10:30"));
    try {
        run(*session, "SELECT 1 / 0 FROM DUAL");
        ADD_FAILURE() << "divided by zero";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1476) << e.message().toStdString();
    }
}

// A row whose value cannot be read (a date past Oracle's year 9999) fails its statement;
// the session then runs the next one, on its own and inside a transaction.
TEST_F(ServerBackEnd, AValueThatCannotBeReadLeavesTheSessionReady) {
    connect()->exec(QStringLiteral("CREATE TABLE datas_longe (d timestamp(0)); INSERT INTO datas_longe VALUES ('12000-01-01'), ('2024-01-01')"));
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        if (inTransaction) run(*m_a, "LOCK TABLE PAI IN EXCLUSIVE MODE");
        EXPECT_EQ(count(*m_a, "PAI"), 1);   // prepared before: its next run goes straight to the server
        try {
            run(*m_a, "SELECT D FROM DATAS_LONGE ORDER BY D");
            ADD_FAILURE() << "read";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), 1841) << e.message().toStdString();
        }
        EXPECT_EQ(count(*m_a, "PAI"), 1);
        if (inTransaction) run(*m_a, "COMMIT");
    }
}

} // namespace
} // namespace erp::testing
