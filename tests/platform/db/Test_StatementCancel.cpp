// Cancelling a running statement, on every back end: a watch that asks to cancel stops the
// statement in the database with ORA-01013 and leaves the session usable, inside a
// transaction as well; a watch that never asks changes nothing. Through the data layer, a
// statement started from the watch on the same session is refused.
#include "ConformanceBackEnd.h"
#include "LayerFixture.h"

#include "db/Error.h"
#include "db/StatementWatch.h"

#include <gtest/gtest.h>

namespace {

// Far too long to end by itself: 3^20 rows of a cross join.
QString endlessCount() {
    QStringList from;
    for (int i = 0; i < 20; ++i) from << QString("VELSO.ITENS T%1").arg(i);
    return "SELECT COUNT(*) FROM " + from.join(", ");
}

class IntervalScope {
public:
    explicit IntervalScope(std::chrono::milliseconds ms) : m_old(db::StatementWatch::interval()) { db::StatementWatch::setInterval(ms); }
    ~IntervalScope() { db::StatementWatch::setInterval(m_old); }

private:
    std::chrono::milliseconds m_old;
};

class StatementCancel : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        m_session = conformance::openBackEnd(GetParam());
        ASSERT_TRUE(m_session);
    }
    db::ResultSet run(const QString& sql) { return m_session->connection().execute(sql, {}); }
    std::unique_ptr<conformance::Session> m_session;
};

TEST_P(StatementCancel, AWatchThatAsksStopsTheStatementAndTheSessionGoesOn) {
    const IntervalScope often(std::chrono::milliseconds(0));
    for (const bool inTransaction : {false, true}) {
        SCOPED_TRACE(inTransaction ? "in a transaction" : "on its own");
        if (inTransaction) {
            run("LOCK TABLE VELSO.ITENS IN EXCLUSIVE MODE");
            run("INSERT INTO VELSO.ITENS (ID, NOME) VALUES (99, 'antes')");
        }
        int asked = 0;
        try {
            const db::StatementWatch watch([&] { return ++asked >= 3; });
            run(endlessCount());
            ADD_FAILURE() << "the statement was not cancelled";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), 1013) << e.message().toStdString();
        }
        EXPECT_EQ(asked, 3);   // once it said yes, it is not asked again
        // the session answers, and the transaction keeps what came before the cancel
        EXPECT_EQ(run("SELECT COUNT(*) FROM VELSO.ITENS WHERE ID = 99").rows.at(0).at(0).toInt(), inTransaction ? 1 : 0);
        if (inTransaction) run("ROLLBACK");
    }
}

TEST_P(StatementCancel, AWatchThatNeverAsksChangesNothing) {
    const IntervalScope often(std::chrono::milliseconds(0));
    int asked = 0;
    const db::StatementWatch watch([&] { return ++asked, false; });
    const db::ResultSet r = run("SELECT COUNT(*) FROM VELSO.ITENS A, VELSO.ITENS B");
    EXPECT_EQ(r.rows.at(0).at(0).toInt(), 9);
    EXPECT_GE(asked, 1);
}

INSTANTIATE_TEST_SUITE_P(Oracle, StatementCancel, testing::ValuesIn(conformance::backEndNames()));

class StatementCancelLayer : public layertest::LayerFixture {};

// The watch lets events run while the statement runs; anything they start on the same
// session would break into it.
TEST_F(StatementCancelLayer, AStatementStartedFromTheWatchOnTheSameSessionIsRefused) {
    layertest::LayerFixture::insertItems();
    const IntervalScope often(std::chrono::milliseconds(0));
    int refused = 0;
    auto query = makeQuery("SELECT COUNT(*) FROM velso.itens A, velso.itens B");
    const db::StatementWatch watch([&] {
        try {
            exec("UPDATE velso.itens SET PRECO = 0");
        } catch (const db::Error& e) {
            if (e.nativeCode() == 3127) ++refused;
        }
        return false;
    });
    query->open();
    EXPECT_EQ(query->field(0).asInteger(), 9);
    EXPECT_GE(refused, 1);
    auto zeroed = makeQuery("SELECT COUNT(*) FROM velso.itens WHERE PRECO = 0");
    zeroed->open();
    EXPECT_EQ(zeroed->field(0).asInteger(), 0);
}

} // namespace
