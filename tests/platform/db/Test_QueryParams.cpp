// Named parameters of a query: the scan of the statement text, the list kept in step
// with the text, and the values as the driver receives them.
#include "format/FormatSettings.h"
#include "db/Params.h"
#include "db/Query.h"
#include "db/SqlText.h"

#include "LayerFixture.h"

#include <gtest/gtest.h>

namespace {

struct ScanCase {
    const char* name;
    QString sql;
    QStringList names;
};

class ParameterScan : public testing::TestWithParam<ScanCase> {};

TEST_P(ParameterScan, FindsNamesOutsideLiteralsAndComments) {
    EXPECT_EQ(db::parameterNames(GetParam().sql), GetParam().names);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParameterScan, testing::Values(
    ScanCase{"None", "select * from dual", {}},
    ScanCase{"OneName", "select * from t where a = :empresa", {"empresa"}},
    ScanCase{"NumberName", "SELECT x FROM t WHERE k = :1", {"1"}},
    ScanCase{"RepeatedOnceInAnyCase", "decode(:codigo_linha,0,x,:CODIGO_LINHA) and :Codigo_Linha", {"codigo_linha"}},
    ScanCase{"OrderOfFirstOccurrence", ":b + :a + :b", {"b", "a"}},
    ScanCase{"ColonInsideLiteral", "select 'hh:mi' from t where x = :x", {"x"}},
    ScanCase{"DoubledQuoteInsideLiteral", "select 'it''s :no' , :yes from t", {"yes"}},
    ScanCase{"ColonInsideQuotedIdentifier", "select a \":odd\" from t", {}},
    ScanCase{"LineComment", "select 1 -- :no\n from t where a = :yes", {"yes"}},
    ScanCase{"BlockComment", "/* Clausula WHERE :no */ select :yes from dual", {"yes"}},
    ScanCase{"AssignmentIsNoParameter", "BEGIN x := :v; END;", {"v"}},
    ScanCase{"NameWithUnderscoreAndDigits", ":DIAS_INCIAL_01 :DIAS_FINAL_01", {"DIAS_INCIAL_01", "DIAS_FINAL_01"}},
    ScanCase{"LoneColonAtEnd", "select 1 from dual :", {}},
    ScanCase{"UnterminatedLiteral", "select ':x", {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(QueryParamList, FollowsTheStatementAndKeepsValuesOfRemainingNames) {
    db::Query q;
    q.sql().add("select * from t where a = :A and b = :b");
    q.paramByName("a").setAsFloat(1);
    q.paramByName("B").setAsString("x");
    q.sql().replace(0, "select * from t where a = :a and c = :c");
    ASSERT_EQ(q.params().count(), 2);
    EXPECT_EQ(q.params()[0].name(), "a");
    EXPECT_EQ(q.paramByName("A").asFloat(), 1.0);
    EXPECT_TRUE(q.paramByName("c").isNull());
    EXPECT_EQ(q.params().findParam("b"), nullptr);
    EXPECT_THROW(q.paramByName("b"), db::Error);
}

TEST(QueryParamList, StatementLinesEditByPosition) {
    db::Query q;
    q.sql().add("select *");
    q.sql().add("/* Clausula WHERE */");
    q.sql().add("/* Clausula ORDER BY */");
    q.sql().insert(2, "where x = :x");
    q.sql().insert(1, "from t");
    EXPECT_EQ(q.sqlText(), "select *\nfrom t\n/* Clausula WHERE */\nwhere x = :x\n/* Clausula ORDER BY */");
    EXPECT_EQ(q.sql().lastIndexContaining("/* Clausula ORDER BY */"), 4);
    q.sql().remove(2, 2);
    EXPECT_EQ(q.params().count(), 0);
    EXPECT_THROW(q.sql().replace(9, "x"), db::Error);
    q.sql().clear();
    EXPECT_EQ(q.sqlText(), "");
}

struct BindCase {
    const char* name;
    std::function<void(db::Param&)> set;
    db::FieldType type;
    QVariant value;
};

class ParamBinding : public testing::TestWithParam<BindCase> {
protected:
    void SetUp() override { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override { formatting::pinLocale(std::nullopt); }
};

TEST_P(ParamBinding, DriverReceivesTheValueInItsDeclaredType) {
    db::Param p("p");
    GetParam().set(p);
    const db::BoundParam b = p.bound();
    EXPECT_EQ(b.type, GetParam().type);
    EXPECT_EQ(b.value, GetParam().value);
    EXPECT_EQ(b.value.isValid(), GetParam().value.isValid());
}

const QDateTime kNoon(QDate(2024, 3, 5), QTime(12, 0));

INSTANTIATE_TEST_SUITE_P(Cases, ParamBinding, testing::Values(
    BindCase{"Float", [](db::Param& p) { p.setAsFloat(12.5); }, db::FieldType::Float, 12.5},
    BindCase{"Integer", [](db::Param& p) { p.setAsInteger(7); }, db::FieldType::Integer, qlonglong(7)},
    BindCase{"String", [](db::Param& p) { p.setAsString("abc"); }, db::FieldType::String, QString("abc")},
    BindCase{"EmptyStringIsNull", [](db::Param& p) { p.setAsString(""); }, db::FieldType::String, QVariant()},
    BindCase{"DateTimeFromDays", [](db::Param& p) { p.setAsDateTime(db::DateTime{45356.5}); }, db::FieldType::DateTime, kNoon},
    BindCase{"Blob", [](db::Param& p) { p.setAsBlob("\x01\x02"); }, db::FieldType::Blob, QByteArray("\x01\x02")},
    BindCase{"ClearKeepsType", [](db::Param& p) { p.setAsFloat(1); p.clear(); }, db::FieldType::Float, QVariant()},
    BindCase{"UntypedNull", [](db::Param&) {}, db::FieldType::Unknown, QVariant()},
    BindCase{"ValueDeclaresType", [](db::Param& p) { p.setValue(3.0); }, db::FieldType::Float, 3.0},
    BindCase{"DeclaredTextGetsNumberAsText", [](db::Param& p) { p.setDataType(db::FieldType::String); p.setValue(16.5); },
             db::FieldType::String, QString("16,5")},
    BindCase{"DeclaredTextKeepsNull", [](db::Param& p) { p.setDataType(db::FieldType::String); p.setValue(QVariant()); },
             db::FieldType::String, QVariant()},
    BindCase{"DeclaredFloatReadsLocaleText", [](db::Param& p) { p.setDataType(db::FieldType::Float); p.setValue(QString("1.234,5")); },
             db::FieldType::Float, 1234.5}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(ParamBinding, MalformedNumberTextIsRefusedBeforeTheDatabase) {
    db::Param p("p");
    p.setDataType(db::FieldType::Float);
    p.setValue(QString("12a"));
    EXPECT_THROW(p.bound(), db::Error);
}

} // namespace

namespace {

using layertest::LayerFixture;

class QueryParamsOnDatabase : public LayerFixture {};

TEST_F(QueryParamsOnDatabase, RepeatedNameIsBoundOnceAndLiteralColonsStayText) {
    auto q = makeQuery("SELECT :valor + 1 A,\n       :VALOR * 2 B,\n       'hh:mi :valor' C\n  FROM DUAL");
    ASSERT_EQ(q->params().count(), 1);
    q->paramByName("Valor").setAsFloat(5);
    q->open();
    EXPECT_EQ(q->fieldByName("A").asFloat(), 6.0);
    EXPECT_EQ(q->fieldByName("B").asFloat(), 10.0);
    EXPECT_EQ(q->fieldByName("C").asString(), "hh:mi :valor");
}

TEST_F(QueryParamsOnDatabase, NullAndEmptyTextBindAsNull) {
    auto q = makeQuery("SELECT NVL(:p, 'nulo') X FROM DUAL");
    struct Case { const char* name; std::function<void(db::Param&)> set; QString expected; };
    const Case cases[] = {
        {"never set", [](db::Param&) {}, "nulo"},
        {"cleared", [](db::Param& p) { p.setAsString("x"); p.clear(); }, "nulo"},
        {"empty text", [](db::Param& p) { p.setAsString(""); }, "nulo"},
        {"text", [](db::Param& p) { p.setAsString("abc"); }, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        q->close();
        q->paramByName("p").clear();
        c.set(q->paramByName("p"));
        q->open();
        EXPECT_EQ(q->fieldByName("X").asString(), c.expected);
    }
}

TEST_F(QueryParamsOnDatabase, ParametersFilterRowsAndKeepValuesWhenLinesChange) {
    insertItems();
    auto q = makeQuery("SELECT NOME FROM velso.itens\n WHERE ID = :id");
    q->paramByName("ID").setAsFloat(2);
    q->open();
    EXPECT_EQ(q->fieldByName("NOME").asString(), "Alcatra");
    q->sql().add("   AND ATIVO = :ativo");
    EXPECT_FALSE(q->active());
    q->paramByName("ativo").setAsInteger(1);
    q->open();
    EXPECT_TRUE(q->isEmpty());
}

TEST_F(QueryParamsOnDatabase, DateTimeParameterComparesWithDateColumn) {
    insertItems();
    auto q = makeQuery("SELECT ID FROM velso.itens WHERE CRIADO > :desde ORDER BY ID");
    q->paramByName("desde").setAsDateTime(QDateTime(QDate(2024, 3, 5), QTime(18, 0)));
    q->open();
    ASSERT_EQ(q->recordCount(), 1);
    EXPECT_EQ(q->fieldByName("ID").asInteger(), 2);
}

} // namespace
