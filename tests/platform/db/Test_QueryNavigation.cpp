// The cursor over a query's rows: First/Next/Prior/Last with Bof and Eof, RecNo, an
// empty result, and Locate.
#include "LayerFixture.h"

using layertest::LayerFixture;

namespace {

class QueryNavigation : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        insertItems();
        m_q = openItems();
        m_q->events().afterScroll = [this](db::Query& q) { m_scrolls.push_back(q.recNo()); };
    }
    QString id() { return m_q->fieldByName("ID").asString(); }
    std::unique_ptr<db::Query> m_q;
    std::vector<int> m_scrolls;
};

TEST_F(QueryNavigation, OpenStartsOnTheFirstRow) {
    EXPECT_TRUE(m_q->active());
    EXPECT_EQ(m_q->state(), db::DataSetState::Browse);
    EXPECT_EQ(m_q->recordCount(), 3);
    EXPECT_EQ(m_q->recNo(), 1);
    EXPECT_TRUE(m_q->bof());
    EXPECT_FALSE(m_q->eof());
    EXPECT_FALSE(m_q->isEmpty());
}

TEST_F(QueryNavigation, StepsThroughRowsAndMarksBothEnds) {
    struct Step { const char* name; std::function<void(db::Query&)> move; QString id; bool bof, eof; };
    const Step steps[] = {
        {"next", &db::Query::next, "2", false, false},
        {"next", &db::Query::next, "3", false, false},
        {"next past the end", &db::Query::next, "3", false, true},
        {"prior", &db::Query::prior, "2", false, false},
        {"first", &db::Query::first, "1", true, false},
        {"prior before the start", &db::Query::prior, "1", true, false},
        {"last", &db::Query::last, "3", false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        s.move(*m_q);
        EXPECT_EQ(id(), s.id);
        EXPECT_EQ(m_q->bof(), s.bof);
        EXPECT_EQ(m_q->eof(), s.eof);
    }
    EXPECT_EQ(m_scrolls, (std::vector<int>{2, 3, 2, 1, 3}));
}

TEST_F(QueryNavigation, WhileLoopVisitsEveryRowOnce) {
    QStringList seen;
    for (m_q->first(); !m_q->eof(); m_q->next()) seen << id();
    EXPECT_EQ(seen, (QStringList{"1", "2", "3"}));
}

TEST_F(QueryNavigation, RecNoIsOneBasedAndSettable) {
    m_q->setRecNo(3);
    EXPECT_EQ(id(), "3");
    EXPECT_EQ(m_q->recNo(), 3);
    EXPECT_EQ(m_q->currentRow(), 2);
    m_q->setRecNo(99);
    EXPECT_EQ(m_q->recNo(), 3);
    m_q->setRecNo(0);
    EXPECT_EQ(m_q->recNo(), 1);
}

TEST_F(QueryNavigation, EmptyResultIsBothBofAndEof) {
    auto q = makeQuery("SELECT ID, NOME FROM velso.itens WHERE ID > 100");
    q->open();
    EXPECT_TRUE(q->isEmpty());
    EXPECT_EQ(q->recordCount(), 0);
    EXPECT_TRUE(q->bof());
    EXPECT_TRUE(q->eof());
    EXPECT_EQ(q->recNo(), 0);
    EXPECT_TRUE(q->fieldByName("ID").isNull());
    EXPECT_EQ(q->fieldByName("NOME").asString(), "");
    q->next();
    q->last();
    EXPECT_TRUE(q->bof() && q->eof());
    EXPECT_EQ(q->fieldCount(), 2);
}

struct LocateCase {
    const char* name;
    const char* field;
    QVariant value;
    db::LocateOptions options;
    int recNo;     // 0: not found
};

class QueryLocate : public QueryNavigation, public testing::WithParamInterface<LocateCase> {};

TEST_P(QueryLocate, FindsTheFirstMatchingRowOrStays) {
    const LocateCase& c = GetParam();
    m_q->setRecNo(2);
    EXPECT_EQ(m_q->locate(c.field, c.value, c.options), c.recNo != 0);
    EXPECT_EQ(m_q->recNo(), c.recNo != 0 ? c.recNo : 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryLocate, testing::Values(
    LocateCase{"FloatValue", "PRECO", 59.9, {}, 1},
    LocateCase{"IntegerMatchesFloatColumn", "ID", qlonglong(3), {}, 3},
    LocateCase{"NumberAsLocaleText", "PRECO", QString("1234,5"), {}, 2},
    LocateCase{"TextExact", "NOME", QString("Cupim"), {}, 3},
    LocateCase{"TextOtherCaseMisses", "NOME", QString("cupim"), {}, 0},
    LocateCase{"TextCaseInsensitive", "nome", QString("cupim"), {true, false}, 3},
    LocateCase{"TextPrefixNeedsPartialKey", "NOME", QString("Pica"), {}, 0},
    LocateCase{"TextPartialKey", "NOME", QString("Pica"), {false, true}, 1},
    LocateCase{"NullFindsNull", "PRECO", QVariant(), {}, 3},
    LocateCase{"DateTime", "CRIADO", QDateTime(QDate(2024, 3, 6), QTime(0, 0)), {}, 2},
    LocateCase{"Missing", "ID", 42.0, {}, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(QueryNavigation, LocateOnUnknownFieldIsAnError) {
    EXPECT_THROW(m_q->locate("NADA", 1), db::Error);
}

TEST_F(QueryNavigation, ClosedQueryRefusesToMove) {
    m_q->close();
    EXPECT_FALSE(m_q->active());
    EXPECT_EQ(m_q->state(), db::DataSetState::Inactive);
    EXPECT_EQ(m_q->fieldCount(), 0);
    EXPECT_THROW(m_q->next(), db::Error);
    EXPECT_THROW(m_q->locate("ID", 1), db::Error);
}

TEST_F(QueryNavigation, ChangingTheStatementClosesTheQuery) {
    m_q->sql().add("");
    EXPECT_FALSE(m_q->active());
}

TEST_F(QueryNavigation, ExecSqlReportsRowsChangedAndEmptyStatementIsRefused) {
    EXPECT_EQ(exec("UPDATE velso.itens SET ATIVO = 1 WHERE ATIVO = 1"), 2);
    db::Query empty("Data_Base");
    EXPECT_THROW(empty.open(), db::Error);
    EXPECT_THROW(empty.execSQL(), db::Error);
}

} // namespace
