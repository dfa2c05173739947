// The process-wide session: databases found by name without regard to case, unique
// names, and connection handles that are checked before use.
#include "LayerFixture.h"

#include "db/Session.h"

using db::Database;
using db::Session;
using layertest::LayerFixture;

namespace {

class SessionRegistry : public LayerFixture {};

TEST_F(SessionRegistry, DatabaseIsFoundByNameWithoutRegardToCase) {
    for (const char* name : {"Data_Base", "data_base", "DATA_BASE"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Session::instance().findDatabase(name), &database());
    }
    insertItems();
    auto q = makeQuery("SELECT ID FROM velso.itens", "data_base");
    q->open();
    EXPECT_EQ(q->recordCount(), 3);
    EXPECT_EQ(&q->database(), &database());
}

TEST_F(SessionRegistry, UnknownNameIsAnError) {
    EXPECT_EQ(Session::instance().findDatabase("Nenhum"), nullptr);
    try {
        makeQuery("SELECT 1 FROM DUAL", "Nenhum")->open();
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Database 'Nenhum' not found");
    }
}

TEST_F(SessionRegistry, NamesAreUniqueWithoutRegardToCase) {
    EXPECT_THROW(Database("DATA_BASE"), db::Error);
    Database other("Other");
    EXPECT_THROW(other.setDatabaseName("data_base"), db::Error);
    other.setDatabaseName("Renamed");
    EXPECT_EQ(Session::instance().findDatabase("other"), nullptr);
    EXPECT_EQ(Session::instance().findDatabase("renamed"), &other);
}

TEST_F(SessionRegistry, DestroyedDatabaseLeavesTheRegistry) {
    {
        Database temporary("Temporary");
        EXPECT_EQ(Session::instance().findDatabase("temporary"), &temporary);
    }
    EXPECT_EQ(Session::instance().findDatabase("temporary"), nullptr);
}

TEST_F(SessionRegistry, HandlesAreFreshForEveryConnectionAndDieWithIt) {
    database().open();
    const db::ConnectionHandle first = database().handle();
    database().close();
    database().open();
    const db::ConnectionHandle second = database().handle();
    EXPECT_NE(first, second);
    EXPECT_FALSE(Session::instance().isLive(first));
    EXPECT_TRUE(Session::instance().isLive(second));
    EXPECT_THROW(Session::instance().connection(first), db::Error);
    EXPECT_THROW(Session::instance().connection(nullptr), db::Error);
}

} // namespace
