// Fields of an open query on the embedded driver: types, reading as each type, null,
// and display text with and without a display format (pt_BR pinned).
#include "LayerFixture.h"
#include "LocalZone.h"

using dbtest::LocalZone;
using layertest::LayerFixture;

namespace {

class QueryFields : public LayerFixture {
protected:
    void SetUp() override {
        LayerFixture::SetUp();
        insertItems();
        m_q = openItems();
    }
    db::Field& f(const char* name) { return m_q->fieldByName(name); }
    std::unique_ptr<db::Query> m_q;
};

TEST_F(QueryFields, ColumnsComeWithTheirTypes) {
    const std::pair<const char*, db::FieldType> expected[] = {
        {"ID", db::FieldType::Float}, {"NOME", db::FieldType::String}, {"PRECO", db::FieldType::Float},
        {"CRIADO", db::FieldType::DateTime}, {"ATIVO", db::FieldType::Float}, {"FOTO", db::FieldType::Blob},
    };
    ASSERT_EQ(m_q->fieldCount(), 6);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(m_q->field(i).fieldName(), expected[i].first);
        EXPECT_EQ(m_q->field(i).dataType(), expected[i].second);
        EXPECT_EQ(m_q->field(i).index(), i);
    }
}

TEST_F(QueryFields, FieldByNameIgnoresCaseAndNamesTheMissingField) {
    EXPECT_EQ(&m_q->fieldByName("nome"), &m_q->fieldByName("NOME"));
    EXPECT_EQ(m_q->findField("nada"), nullptr);
    try {
        m_q->fieldByName("NADA");
        FAIL();
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), "Field 'NADA' not found");
    }
}

struct ReadCase {
    const char* name;
    int recNo;
    const char* field;
    QString asString;
    double asFloat;
    qlonglong asInteger;
    bool isNull;
};

class QueryFieldReads : public QueryFields, public testing::WithParamInterface<ReadCase> {};

TEST_P(QueryFieldReads, ReadsAsEveryType) {
    const ReadCase& c = GetParam();
    m_q->setRecNo(c.recNo);
    db::Field& field = f(c.field);
    EXPECT_EQ(field.asString(), c.asString);
    EXPECT_DOUBLE_EQ(field.asFloat(), c.asFloat);
    EXPECT_EQ(field.asInteger(), c.asInteger);
    EXPECT_EQ(field.isNull(), c.isNull);
    EXPECT_EQ(field.asVariant().isValid(), !c.isNull);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryFieldReads, testing::Values(
    ReadCase{"WholeNumber", 1, "ID", "1", 1.0, 1, false},
    ReadCase{"FractionUsesLocaleSeparator", 1, "PRECO", "59,9", 59.9, 60, false},
    ReadCase{"LargeNumberWithoutThousands", 2, "PRECO", "1234,5", 1234.5, 1235, false},
    ReadCase{"NullNumber", 3, "PRECO", "", 0, 0, true},
    ReadCase{"NullDate", 3, "CRIADO", "", 0, 0, true},
    ReadCase{"DateWithTime", 1, "CRIADO", "05/03/2024 12:00:00", 45356.5, 45357, false},
    ReadCase{"DateAtMidnight", 2, "CRIADO", "06/03/2024", 45357, 45357, false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(QueryFields, TextThatIsNoNumberFailsToReadAsOne) {
    m_q->setRecNo(2);
    EXPECT_EQ(f("NOME").asString(), "Alcatra");
    EXPECT_FALSE(f("NOME").isNull());
    EXPECT_THROW(f("NOME").asFloat(), db::Error);
    EXPECT_THROW(f("NOME").asInteger(), db::Error);
}

TEST_F(QueryFields, DateTimeReadsAsDayCountAndAsQDateTime) {
    EXPECT_DOUBLE_EQ(f("CRIADO").asDateTime().days, 45356.5);
    EXPECT_EQ(f("CRIADO").asQDateTime(), QDateTime(QDate(2024, 3, 5), QTime(12, 0)));
    m_q->last();
    EXPECT_FALSE(f("CRIADO").asQDateTime().isValid());
    EXPECT_EQ(f("CRIADO").asDateTime().days, 0.0);
}

TEST_F(QueryFields, BlobKeepsItsBytes) {
    m_q->setRecNo(2);
    EXPECT_EQ(f("FOTO").asBlob(), QByteArray("\x01\x02", 2));
    EXPECT_EQ(f("FOTO").displayText(), "(BLOB)");
}

struct DisplayCase {
    const char* name;
    int recNo;
    const char* field;
    QString format;
    QString expected;
};

class QueryFieldDisplay : public QueryFields, public testing::WithParamInterface<DisplayCase> {};

TEST_P(QueryFieldDisplay, FormatsWithTheFieldsDisplayFormat) {
    const DisplayCase& c = GetParam();
    m_q->setRecNo(c.recNo);
    f(c.field).setDisplayFormat(c.format);
    EXPECT_EQ(f(c.field).displayText(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, QueryFieldDisplay, testing::Values(
    DisplayCase{"FloatPlain", 2, "PRECO", "", "1234,5"},
    DisplayCase{"FloatThousandsTwoDecimals", 2, "PRECO", "#,0.00", "1.234,50"},
    DisplayCase{"FloatNegativeSection", 1, "PRECO", "#,0.0;-#,0.0", "59,9"},
    DisplayCase{"FloatLiteralPrefix", 2, "PRECO", "Total:,0", "Total:1.235"},
    DisplayCase{"NullShowsNothing", 3, "PRECO", "#,0.00", ""},
    DisplayCase{"DatePlain", 1, "CRIADO", "", "05/03/2024 12:00:00"},
    DisplayCase{"DateWithFormat", 1, "CRIADO", "dd/mm/yyyy", "05/03/2024"},
    DisplayCase{"TextIgnoresFormat", 1, "NOME", "#,0", "Picanha"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(QueryFields, DisplaySettingsStayAcrossReopening) {
    EXPECT_EQ(f("PRECO").displayLabel(), "PRECO");
    f("PRECO").setDisplayLabel("Preço");
    m_q->setFieldDisplayFormat("preco", "#,0.00");
    m_q->close();
    m_q->open();
    m_q->setRecNo(2);
    EXPECT_EQ(f("PRECO").displayLabel(), "Preço");
    EXPECT_EQ(f("PRECO").displayText(), "1.234,50");
}

TEST_F(QueryFields, ExpressionColumnsAndQuotedAliases) {
    auto q = makeQuery("SELECT COUNT(*) total, MAX(NOME) \"Maior\" FROM velso.itens");
    q->open();
    EXPECT_EQ(q->fieldNames(), (QStringList{"TOTAL", "Maior"}));
    EXPECT_EQ(q->fieldByName("total").asInteger(), 3);
    EXPECT_EQ(q->fieldByName("MAIOR").asString(), "Picanha");
}

// Sao Paulo went from 00:00 to 01:00 on 2018-11-04: that midnight never happened on the
// local clock, yet a date column holds it like any other day.
TEST_F(QueryFields, DayWhoseMidnightTheLocalClockSkippedKeepsItsDateBothWays) {
    const LocalZone zone("America/Sao_Paulo");
    const QDate day(2018, 11, 4);
    if (QDateTime(day, QTime(0, 0)).isValid()) GTEST_SKIP() << "no time zone data for America/Sao_Paulo";
    const double days = double(db::epochDate().daysTo(day));
    exec("INSERT INTO velso.itens (ID, CRIADO) VALUES (9, TO_DATE('04/11/2018', 'DD/MM/YYYY'))");

    auto read = makeQuery("SELECT CRIADO FROM velso.itens WHERE ID = 9");
    read->open();
    const db::Field& criado = read->fieldByName("CRIADO");
    ASSERT_TRUE(criado.asQDateTime().isValid());
    EXPECT_EQ(criado.asQDateTime().date(), day);
    EXPECT_EQ(criado.asQDateTime().time(), QTime(0, 0));
    EXPECT_DOUBLE_EQ(criado.asDateTime().days, days);
    EXPECT_EQ(criado.displayText(), "04/11/2018");

    const struct { const char* name; QVariant value; } keys[] = {
        {"Text", QStringLiteral("04/11/2018")},
        {"Date", day},
        {"DayCount", days},
        {"ReadBack", criado.asQDateTime()},
    };
    auto find = makeQuery("SELECT ID FROM velso.itens WHERE CRIADO = :d");
    for (const auto& key : keys) {
        find->close();
        find->paramByName("d").setDataType(db::FieldType::DateTime);
        find->paramByName("d").setValue(key.value);
        find->open();
        EXPECT_EQ(find->recordCount(), 1) << key.name;
    }
}

} // namespace
