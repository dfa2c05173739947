// Cached editing of a query's rows: Edit/Post/Cancel/Insert/Append/Delete change the
// in-memory copy only, and the dataset events may refuse an operation with SilentAbort.
#include "LayerFixture.h"
#include "core/SilentAbort.h"

using db::DataSetState;
using layertest::LayerFixture;

namespace {

class QueryCachedUpdates : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        insertItems();
        m_q = openItems();
        m_q->setCachedUpdates(true);
    }
    db::Field& f(const char* name) { return m_q->fieldByName(name); }
    QStringList names() {
        QStringList out;
        for (int r = 0; r < m_q->recordCount(); ++r) out << m_q->valueAt(r, 1).toString();
        return out;
    }
    // What the database holds, read by a query of its own.
    static QStringList storedNames() {
        auto q = openItems();
        QStringList out;
        for (; !q->eof(); q->next()) out << q->fieldByName("NOME").asString();
        return out;
    }
    const QStringList m_stored{"Picanha", "Alcatra", "Cupim"};
    std::unique_ptr<db::Query> m_q;
};

TEST_F(QueryCachedUpdates, PostKeepsTheEditedRowInMemoryOnly) {
    m_q->setRecNo(2);
    m_q->edit();
    EXPECT_EQ(m_q->state(), DataSetState::Edit);
    f("NOME").setAsString("Fraldinha");
    f("PRECO").setAsString("10,25");
    EXPECT_TRUE(m_q->modified());
    m_q->post();
    EXPECT_EQ(m_q->state(), DataSetState::Browse);
    EXPECT_EQ(f("NOME").asString(), "Fraldinha");
    EXPECT_DOUBLE_EQ(f("PRECO").asFloat(), 10.25);
    EXPECT_EQ(names(), (QStringList{"Picanha", "Fraldinha", "Cupim"}));
    EXPECT_EQ(storedNames(), m_stored);
    m_q->close();
    m_q->open();
    EXPECT_EQ(names(), m_stored);
}

TEST_F(QueryCachedUpdates, CancelRestoresTheRow) {
    m_q->edit();
    f("NOME").setAsString("Outro");
    f("PRECO").clear();
    m_q->cancel();
    EXPECT_EQ(m_q->state(), DataSetState::Browse);
    EXPECT_EQ(f("NOME").asString(), "Picanha");
    EXPECT_DOUBLE_EQ(f("PRECO").asFloat(), 59.9);
}

TEST_F(QueryCachedUpdates, SettersConvertToTheFieldType) {
    m_q->edit();
    f("PRECO").setAsString("");
    EXPECT_TRUE(f("PRECO").isNull());
    f("ID").setAsInteger(12);
    EXPECT_EQ(f("ID").value().typeId(), QMetaType::Double);
    f("NOME").setAsFloat(16.5);
    EXPECT_EQ(f("NOME").asString(), "16,5");
    f("CRIADO").setAsString("31/12/2023 08:30");
    EXPECT_EQ(f("CRIADO").asQDateTime(), QDateTime(QDate(2023, 12, 31), QTime(8, 30)));
    f("CRIADO").setAsDateTime(db::DateTime{45356.25});
    EXPECT_EQ(f("CRIADO").asString(), "05/03/2024 06:00:00");
    EXPECT_THROW(f("PRECO").setAsString("dez"), db::Error);
    EXPECT_THROW(f("CRIADO").setAsString("2024-13-01"), db::Error);
}

TEST_F(QueryCachedUpdates, InsertAndAppendAddRowsThatCancelTakesAway) {
    m_q->setRecNo(2);
    m_q->insert();
    EXPECT_EQ(m_q->state(), DataSetState::Insert);
    EXPECT_EQ(m_q->recNo(), 2);
    EXPECT_TRUE(f("NOME").isNull());
    f("NOME").setAsString("Novo");
    m_q->post();
    m_q->append();
    f("NOME").setAsString("Fim");
    EXPECT_EQ(m_q->recNo(), 5);
    m_q->post();
    EXPECT_EQ(names(), (QStringList{"Picanha", "Novo", "Alcatra", "Cupim", "Fim"}));
    m_q->append();
    m_q->cancel();
    EXPECT_EQ(m_q->recordCount(), 5);
    EXPECT_EQ(m_q->recNo(), 5);
    EXPECT_EQ(storedNames(), m_stored);
}

TEST_F(QueryCachedUpdates, DeleteRemovesTheRowAndTheCursorStaysInPlace) {
    m_q->setRecNo(2);
    m_q->deleteRecord();
    EXPECT_EQ(names(), (QStringList{"Picanha", "Cupim"}));
    EXPECT_EQ(f("NOME").asString(), "Cupim");
    m_q->last();
    m_q->deleteRecord();
    EXPECT_EQ(f("NOME").asString(), "Picanha");
    m_q->deleteRecord();
    EXPECT_TRUE(m_q->isEmpty());
    EXPECT_TRUE(m_q->bof() && m_q->eof());
    EXPECT_THROW(m_q->deleteRecord(), db::Error);
    EXPECT_EQ(storedNames(), m_stored);
}

TEST_F(QueryCachedUpdates, MovingAwayPostsAModifiedRowAndCancelsAnUntouchedNewOne) {
    m_q->edit();
    f("NOME").setAsString("Mudado");
    m_q->next();
    EXPECT_EQ(m_q->state(), DataSetState::Browse);
    EXPECT_EQ(names().first(), "Mudado");
    m_q->append();
    m_q->first();
    EXPECT_EQ(m_q->recordCount(), 3);
}

TEST_F(QueryCachedUpdates, EditOnAnEmptyResultInserts) {
    auto q = makeQuery("SELECT ID FROM velso.itens WHERE ID < 0");
    q->setCachedUpdates(true);
    q->open();
    q->edit();
    EXPECT_EQ(q->state(), DataSetState::Insert);
    EXPECT_EQ(q->recordCount(), 1);
}

TEST_F(QueryCachedUpdates, PlainQueryIsReadOnly) {
    auto q = openItems();
    EXPECT_THROW(q->edit(), db::Error);
    EXPECT_THROW(q->append(), db::Error);
    EXPECT_THROW(q->deleteRecord(), db::Error);
    EXPECT_THROW(q->fieldByName("NOME").setAsString("x"), db::Error);
    EXPECT_EQ(q->state(), DataSetState::Browse);
}

TEST_F(QueryCachedUpdates, FieldsAreWrittenOnlyInEditOrInsert) {
    EXPECT_THROW(f("NOME").setAsString("x"), db::Error);
}

TEST_F(QueryCachedUpdates, CloseDropsUnpostedEdits) {
    m_q->edit();
    f("NOME").setAsString("Perdido");
    m_q->close();
    m_q->open();
    EXPECT_EQ(names(), m_stored);
}

// A handler that refuses its operation silently, as the band grid's handlers do.
void refuse(db::Query&) { throw core::SilentAbort(); }

TEST_F(QueryCachedUpdates, BeforeInsertRefusalAddsNoRow) {
    m_q->events().beforeInsert = refuse;
    EXPECT_THROW(m_q->insert(), core::SilentAbort);
    EXPECT_THROW(m_q->append(), core::SilentAbort);
    EXPECT_EQ(m_q->recordCount(), 3);
    EXPECT_EQ(m_q->state(), DataSetState::Browse);
}

TEST_F(QueryCachedUpdates, BeforeDeleteRefusalKeepsTheRow) {
    m_q->events().beforeDelete = refuse;
    m_q->setRecNo(2);
    EXPECT_THROW(m_q->deleteRecord(), core::SilentAbort);
    EXPECT_EQ(names(), m_stored);
    EXPECT_EQ(m_q->recNo(), 2);
}

TEST_F(QueryCachedUpdates, BeforePostRefusalLeavesTheRowInEditUntilItPasses) {
    int afterPosts = 0;
    m_q->events().beforePost = [](db::Query& q) {
        if (q.fieldByName("PRECO").asFloat() < 0) throw core::SilentAbort();
    };
    m_q->events().afterPost = [&](db::Query&) { ++afterPosts; };
    m_q->edit();
    f("PRECO").setAsFloat(-1);
    EXPECT_THROW(m_q->post(), core::SilentAbort);
    EXPECT_EQ(m_q->state(), DataSetState::Edit);
    EXPECT_DOUBLE_EQ(f("PRECO").asFloat(), -1);
    EXPECT_THROW(m_q->next(), core::SilentAbort);
    EXPECT_EQ(m_q->recNo(), 1);
    EXPECT_EQ(afterPosts, 0);
    f("PRECO").setAsFloat(5);
    m_q->post();
    EXPECT_EQ(m_q->state(), DataSetState::Browse);
    EXPECT_EQ(afterPosts, 1);
}

TEST_F(QueryCachedUpdates, AfterPostSeesThePostedRowsAndCanWalkThem) {
    QStringList seenInHandler;
    m_q->events().afterPost = [&](db::Query& q) {
        const int keep = q.recNo();
        for (q.first(); !q.eof(); q.next()) seenInHandler << q.fieldByName("NOME").asString();
        q.setRecNo(keep);
    };
    m_q->setRecNo(3);
    m_q->edit();
    f("NOME").setAsString("Cupim 2");
    m_q->post();
    EXPECT_EQ(seenInHandler, (QStringList{"Picanha", "Alcatra", "Cupim 2"}));
    EXPECT_EQ(m_q->recNo(), 3);
}

TEST_F(QueryCachedUpdates, AfterOpenRunsOnEveryOpen) {
    int opens = 0;
    m_q->events().afterOpen = [&](db::Query& q) {
        ++opens;
        EXPECT_TRUE(q.active());
    };
    m_q->close();
    m_q->open();
    m_q->open();
    m_q->refresh();
    EXPECT_EQ(opens, 1);
}

TEST_F(QueryCachedUpdates, RefreshReplacesEditsWithStoredRowsAndKeepsThePosition) {
    m_q->setRecNo(3);
    m_q->edit();
    f("NOME").setAsString("Temporario");
    m_q->post();
    m_q->refresh();
    EXPECT_EQ(names(), m_stored);
    EXPECT_EQ(m_q->recNo(), 3);
}

} // namespace
