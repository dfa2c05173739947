// Database states on the embedded driver: an own connection with its after-connect
// handler, adopting a host's handle, refusing handles that are not live, closing, and
// keeping passwords out of errors.
#include "LayerFixture.h"

#include "db/Session.h"

using db::Database;
using layertest::LayerFixture;

namespace {

class DatabaseStates : public LayerFixture {
protected:
    // A host database in the same process with an own connection, as the host application has.
    std::unique_ptr<Database> openHost() {
        auto host = std::make_unique<Database>("Host", "ORACLE");
        host->setParams(connectionParams());
        host->open();
        return host;
    }
    int m_afterConnectRuns = 0;
    void countAfterConnect() {
        database().setAfterConnect([this](Database& sender) {
            EXPECT_EQ(&sender, &database());
            ++m_afterConnectRuns;
        });
    }
};

TEST_F(DatabaseStates, StatementOnClosedDatabaseOpensOwnConnectionAndRunsAfterConnectOnce) {
    countAfterConnect();
    ASSERT_EQ(database().state(), Database::State::Closed);
    EXPECT_EQ(database().handle(), nullptr);
    exec("INSERT INTO velso.itens (ID) VALUES (1)");
    EXPECT_EQ(database().state(), Database::State::Own);
    EXPECT_TRUE(db::Session::instance().isLive(database().handle()));
    auto q = openItems();
    EXPECT_EQ(q->recordCount(), 1);
    EXPECT_EQ(m_afterConnectRuns, 1);
}

TEST_F(DatabaseStates, ClosingOwnConnectionEndsItAndTheNextStatementLogsInAgain) {
    countAfterConnect();
    database().open();
    const db::ConnectionHandle first = database().handle();
    database().close();
    EXPECT_EQ(database().state(), Database::State::Closed);
    EXPECT_FALSE(db::Session::instance().isLive(first));
    openItems();
    EXPECT_NE(database().handle(), first);
    EXPECT_EQ(m_afterConnectRuns, 2);
}

TEST_F(DatabaseStates, AfterConnectFailureReachesTheOpeningStatementAndConnectionStaysOpen) {
    const QString failing = "SELECT * FROM velso.tabela_inexistente";
    database().setAfterConnect([&](Database&) {
        ++m_afterConnectRuns;
        makeQuery(failing)->open();
        ADD_FAILURE() << "the statement after the failing one must not run";
    });
    auto q = makeQuery("SELECT ID FROM velso.itens");
    try {
        q->open();
        FAIL() << "the after-connect error must reach the statement";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.statement(), failing);
        EXPECT_FALSE(e.message().isEmpty());
    }
    EXPECT_FALSE(q->active());
    EXPECT_EQ(database().state(), Database::State::Own);
    q->open();
    EXPECT_TRUE(q->active());
    EXPECT_EQ(m_afterConnectRuns, 1);
}

TEST_F(DatabaseStates, LoginFailureReachesTheStatementAndLeavesDatabaseClosed) {
    database().params().setText("SERVER NAME=" + folder() + "/missing/folder\r\n");
    EXPECT_THROW(makeQuery("SELECT 1 FROM DUAL")->open(), db::Error);
    EXPECT_EQ(database().state(), Database::State::Closed);
}

TEST_F(DatabaseStates, AdoptedHostHandleRunsNoAfterConnectAndSharesTheHostConnection) {
    countAfterConnect();
    auto host = openHost();
    database().setHandle(host->handle());
    EXPECT_EQ(database().state(), Database::State::Adopted);
    EXPECT_EQ(database().handle(), host->handle());
    EXPECT_EQ(&database().connection(), &host->connection());
    exec("INSERT INTO velso.itens (ID) VALUES (7)");
    EXPECT_EQ(openItems()->recordCount(), 1);
    EXPECT_EQ(m_afterConnectRuns, 0);
}

TEST_F(DatabaseStates, ClosingAnAdoptedDatabaseForgetsTheHandleAndHostGoesOn) {
    auto host = openHost();
    const db::ConnectionHandle h = host->handle();
    database().attach(h);
    auto q = openItems();
    database().detach();
    EXPECT_FALSE(q->active());
    EXPECT_EQ(database().state(), Database::State::Closed);
    EXPECT_EQ(database().handle(), nullptr);
    EXPECT_TRUE(db::Session::instance().isLive(h));
    EXPECT_EQ(host->state(), Database::State::Own);
    db::Query hostQuery("Host");
    hostQuery.sql().add("SELECT COUNT(*) N FROM velso.itens");
    hostQuery.open();
    EXPECT_EQ(hostQuery.fieldByName("N").asInteger(), 0);
}

TEST_F(DatabaseStates, HandlesThatAreNotLiveAreRefused) {
    auto host = openHost();
    const db::ConnectionHandle dead = host->handle();
    host->close();
    struct Case { const char* name; db::ConnectionHandle handle; };
    const Case cases[] = {
        {"bogus", reinterpret_cast<db::ConnectionHandle>(std::uintptr_t(0xdeadbeef))},
        {"small integer", reinterpret_cast<db::ConnectionHandle>(std::uintptr_t(1))},
        {"closed connection", dead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(database().setHandle(c.handle), db::Error);
        EXPECT_EQ(database().state(), Database::State::Closed);
    }
}

TEST_F(DatabaseStates, AdoptedConnectionThatEndedGivesAnErrorNotACrash) {
    auto host = openHost();
    database().setHandle(host->handle());
    host->close();
    EXPECT_EQ(database().state(), Database::State::Adopted);
    EXPECT_THROW(openItems(), db::Error);
    database().close();
    EXPECT_EQ(database().state(), Database::State::Closed);
}

TEST_F(DatabaseStates, NullHandleLeavesDatabaseClosedAndNextStatementOpensOwn) {
    countAfterConnect();
    database().setHandle(nullptr);
    EXPECT_EQ(database().state(), Database::State::Closed);
    openItems();
    EXPECT_EQ(database().state(), Database::State::Own);
    EXPECT_EQ(m_afterConnectRuns, 1);
}

TEST_F(DatabaseStates, AttachingWhileConnectedIsRefused) {
    auto host = openHost();
    database().open();
    EXPECT_THROW(database().setHandle(host->handle()), db::Error);
    EXPECT_EQ(database().state(), Database::State::Own);
    EXPECT_THROW(database().setDatabaseName("Other"), db::Error);
}

TEST_F(DatabaseStates, ClosingTheDatabaseClosesItsOpenQueriesFirst) {
    std::vector<QString> closed;
    auto a = openItems();
    auto b = makeQuery("SELECT NOME FROM velso.itens");
    b->events().beforeClose = [&](db::Query&) { closed.push_back("b"); };
    b->open();
    EXPECT_EQ(database().dataSetCount(), 2);
    database().close();
    EXPECT_FALSE(a->active());
    EXPECT_FALSE(b->active());
    EXPECT_EQ(closed, std::vector<QString>{"b"});
    EXPECT_EQ(database().dataSetCount(), 0);
}

TEST_F(DatabaseStates, PasswordValuesNeverReachAnError) {
    database().params().setText("SERVER NAME=" + folder() + "\r\nPASSWORD=tiger\r\nROLE NAME=VELSO_USER\r\n"
                                "ROLE PASSWORD=Rol3-Secreta\r\n");
    struct Case { const char* name; QString message; QString statement; };
    const Case cases[] = {
        {"role command", "ORA-01979: invalid password for role Rol3-Secreta", "SET ROLE VELSO_USER IDENTIFIED BY Rol3-Secreta"},
        {"quoted user password", "ORA-01017: 'tiger' refused", "CONNECT x/tiger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        database().close();
        database().setAfterConnect([&](Database&) { throw db::Error(c.message, 1979, c.statement); });
        try {
            database().open();
            ADD_FAILURE() << "expected the after-connect error";
        } catch (const db::Error& e) {
            for (const QString& secret : {QString("tiger"), QString("Rol3-Secreta")}) {
                EXPECT_FALSE(e.message().contains(secret)) << e.message().toStdString();
                EXPECT_FALSE(e.statement().contains(secret)) << e.statement().toStdString();
                EXPECT_FALSE(QString(e.what()).contains(secret));
            }
            EXPECT_TRUE(e.message().contains("***"));
            EXPECT_EQ(e.nativeCode(), 1979);
        }
    }
}

TEST_F(DatabaseStates, PasswordInAFailingStatementIsMaskedButWordsAroundItStay) {
    database().params().setText("SERVER NAME=" + folder() + "\r\nROLE PASSWORD=a\r\n");
    try {
        exec("SELECT 'a' FROM velso.tabela_inexistente");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.statement().contains("tabela_inexistente")) << e.statement().toStdString();
        EXPECT_FALSE(e.statement().contains("'a'")) << e.statement().toStdString();
    }
}

} // namespace
