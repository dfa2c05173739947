// The dialect's translator on its own: the tokenizer's corners (literals, quoted names,
// comments), the rewrites as SQLite text, and the translation cache.
#include "DialectFixture.h"

#include "db/Secrets.h"
#include "db/dialect/Depth.h"
#include "db/dialect/Tokenizer.h"
#include "db/postgres/PgTranslator.h"
#include "db/sqlite/Translator.h"

using namespace dialecttest;
using db::dialect::RoutineSet;
using db::sqlite::TranslationCache;
using db::sqlite::translateStatement;

const db::dialect::NoCatalog noCatalog;

namespace {

struct Rewrite {
    const char* name;
    QString oracle;
    QString sqlite;
};

void PrintTo(const Rewrite& c, std::ostream* os) { *os << c.name; }

const Rewrite rewrites[] = {
    {"delete_gains_from", "delete velso.velso_session where name like '*BDE*%'",
     "DELETE FROM VELSO.VELSO_SESSION WHERE NAME LIKE '*BDE*%'"},
    {"literal_keeps_comment_and_bind_text", "select '--:x /* y */' from dual -- tail",
     "SELECT '--:x /* y */' AS \"'--:x /* y */'\" FROM DUAL"},
    {"quoted_identifier_with_dot", "select \"a.b\" from t", "SELECT \"a.b\" FROM T"},
    {"binds_upper_case", "select :abc, :1 from t", "SELECT :ABC AS \":ABC\", :1 AS \":1\" FROM T"},
    {"empty_literal_is_null", "select x from t where y = ''", "SELECT X FROM T WHERE Y = NULL"},
    {"division_never_truncates", "select a / b / c x from t", "SELECT ORA_ARITHMETIC(A, '/', B, '/', C) X FROM T"},
    {"concat_chain", "select a.b || 'x' || f(1, 2) || :p c from t",
     "SELECT ORA_CONCAT(A.B, 'x', F(1, 2), :P) C FROM T"},
    {"sysdate_and_user_are_binds", "select sysdate d, user u from dual",
     "SELECT :SYS$DATE D, :SYS$USER U FROM DUAL"},
    {"sysdate_in_ddl_is_a_function", "create view v as select sysdate d from dual",
     "CREATE VIEW V AS SELECT ORA_SYSDATE() D FROM DUAL"},
    {"sysdate_as_column_default", "create table t (d date default sysdate)",
     "CREATE TABLE T (D DATE DEFAULT (ORA_SYSDATE()))"},
    {"nvl_and_minus", "select nvl(a, 0) n from t minus select b from u",
     "SELECT IFNULL(A, 0) N FROM T EXCEPT SELECT B FROM U"},
    {"comments_dropped", "select /* Clausula WHERE */ x -- fim\n from t", "SELECT X FROM T"},
    {"insert_into_schema_table_columns", "insert into velso.t (a, b) values (1, 2)",
     "INSERT INTO VELSO.T (A, B) VALUES (1, 2)"},
    {"truncate_table", "truncate table velso.t", "DELETE FROM VELSO.T"},
};

class DialectRewrites : public testing::TestWithParam<Rewrite> {};

TEST_P(DialectRewrites, TranslatesToSqlite) {
    const db::sqlite::Translation tr = translateStatement(GetParam().oracle);
    EXPECT_EQ(tr.sql, GetParam().sqlite);
}

INSTANTIATE_TEST_SUITE_P(Oracle, DialectRewrites, testing::ValuesIn(rewrites),
                         [](const testing::TestParamInfo<Rewrite>& row) { return std::string(row.param.name); });

// The statement translates, for either back end, to a text of at most `factor` times its size.
void expectTextWithin(const char* name, const QString& sql, int factor) {
    const db::postgres::BindTypedCatalog serverCatalog(noCatalog, {});
    const qsizetype limit = factor * sql.size();
    EXPECT_LE(translateStatement(sql).sql.size(), limit) << name << " (embedded)";
    EXPECT_LE(db::postgres::translateStatement(sql, RoutineSet(), serverCatalog).text.sql.size(), limit) << name << " (server)";
}

// A statement nested near the bound translates to a text that grows with the statement,
// not with its square: a scalar subquery's heading, which nobody sees, was written (and
// typed) at every level.
TEST(DialectTranslator, DeepNestingTranslatesToATextOfItsOwnSize) {
    const int depth = db::dialect::maxNesting - 10;
    const struct {
        const char* name;
        QString sql;
    } shapes[] = {
        {"subqueries", "SELECT " + QString("(SELECT ").repeated(depth) + "1" + QString(" FROM DUAL)").repeated(depth) + " R FROM DUAL"},
        {"brackets", "SELECT " + QString("(").repeated(depth) + "1" + QString(")").repeated(depth) + " R FROM DUAL"},
        {"derived tables", "SELECT R FROM " + QString("(SELECT R FROM ").repeated(depth) + "(SELECT 1 R FROM DUAL)" + QString(")").repeated(depth)},
    };
    for (const auto& shape : shapes) expectTextWithin(shape.name, shape.sql, 4);
}

// Functions whose server form reads an argument more than once, nested: each argument is
// written once, not once per reading at every level.
TEST(DialectTranslator, NestedFunctionsTranslateToATextOfTheirOwnSize) {
    const int depth = 6;
    const struct {
        const char* name;
        QString sql;
    } shapes[] = {
        {"ADD_MONTHS", "SELECT " + QString("ADD_MONTHS(").repeated(depth) + "SYSDATE + 1" + QString(", 1)").repeated(depth) + " R FROM DUAL"},
        {"LAST_DAY", "SELECT " + QString("LAST_DAY(").repeated(depth) + "SYSDATE + 1" + QString(")").repeated(depth) + " R FROM DUAL"},
        {"SUBSTR", "SELECT " + QString("SUBSTR(").repeated(depth) + "USER || 'x'" + QString(", -2 + 1, 1 + 1)").repeated(depth) + " R FROM DUAL"},
        {"INSTR at a position", "SELECT " + QString("INSTR(USER, 'a', ").repeated(depth) + "1 + 1" + QString(", 1)").repeated(depth) + " R FROM DUAL"},
        {"INSTR backwards", "SELECT " + QString("INSTR(").repeated(depth) + "USER || 'x'" + QString(", 'a', -1, 2)").repeated(depth) + " R FROM DUAL"},
        {"LPAD", "SELECT " + QString("LPAD('a', ").repeated(depth) + "1 + 1" + QString(")").repeated(depth) + " R FROM DUAL"},
        {"MOD", "SELECT " + QString("MOD(").repeated(depth) + "1 + 1" + QString(", 3)").repeated(depth) + " R FROM DUAL"},
        {"TO_CHAR of a model", "SELECT " + QString("TO_CHAR(").repeated(depth) + "1 + 1" + QString(", '999')").repeated(depth) + " R FROM DUAL"},
    };
    for (const auto& shape : shapes) expectTextWithin(shape.name, shape.sql, 10);
}

TEST(DialectTranslator, CacheReturnsTheSameTranslation) {
    const RoutineSet routines;
    TranslationCache cache(routines, noCatalog);
    const QString sql = "SELECT DECODE(:x, 0, 1, 2) R FROM DUAL";
    const auto first = cache.translate(sql);
    const auto second = cache.translate(sql);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_NE(cache.translate(sql + " ").get(), first.get());
}

TEST(DialectTranslator, RoutineDeclaredLaterChangesTheTranslation) {
    RoutineSet routines;
    TranslationCache cache(routines, noCatalog);
    const QString sql = "SELECT TESTPKG.LATER_FN R FROM DUAL";
    EXPECT_EQ(cache.translate(sql)->sql, "SELECT TESTPKG.LATER_FN R FROM DUAL");
    routines.add("testpkg.later_fn");
    EXPECT_EQ(cache.translate(sql)->sql, "SELECT TESTPKG__LATER_FN() R FROM DUAL");
}

TEST(DialectTranslator, RoutinesOfOneSetAreUnknownToAnother) {
    RoutineSet declared;
    declared.add("VELSO.PKG_VELSO.GET_EMPRESA");
    const QString sql = "SELECT VELSO.PKG_VELSO.GET_EMPRESA() R FROM DUAL";
    EXPECT_EQ(translateStatement(sql, declared).sql, "SELECT VELSO__PKG_VELSO__GET_EMPRESA() R FROM DUAL");
    try {
        translateStatement(sql, RoutineSet());
        FAIL() << "an undeclared routine was translated";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 904);
    }
}

TEST(DialectTranslator, DateExpressionsAreNamed) {
    const auto tr = translateStatement("SELECT T.*, SYSDATE + 1 AMANHA, SYSDATE - TRUNC(SYSDATE) FRACAO FROM "
                                       "(SELECT TRUNC(SYSDATE) HOJE, (TRUNC(SYSDATE) - TRUNC(D)) DIAS FROM X) T");
    using db::FieldType;
    EXPECT_EQ(tr.columnTypes.value("HOJE"), FieldType::DateTime);
    EXPECT_EQ(tr.columnTypes.value("AMANHA"), FieldType::DateTime);
    EXPECT_EQ(tr.columnTypes.value("FRACAO"), FieldType::Float);
    EXPECT_NE(tr.columnTypes.value("DIAS"), FieldType::DateTime);   // D of an unknown table: its type is not known
}

// A catalogue of one table T (ID NUMBER, NOME VARCHAR2, D DATE).
class OneTable : public db::dialect::Catalog {
public:
    std::vector<db::dialect::Column> columns(const QStringList& table) const override {
        using db::dialect::Type;
        if (table.last() != "T") return {};
        return {{"ID", Type::Number}, {"NOME", Type::Text}, {"D", Type::Date}};
    }
};

TEST(DialectTranslator, ColumnsTakeTheirDeclaredTypes) {
    const OneTable catalog;
    const auto tr = translateStatement("SELECT MIN(D), MAX(NOME) N, MIN(D) + 1 AMANHA, MIN(D) - MIN(D) DIAS, MAX(X.DIA) DIA "
                                       "FROM T, (SELECT TRUNC(D) DIA FROM T) X", {}, catalog);
    using db::FieldType;
    const QHash<QString, FieldType> types = {{"MIN(D)", FieldType::DateTime}, {"N", FieldType::String}, {"AMANHA", FieldType::DateTime},
                                             {"DIAS", FieldType::Float}, {"DIA", FieldType::DateTime}};
    EXPECT_EQ(tr.columnTypes, types);
}

// Where the order of the rows is free, a GROUP BY's number keys go first; the outermost
// query without ORDER BY keeps its keys as written.
TEST(DialectTranslator, GroupByKeysNumbersFirstWhereTheOrderIsFree) {
    const OneTable catalog;
    EXPECT_EQ(translateStatement("SELECT NOME, ID FROM T GROUP BY NOME, ID", {}, catalog).sql,
              "SELECT NOME, ID FROM T GROUP BY NOME, ID");
    EXPECT_EQ(translateStatement("SELECT NOME, ID FROM T GROUP BY NOME, D, ID ORDER BY 1", {}, catalog).sql,
              "SELECT NOME, ID FROM T GROUP BY D, ID, NOME ORDER BY 1 NULLS LAST");
    EXPECT_EQ(translateStatement("SELECT COUNT(*) FROM (SELECT NOME, ID FROM T GROUP BY NOME, ID)", {}, catalog).sql,
              "SELECT COUNT(*) AS \"COUNT(*)\" FROM (SELECT NOME, ID FROM T GROUP BY ID, NOME)");
}

TEST(DialectTranslator, BlocksBecomeSteps) {
    RoutineSet routines;
    routines.add("VELSO.PKG_VELSO.SET_EMPRESA");
    const auto tr = translateStatement("BEGIN VELSO.PKG_VELSO.SET_EMPRESA(:empresa); delete t; COMMIT; END;", routines);
    ASSERT_EQ(tr.steps.size(), 3u);
    EXPECT_EQ(tr.steps[0].sql, "SELECT VELSO__PKG_VELSO__SET_EMPRESA(:EMPRESA) AS \"VELSO.PKG_VELSO.SET_EMPRESA(:EMPRESA)\"");
    EXPECT_EQ(tr.steps[1].sql, "DELETE FROM T");
    EXPECT_EQ(int(tr.steps[2].kind), int(db::sqlite::StepKind::Commit));
}

TEST(DialectTranslator, SetRoleIsNeverCachedAndMasked) {
    const RoutineSet routines;
    TranslationCache cache(routines, noCatalog);
    const QString sql = "SET ROLE R IDENTIFIED BY \"Pw\"";
    EXPECT_NE(cache.translate(sql).get(), cache.translate(sql).get());
    EXPECT_EQ(cache.translate(sql)->rolePassword, "Pw");
    EXPECT_EQ(db::maskSecrets(sql), "SET ROLE R IDENTIFIED BY ***");
}

TEST(DialectTranslator, OneMaskForStatementsAndKnownPasswords) {
    EXPECT_EQ(db::maskSecrets("ORA-01017: 'tiger' refused for scott/tiger", {"tiger"}),
              "ORA-01017: '***' refused for scott/***");
    EXPECT_EQ(db::maskSecrets("ALTER USER ana IDENTIFIED BY tiger", {"ana2"}), "ALTER USER ana IDENTIFIED BY ***");
    EXPECT_EQ(db::maskSecrets("tigerish tiger", {"tiger"}), "tigerish ***");
    const db::Error e = db::maskSecrets(db::Error("ORA-01979: tiger", 1979, "SET ROLE R IDENTIFIED BY tiger", 1, "tiger?"),
                                        {"tiger"});
    EXPECT_EQ(e.message(), "ORA-01979: ***");
    EXPECT_EQ(e.statement(), "SET ROLE R IDENTIFIED BY ***");
    EXPECT_EQ(e.driverMessage(), "***?");
    EXPECT_EQ(e.driverCode(), 1);
}

// The one tokenizer in the modes its other readers use: comments kept (the script splitter,
// statements edited at their marker comments) and an unclosed quote read to the end (text
// still being edited), where the translator refuses it.
TEST(DialectTokenizer, KeepsCommentsAndReadsAnUnclosedQuoteWhenAsked) {
    using db::dialect::TokenKind;
    const QString sql = "select /* Clausula WHERE */ :x -- fim\n from t where a = 'b";
    const auto kept = db::dialect::tokenize(sql, {.keepComments = true, .tolerant = true});
    QStringList comments;
    for (const auto& t : kept)
        if (t.kind == TokenKind::Comment) comments << sql.mid(t.pos, t.length);
    EXPECT_EQ(comments, QStringList({"/* Clausula WHERE */", "-- fim"}));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(int(kept.back().kind), int(TokenKind::String));
    EXPECT_TRUE(kept.back().unterminated);
    EXPECT_EQ(kept.back().text, "b");
    try {
        db::dialect::tokenize(sql);
        FAIL() << "an unclosed quote was read";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), 1756);
    }
}

} // namespace
