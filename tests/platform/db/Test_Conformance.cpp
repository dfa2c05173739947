// The dialect's conformance suite, run once per registered back end: Oracle's precedence
// (every pair of binary operators against its bracketed form), Oracle's types of
// expressions, and the inputs Oracle refuses.
#include "ConformanceBackEnd.h"

#include "db/Error.h"
#include "db/ZeroDivisor.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <tuple>
#include <variant>

using db::FieldType;

namespace {

class Conformance : public testing::Test {
protected:
    void open(const std::string& backEnd) {
        m_session = conformance::openBackEnd(backEnd);
        ASSERT_TRUE(m_session) << backEnd;
    }
    db::ResultSet run(const QString& sql, const std::vector<db::BoundParam>& params = {}) {
        return m_session->connection().execute(sql, params);
    }
    std::unique_ptr<conformance::Session> m_session;
};

std::string caseName(std::string name) {
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

// ---- precedence -----------------------------------------------------------------------

// A value of the reference: a number or a text, as Oracle's operators make them.
using Value = std::variant<double, QString>;

QString text(const Value& v) {
    if (const QString* s = std::get_if<QString>(&v)) return *s;
    return QString::number(std::get<double>(v), 'g', 15);
}

double number(const Value& v) {
    if (const double* d = std::get_if<double>(&v)) return *d;
    return std::get<QString>(v).toDouble();
}

Value apply(const Value& a, const QString& op, const Value& b) {
    if (op == "||") return text(a) + text(b);
    const double x = number(a), y = number(b);
    if (op == "*") return x * y;
    if (op == "/") return x / y;
    if (op == "+") return x + y;
    return x - y;
}

int level(const QString& op) { return op == "*" || op == "/" ? 2 : 1; }

struct Pair {
    QString first;
    QString second;
};

std::vector<Pair> operatorPairs() {
    const QStringList ops = {"*", "/", "+", "-", "||"};
    std::vector<Pair> pairs;
    for (const QString& a : ops)
        for (const QString& b : ops) pairs.push_back({a, b});
    return pairs;
}

class Precedence : public Conformance, public testing::WithParamInterface<std::tuple<std::string, Pair>> {};

// 8 a 4 b 2 is (8 a 4) b 2 when a binds at least as tightly as b (one level, left to
// right), else 8 a (4 b 2); the bracketed form and the reference agree with it.
TEST_P(Precedence, BinaryOperatorsBindAsOracleBindsThem) {
    open(std::get<0>(GetParam()));
    const Pair& p = std::get<1>(GetParam());
    const bool leftFirst = level(p.first) >= level(p.second);
    const Value expected = leftFirst ? apply(apply(8.0, p.first, 4.0), p.second, 2.0)
                                     : apply(8.0, p.first, apply(4.0, p.second, 2.0));
    const QString bare = QString("8 %1 4 %2 2").arg(p.first, p.second);
    const QString bracketed = leftFirst ? QString("(8 %1 4) %2 2").arg(p.first, p.second)
                                        : QString("8 %1 (4 %2 2)").arg(p.first, p.second);
    for (const QString& expr : {bare, bracketed}) {
        SCOPED_TRACE(expr.toStdString());
        const db::ResultSet r = run("SELECT " + expr + " R FROM DUAL");
        ASSERT_EQ(r.rows.size(), 1u);
        const QVariant v = r.rows[0][0];
        if (std::holds_alternative<QString>(expected)) {
            EXPECT_EQ(r.columns[0].type, FieldType::String);
            EXPECT_EQ(v.toString(), std::get<QString>(expected));
        } else {
            EXPECT_EQ(r.columns[0].type, FieldType::Float);
            EXPECT_DOUBLE_EQ(v.toDouble(), std::get<double>(expected));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, Precedence,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(operatorPairs())),
                         [](const auto& named) {
                             const Pair& p = std::get<1>(named.param);
                             auto word = [](const QString& op) {
                                 return op == "*" ? "times" : op == "/" ? "over" : op == "+" ? "plus" : op == "-" ? "minus" : "concat";
                             };
                             return std::get<0>(named.param) + "_" + word(p.first) + "_" + word(p.second);
                         });

// Unary signs, comparisons and the logical operators, each with Oracle's answer.
struct Grouping {
    const char* sql;
    QVariant expected;
};

class Groupings : public Conformance, public testing::WithParamInterface<std::tuple<std::string, Grouping>> {};

TEST_P(Groupings, GiveOracleAnswer) {
    open(std::get<0>(GetParam()));
    const Grouping& g = std::get<1>(GetParam());
    const db::ResultSet r = run(g.sql);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), g.expected.toString());
}

const Grouping groupings[] = {
    {"SELECT - 8 || 4 R FROM DUAL", "-84"},             // the sign binds tighter than ||
    {"SELECT - 8 * 4 R FROM DUAL", -32},
    {"SELECT 8 - - 4 R FROM DUAL", 12},
    {"SELECT 2 * - 3 || 'x' R FROM DUAL", "-6x"},
    {"SELECT COUNT(*) N FROM DUAL WHERE 'a' || 'b' = 'ab'", 1},            // || before =
    {"SELECT COUNT(*) N FROM DUAL WHERE 8 || 4 = 84", 1},                  // text made a number
    {"SELECT COUNT(*) N FROM DUAL WHERE 1 = 1 OR 1 = 0 AND 1 = 0", 1},     // AND before OR
    {"SELECT COUNT(*) N FROM DUAL WHERE (1 = 1 OR 1 = 0) AND 1 = 0", 0},
    {"SELECT COUNT(*) N FROM DUAL WHERE NOT 1 = 0 AND 1 = 0", 0},          // NOT before AND
    {"SELECT COUNT(*) N FROM DUAL WHERE NOT (1 = 0 AND 1 = 0)", 1},
    {"SELECT COUNT(*) N FROM DUAL WHERE 1 + 1 BETWEEN 1 AND 1 + 1", 1},
    {"SELECT COUNT(*) N FROM DUAL WHERE 2 * 2 IN (1 + 3, 5)", 1},
    {"SELECT COUNT(*) N FROM DUAL WHERE 'a' || NULL IS NULL", 0},          // NULL || 'a' is 'a'
    {"SELECT COUNT(*) N FROM DUAL WHERE 'ab' LIKE 'a' || '%'", 1},
};

INSTANTIATE_TEST_SUITE_P(Oracle, Groupings,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(groupings)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::to_string(named.index); });

// NULL sorts as the largest value: last going up, first going down, unless placed.
class NullOrder : public Conformance, public testing::WithParamInterface<std::string> {};

TEST_P(NullOrder, NullsSortAsTheLargestValue) {
    open(GetParam());
    const struct { const char* order; QStringList values; } cases[] = {
        {"VALOR", {"3", "10", ""}},
        {"VALOR DESC", {"", "10", "3"}},
        {"VALOR NULLS FIRST", {"", "3", "10"}},
        {"VALOR DESC NULLS LAST", {"10", "3", ""}},
    };
    for (const auto& c : cases) {
        QStringList values;
        for (const auto& row : run(QString("SELECT VALOR FROM VELSO.ITENS ORDER BY %1").arg(c.order)).rows)
            values << row[0].toString();
        EXPECT_EQ(values, c.values) << c.order;
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, NullOrder, testing::ValuesIn(conformance::backEndNames()));

// ---- types ----------------------------------------------------------------------------

struct Typed {
    const char* expression;   // over VELSO.ITENS row 1: CRIADO 2024-01-10 12:00, NOME 'ação', VALOR 10
    FieldType type;
    QVariant value;
};

QDateTime at(int month, int day, int hour = 0) { return QDateTime(QDate(2024, month, day), QTime(hour, 0)); }

const Typed typedCases[] = {
    {"CRIADO", FieldType::DateTime, at(1, 10, 12)},
    {"TRUNC(CRIADO)", FieldType::DateTime, at(1, 10)},
    {"ROUND(CRIADO)", FieldType::DateTime, at(1, 11)},
    {"CRIADO + 1", FieldType::DateTime, at(1, 11, 12)},
    {"1 + CRIADO", FieldType::DateTime, at(1, 11, 12)},
    {"CRIADO - 0.5", FieldType::DateTime, at(1, 10)},
    {"CRIADO - TRUNC(CRIADO)", FieldType::Float, 0.5},
    {"LAST_DAY(CRIADO)", FieldType::DateTime, at(1, 31, 12)},
    {"ADD_MONTHS(CRIADO, 1)", FieldType::DateTime, at(2, 10, 12)},
    {"NVL(NULL, CRIADO)", FieldType::DateTime, at(1, 10, 12)},
    {"DECODE(1, 1, CRIADO)", FieldType::DateTime, at(1, 10, 12)},
    {"CASE WHEN 1 = 1 THEN CRIADO END", FieldType::DateTime, at(1, 10, 12)},
    {"(SELECT MAX(CRIADO) FROM VELSO.ITENS)", FieldType::DateTime, at(1, 11)},
    {"MIN(CRIADO)", FieldType::DateTime, at(1, 10, 12)},
    {"MAX(NOME)", FieldType::String, QString("ação")},
    {"COUNT(*)", FieldType::Float, 1.0},
    {"TO_CHAR(CRIADO, 'DD/MM/YYYY')", FieldType::String, QString("10/01/2024")},
    {"TO_CHAR(CRIADO, 'DD/MM/RR RRRR yy Yy Y YYY')", FieldType::String, QString("10/01/24 2024 24 24 4 024")},
    {"2 * 3 || 'x'", FieldType::String, QString("6x")},
    {"VALOR / 4", FieldType::Float, 2.5},
    {"VALOR || ''", FieldType::String, QString("10")},
};

class Types : public Conformance, public testing::WithParamInterface<std::tuple<std::string, Typed>> {};

TEST_P(Types, ExpressionsHaveOracleTypes) {
    open(std::get<0>(GetParam()));
    const Typed& c = std::get<1>(GetParam());
    const db::ResultSet r = run(QString("SELECT %1 R FROM VELSO.ITENS WHERE ID = 1").arg(c.expression));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(int(r.columns[0].type), int(c.type));
    const QVariant& v = r.rows[0][0];
    if (c.type == FieldType::Float) EXPECT_DOUBLE_EQ(v.toDouble(), c.value.toDouble());
    else EXPECT_EQ(v, c.value) << v.toString().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Oracle, Types,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(typedCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + caseName(std::get<1>(named.param).expression); });

// ---- what Oracle refuses, or runs however deep ---------------------------------------

QString repeated(const QString& s, int n) { return s.repeated(n); }

struct Bad {
    const char* name;
    QString sql;
    int code;              // 0: runs and gives `value`
    QVariant value;
};

std::vector<Bad> badInputs() {
    return {
        {"text_in_arithmetic", "SELECT 'x' || 10 - 2 FROM DUAL", 1722, {}},
        {"nested_brackets", "SELECT " + repeated("(", 18000) + "1" + repeated(")", 18000) + " FROM DUAL", 36, {}},
        {"nested_subqueries", "SELECT " + repeated("(SELECT ", 18000) + "1" + repeated(" FROM DUAL)", 18000) + " FROM DUAL", 36, {}},
        {"nested_decode", "SELECT " + repeated("DECODE(1, 1, ", 18000) + "1" + repeated(")", 18000) + " FROM DUAL", 36, {}},
        {"nested_nvl", "SELECT " + repeated("NVL(NULL, ", 4000) + "7" + repeated(")", 4000) + " R FROM DUAL", 0, 7.0},
        {"nested_nvl_first_argument", "SELECT " + repeated("NVL(", 4000) + "NULL" + repeated(", NULL)", 3999) + ", 7) R FROM DUAL", 0, 7.0},
        {"nul_in_text", QString("select 1 x") + QChar(0) + ", 2 y from dual", 911, {}},
        {"unbound", "SELECT NVL(:NOTBOUND, 1) FROM DUAL", 1008, {}},
        {"unterminated_comment", "SELECT 1 FROM DUAL /* no end", 1742, {}},
        {"number_beyond_number", "SELECT " + repeated("9", 100000) + " FROM DUAL", 1426, {}},
        {"long_chain", "SELECT 0" + repeated(" + 1", 500) + " R FROM DUAL", 0, 500.0},
        // found apart under differential fuzzing
        {"division_by_zero", "SELECT 1 / 0 FROM DUAL", 1476, {}},
        {"date_past_9999", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') + 3000000 FROM DUAL", 1841, {}},
        {"days_beyond_any_two_dates", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') - 12345678901234 FROM DUAL", 1841, {}},
        {"days_beyond_any_two_dates_added", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') + -12345678901234 FROM DUAL", 1841, {}},
        // a day count the rows give: beyond the server's interval, NULL on a NULL date
        {"row_days_on_a_null_date", "SELECT NVL2(VALOR * 1234567890123 + CASE WHEN ID = 0 THEN CRIADO END, 1, 2) R FROM VELSO.ITENS WHERE ID = 1", 0, 2.0},
        {"row_days_from_a_null_date", "SELECT NVL2(CASE WHEN ID = 0 THEN CRIADO END - VALOR * 1234567890123, 1, 2) R FROM VELSO.ITENS WHERE ID = 1", 0, 2.0},
        {"row_days_of_whole_numbers", "SELECT NVL2(CASE WHEN ID = 0 THEN CRIADO END - CASE WHEN ID = 1 THEN 1000000 END, 1, 2) R FROM VELSO.ITENS WHERE ID = 1", 0, 2.0},
        {"row_days_past_any_date", "SELECT CRIADO + VALOR * 1234567890123 R FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        {"row_days_added", "SELECT TO_CHAR(CRIADO + VALOR / 7, 'YYYYMMDDHH24MISS') R FROM VELSO.ITENS WHERE ID = 1", 0, 20240111221709.0},
        {"row_days_taken", "SELECT TO_CHAR(CRIADO - VALOR / 3, 'YYYYMMDDHH24MISS') R FROM VELSO.ITENS WHERE ID = 1", 0, 20240107040000.0},
        {"row_days_before_a_date", "SELECT TO_CHAR(VALOR / 4 + CRIADO, 'YYYYMMDDHH24MISS') R FROM VELSO.ITENS WHERE ID = 1", 0, 20240113000000.0},
        // a date past 9999 is refused where it is made, also when it is only read inside
        {"date_past_9999_made_text", "SELECT TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD') + (1000000 + 1000000 + 1000000), 'DDD') FROM DUAL", 1841, {}},
        {"date_past_9999_concatenated", "SELECT 1 || (10000000 + TO_DATE('2024-01-01', 'YYYY-MM-DD')) FROM DUAL", 1841, {}},
        {"row_days_past_9999_made_text", "SELECT TO_CHAR(CRIADO + VALOR * 300000, 'DDD') R FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        // a day count of a run's digits moves by its exact seconds (its product by 86400
        // of 38 digits, as any), half a second up; a count cut to a whole number is cut
        // from every digit
        {"date_moved_to_a_half_second", "SELECT TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD') + -2.5 * (TO_DATE('2024-02-29 23:59:59', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2000-01-01', 'YYYY-MM-DD')), 'YYYYMMDDHH24MISS') FROM DUAL", 0, 19630804000003.0},
        {"date_moved_by_a_greatest_to_a_half_second", "SELECT TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD') - GREATEST(1, 2.5 * (TO_DATE('2024-02-29 23:59:59', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2000-01-01', 'YYYY-MM-DD'))), 'YYYYMMDDHH24MISS') FROM DUAL", 0, 19630804000003.0},
        {"date_moved_by_a_literal_past_the_half_second", "SELECT TO_CHAR(CRIADO - 0.00000578703703703704, 'YYYYMMDDHH24MISS') FROM VELSO.ITENS WHERE ID = 1", 0, 20240110115959.0},
        {"literal_past_the_half_second_then_the_date", "SELECT TO_CHAR(0.00000578703703703704 + CRIADO, 'YYYYMMDDHH24MISS') FROM VELSO.ITENS WHERE ID = 1", 0, 20240110120001.0},
        {"date_moved_by_a_third_of_a_second", "SELECT TO_CHAR(CRIADO + VALOR / 2592000, 'YYYYMMDDHH24MISS') FROM VELSO.ITENS WHERE ID = 1", 0, 20240110120000.0},
        {"months_of_a_third_times_three", "SELECT TO_CHAR(ADD_MONTHS(TO_DATE('2024-01-31', 'YYYY-MM-DD'), 1 / 3 * 3), 'YYYYMMDD') FROM DUAL", 0, 20240131.0},
        {"occurrence_of_a_third_times_six", "SELECT INSTR('aXbXcX', 'X', 1, 1 / 3 * 6) FROM DUAL", 0, 2.0},
        {"last_day_of_9999", "SELECT TO_CHAR(TO_DATE('9999-12-31', 'YYYY-MM-DD') + 0.5, 'HH24') R FROM DUAL", 0, 12.0},
        {"months_past_9999", "SELECT ADD_MONTHS(TO_DATE('2024-01-01', 'YYYY-MM-DD'), 1000000) FROM DUAL", 1841, {}},
        {"months_past_9999_in_a_difference", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') - ADD_MONTHS(TO_DATE('2024-01-01', 'YYYY-MM-DD'), 12345678901234) FROM DUAL", 1841, {}},
        {"number_times_date", "SELECT 2 * SYSDATE FROM DUAL", 932, {}},
        {"date_divided", "SELECT SYSDATE / 2 FROM DUAL", 932, {}},
        {"number_less_date", "SELECT 1 - SYSDATE FROM DUAL", 932, {}},
        {"negated_date", "SELECT -SYSDATE FROM DUAL", 932, {}},
        {"date_plus_date", "SELECT SYSDATE + SYSDATE FROM DUAL", 975, {}},
        {"sum_of_dates", "SELECT SUM(SYSDATE) FROM DUAL", 932, {}},
        {"mod_of_a_date", "SELECT MOD(SYSDATE, 2) FROM DUAL", 932, {}},
        {"column_not_grouped", "SELECT NOME, COUNT(*) FROM VELSO.ITENS GROUP BY VALOR", 979, {}},
        {"column_beside_an_aggregate", "SELECT NOME, COUNT(*) FROM VELSO.ITENS", 937, {}},
        {"grouped_column_however_qualified", "SELECT MAX(VALOR) + I.ID R FROM VELSO.ITENS I WHERE ID = 1 GROUP BY ID", 0, 11.0},
        {"grouped_by_an_nvl_inside_an_nvl", "SELECT NVL(NULL, NVL(VALOR, 0)) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY NVL(VALOR, 0)", 0, 10.0},
        {"days_between_truncs_past_any_date", "SELECT TRUNC(TO_DATE('2024-01-01', 'YYYY-MM-DD')) - TRUNC(TO_DATE('8868-10-07', 'YYYY-MM-DD')) R FROM DUAL", 0, -2500000.0},
        {"day_difference_times_a_million", "SELECT (TRUNC(TO_DATE('2024-01-01', 'YYYY-MM-DD')) - TRUNC(TO_DATE('2000-01-01', 'YYYY-MM-DD'))) * 1000000 R FROM DUAL", 0, 8766e6},
        {"instr_position_zero", "SELECT INSTR('abc', 'b', 0) FROM DUAL", 1428, {}},
        // NVL evaluates every argument, COALESCE stops at the first value
        {"nvl_evaluates_a_constant", "SELECT NVL(1, TO_NUMBER('a')) FROM DUAL", 1722, {}},
        {"nvl_evaluates_a_row_value", "SELECT NVL(VALOR, 1 / (VALOR - 10)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"nested_nvl_evaluates_all", "SELECT NVL(NVL(VALOR, 2), TO_NUMBER(NOME)) R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"nvl_evaluating_gives_the_first_value", "SELECT NVL(NULL, NVL(VALOR * 2, VALOR)) R FROM VELSO.ITENS WHERE ID = 1", 0, 20.0},
        {"nvl_evaluating_however_deep", "SELECT " + repeated("NVL(NULL, ", 300) + "VALOR + 1" + repeated(")", 300) + " R FROM VELSO.ITENS WHERE ID = 1", 0, 11.0},
        {"nvl_makes_a_text_a_number", "SELECT NVL(1, 'abc') FROM DUAL", 1722, {}},
        {"nvl_makes_a_text_column_a_number", "SELECT NVL(VALOR, NOME) R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"nvl_of_a_number_written_as_text", "SELECT NVL(VALOR, ' 7 ') + 1 R FROM VELSO.ITENS WHERE ID = 3", 0, 8.0},
        {"coalesce_stops_at_a_value", "SELECT COALESCE(VALOR, TO_NUMBER(NOME)) R FROM VELSO.ITENS WHERE ID = 1", 0, 10.0},
        {"nvl_of_a_coalesce_stops", "SELECT NVL(VALOR, COALESCE(1, TO_NUMBER(NOME))) R FROM VELSO.ITENS WHERE ID = 1", 0, 10.0},
        // a NULL operand does not spare the others their errors
        {"greatest_past_a_null", "SELECT GREATEST(1, NULL, 1 / (VALOR - 10)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"least_after_a_null", "SELECT LEAST(NULL, 1 - NOME) R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"null_times_an_error", "SELECT NULL * (1 / (VALOR - 10)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"an_error_divided_by_null", "SELECT (1 - NOME) / NULL R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"past_any_date_less_a_null_date", "SELECT (CRIADO - 12345678) - TO_DATE(NULL) R FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        // nor does a constant that is always NULL: a function of NULL, a CASE or DECODE
        // without a value, a text made empty; the rows' values, or other constants
        {"an_error_less_a_function_of_null", "SELECT (1 / (VALOR - 10)) - CEIL(NULL) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"an_error_over_a_rounded_null", "SELECT (1 - NOME) / ROUND(NULL) R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"case_without_a_value_over_an_error", "SELECT CASE WHEN 1 = 0 THEN 1 END / (1 / (VALOR - 10)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"substring_of_a_decode_without_a_value", "SELECT SUBSTR(DECODE(2, 1, 'a'), 1 / (VALOR - 10), 1) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"decode_of_a_column_not_chosen", "SELECT REPLACE(DECODE(2, 1, NOME), 'a', (1 / (VALOR - 10)) || 1) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"padded_with_an_empty_text", "SELECT RPAD('a', 1 / (VALOR - 10), SUBSTR('%', 1, 0)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"an_error_less_a_run_with_an_empty_text", "SELECT (1 - NOME) - (1 - LPAD('a', 0)) R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"constants_only", "SELECT RPAD(CASE WHEN 1 = 0 THEN 'a' END, 1, TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD'), 'DDD') / 0) FROM DUAL", 1476, {}},
        {"constants_folding_on_both_sides", "SELECT LENGTH(DECODE('a', NULL, TO_DATE(NULL) || 'a')) / TO_NUMBER(SUBSTR('x', 1, 5)) FROM DUAL", 1722, {}},
        {"grouped_by_a_decode_beside_an_error", "SELECT DECODE(1, 0, VALOR) * (1 / (MAX(VALOR) - 10)) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY DECODE(1, 0, VALOR)", 1476, {}},
        {"grouped_by_a_run_beside_an_error", "SELECT (VALOR - DECODE(1, 0, VALOR)) + 1 / (MAX(VALOR) - 10) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY VALOR - DECODE(1, 0, VALOR)", 1476, {}},
        {"grouped_by_a_run_with_a_decode", "SELECT (VALOR - DECODE(1, 0, VALOR)) + 1 / (MAX(VALOR) - 9) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY VALOR - DECODE(1, 0, VALOR)", 0, {}},
        // the first error met, left to right
        {"first_error_of_the_row", "SELECT 1 / 0 C1, TO_NUMBER('a') C2 FROM DUAL", 1476, {}},
        {"first_error_of_the_row_is_the_text", "SELECT TO_NUMBER('a') C1, 1 / 0 C2 FROM DUAL", 1722, {}},
        // a text given a number's model is made a number first
        {"text_in_a_number_model", "SELECT LENGTH(TO_CHAR('12', '999')) FROM DUAL", 0, 4.0},
        {"no_number_in_a_number_model", "SELECT TO_CHAR('1' || 'x', '999') FROM DUAL", 1722, {}},
        {"date_differences_cancel", "SELECT (TO_DATE('2024-01-01', 'YYYY-MM-DD') - (CRIADO + 1 / 86400)) - -((CRIADO + 1 / 86400) - TO_DATE('2024-01-01', 'YYYY-MM-DD')) R FROM VELSO.ITENS WHERE ID = 1", 0, 0.0},
        {"days_between_grouped_truncs", "SELECT DECODE(TRUNC(CRIADO) - TRUNC(CRIADO), 0, 7) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY TRUNC(CRIADO)", 0, 7.0},
        {"groups_sorted_by_days_between_truncs", "SELECT COUNT(*) R FROM VELSO.ITENS WHERE ID = 1 GROUP BY TRUNC(CRIADO) ORDER BY TRUNC(CRIADO) - TRUNC(CRIADO)", 0, 1.0},
        {"grouped_by_a_sum_with_null", "SELECT VALOR + NULL R FROM VELSO.ITENS WHERE ID = 1 GROUP BY VALOR + NULL", 0, {}},
        // the first error met row by row, left to right, however constant the other one is
        {"row_error_before_a_constant_one", "SELECT ADD_MONTHS(CRIADO, 1000000) R, TO_NUMBER('a') S FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        {"run_error_before_a_constant_one", "SELECT (TRUNC(CRIADO) - TRUNC(CRIADO)) / 0 R, 1 - 'a' S FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"error_order_beside_a_null_argument", "SELECT LEAST((CRIADO - TO_DATE('29/02/2023', 'DD/MM/YYYY')) * (1 / 0), 1, NULL) R FROM VELSO.ITENS WHERE ID = 1", 1839, {}},
        {"decode_of_a_null_key_beside_an_error", "SELECT DECODE('', 'a', CRIADO) - TO_DATE('24:00', 'HH24:MI') R FROM VELSO.ITENS WHERE ID = 1", 1850, {}},
        {"overlapping_occurrences", "SELECT INSTR('01/01/2024 00:00:00', '00:00', 3, 2) FROM DUAL", 0, 15.0},
        {"overlapping_occurrences_backwards", "SELECT INSTR('aaaa', 'aa', -1, 2) FROM DUAL", 0, 2.0},
        {"length_beyond_any_text", "SELECT LENGTH(SUBSTR('abc', 2, 12345678901234 * 12345678901234)) FROM DUAL", 0, 2.0},
        {"negated_whole_numbers_multiplied", "SELECT -(1000000) * -(1000000) FROM DUAL", 0, 1e12},
        {"places_given_as_text", "SELECT ROUND(1.2345, '2') FROM DUAL", 0, 1.23},
        {"constant_error_in_a_branch_not_taken", "SELECT CASE WHEN VALOR = 99 THEN 1 / 0 ELSE VALOR END R FROM VELSO.ITENS WHERE ID = 1", 0, 10.0},
        {"instr_arguments_in_order", "SELECT INSTR(NOME, TO_CHAR(1 / (VALOR - 10)), TO_NUMBER('a'), 1) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"instr_at_a_null_position", "SELECT INSTR(NOME, TO_CHAR(1 / (VALOR - 10)), NULL, 2) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"case_of_a_null_comparison", "SELECT CASE WHEN NULL <> NOME THEN 1 END - 1 / (VALOR - 10) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"constant_case_of_a_null_comparison", "SELECT CASE WHEN NULL <> '%' THEN 1 END - 1 / 0 R FROM DUAL", 1476, {}},
        {"substring_before_the_text_beside_an_error", "SELECT SUBSTR('a', -7, TO_DATE('10:60', 'HH24:MI') - TO_DATE(NULL)) FROM DUAL", 1851, {}},
        {"decode_of_constants_without_a_value", "SELECT (TO_DATE('29/02/2023', 'DD/MM/YYYY') - DECODE(-1, -7, CRIADO)) || NOME R FROM VELSO.ITENS WHERE ID = 1", 1839, {}},
        {"rounded_greatest_of_a_null_beside_an_error", "SELECT ROUND(TO_NUMBER(TO_CHAR(GREATEST(NULL, -1, -1))), TO_DATE('29/02/2023', 'DD/MM/YYYY') - TO_DATE(NULL)) FROM DUAL", 1839, {}},
        {"decode_of_an_nvl2_of_a_literal", "SELECT TO_DATE('29/02/2023', 'DD/MM/YYYY') - DECODE(NVL2('a', 'a', NOME), NULL, TO_DATE(NULL)) R FROM VELSO.ITENS WHERE ID = 1", 1839, {}},
        {"substring_before_the_text_less_an_error", "SELECT (1 - REPLACE('a', NULL)) - LENGTH(SUBSTR('%', -2)) FROM DUAL", 1722, {}},
        {"decode_of_a_case_settled_by_its_first_condition", "SELECT TRUNC(CRIADO + VALOR * 1000000) - TRUNC(DECODE(CASE WHEN 1 = 1 THEN 'a' WHEN 1 = 1 THEN NOME ELSE 'a' END, 'É', CRIADO)) R FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        {"case_of_a_condition_false_whatever_the_row", "SELECT REPLACE(CASE WHEN NOME IS NULL AND 1 = 0 THEN 'a' END, ADD_MONTHS(CRIADO, VALOR * 100000), NOME) R FROM VELSO.ITENS WHERE ID = 1", 1841, {}},
        {"case_of_a_null_when_beside_an_error", "SELECT (CASE NOME WHEN NULL THEN CRIADO END - INSTR('a', 'a', 0)) - TO_DATE(NULL) R FROM VELSO.ITENS WHERE ID = 1", 1428, {}},
        {"case_of_a_negated_null_comparison", "SELECT RPAD(TO_DATE('10:60', 'HH24:MI') || 1, 5, CASE WHEN NOT ('' <= 'a') THEN 'a' END) FROM DUAL", 1851, {}},
        {"case_of_a_between_settled_by_a_bound", "SELECT TO_DATE('24:00', 'HH24:MI') - CASE WHEN 1 BETWEEN 123.5 AND VALOR THEN 1 END R FROM VELSO.ITENS WHERE ID = 1", 1850, {}},
        {"decode_of_a_function_of_settled_values", "SELECT REPLACE(DECODE(TRIM(DECODE('a', NULL, NOME, 'a')), NULL, 'a'), TO_CHAR(TO_NUMBER(NOME), '09'), 'a') R FROM VELSO.ITENS WHERE ID = 1", 1722, {}},
        {"padded_with_a_settled_empty_text", "SELECT RPAD(NOME, 1 / (VALOR - 10), LPAD('a', 0, NVL('%', NOME))) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        // every argument is made a number before the function runs, a NULL beside it or not
        {"text_count_beside_a_null", "SELECT RPAD(NULL, 0 / 3 || 'a') FROM DUAL", 1722, {}},
        {"text_position_beside_a_null", "SELECT INSTR(NULL, 'a', 1 + 1 || 'x', 1) FROM DUAL", 1722, {}},
        {"text_months_beside_a_null_date", "SELECT ADD_MONTHS(TO_DATE(NULL), 1 - 2 || '%') FROM DUAL", 1722, {}},
        {"text_operand_beside_a_null", "SELECT MOD(NULL, 'a') FROM DUAL", 1722, {}},
        {"power_of_a_text", "SELECT 1 + POWER('2', 3) FROM DUAL", 0, 9.0},
        {"places_of_a_product", "SELECT ROUND(1.5, VALOR * VALOR) R FROM VELSO.ITENS WHERE ID = 1", 0, 1.5},
        {"greatest_of_a_settled_nvl2_and_null", "SELECT (1 / (VALOR - 10)) - LENGTH(GREATEST(NVL2(1, 'a', NOME), NULL)) R FROM VELSO.ITENS WHERE ID = 1", 1476, {}},
        {"product_of_aggregates_of_whole_literals", "SELECT MAX(12345678901234) * MIN(1000000) FROM DUAL", 0, 12345678901234e6},
        {"decode_of_a_decode_of_a_null_key", "SELECT DECODE(DECODE('', 'a', 'a', 'a', ''), 'a', TO_DATE(NULL)) - TO_DATE('24:00', 'HH24:MI') FROM DUAL", 1850, {}},
        {"case_of_a_decode_of_a_null_key", "SELECT CASE DECODE('', 'a', 'a') WHEN 'a' THEN CRIADO END - TO_DATE('24:00', 'HH24:MI') R FROM VELSO.ITENS WHERE ID = 1", 1850, {}},
        {"constant_error_before_a_fold", "SELECT ((2 - RPAD('a', 5, '%')) + DECODE('a', NULL, TO_DATE(NULL), NULL, TO_DATE(NULL))) || TO_DATE(NULL) FROM DUAL", 1722, {}},
        // beyond a NUMBER's range: numeric overflow, however the value was made
        {"product_beyond_a_numbers_range", "SELECT 1e125 * 1e125 FROM DUAL", 1426, {}},
        {"text_of_a_number_beyond_the_range", "SELECT 1 - RPAD('1', 200, '1') FROM DUAL", 1426, {}},
        {"text_of_a_number_beyond_any_double", "SELECT 1 - RPAD('1', 400, '1') FROM DUAL", 1426, {}},
        {"text_of_digits_that_is_no_number", "SELECT 1 - TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD'), 'YYYY-MM-DD') FROM DUAL", 1722, {}},
        {"text_of_two_signed_numbers", "SELECT 1 + (1 || -7) FROM DUAL", 1722, {}},
        {"first_error_of_a_concatenation", "SELECT TO_NUMBER('a') || TO_DATE(NULL) C1, 1 / -(0) C2 FROM DUAL", 1722, {}},
        {"aggregate_in_where", "SELECT 1 FROM DUAL WHERE MAX(1) = 1", 934, {}},
        // a text that does not fit its model: Oracle's number for the first field that fails
        {"to_date_29_february_of_a_common_year", "SELECT TO_DATE('29/02/2023', 'DD/MM/YYYY') FROM DUAL", 1839, {}},
        {"to_date_31_april_of_a_row", "SELECT TO_DATE('31/04/' || (VALOR + 2014), 'DD/MM/YYYY') R FROM VELSO.ITENS WHERE ID = 1", 1839, {}},
        {"to_date_month_13", "SELECT TO_DATE('2024-13-01', 'YYYY-MM-DD') FROM DUAL", 1843, {}},
        {"to_date_month_0", "SELECT TO_DATE('00/2024', 'MM/YYYY') FROM DUAL", 1843, {}},
        {"to_date_day_32_before_month_13", "SELECT TO_DATE('32/13/2024', 'DD/MM/YYYY') FROM DUAL", 1847, {}},
        {"to_date_day_0", "SELECT TO_DATE('00/01/2024', 'DD/MM/YYYY') FROM DUAL", 1847, {}},
        {"to_date_hour_24", "SELECT TO_DATE('01/01/2024 24:00', 'DD/MM/YYYY HH24:MI') FROM DUAL", 1850, {}},
        {"to_date_minute_60", "SELECT TO_DATE('10:60', 'HH24:MI') FROM DUAL", 1851, {}},
        {"to_date_second_60", "SELECT TO_DATE('2024-01-01 10:30:60', 'YYYY-MM-DD HH24:MI:SS') FROM DUAL", 1852, {}},
        {"to_date_text_left_over", "SELECT TO_DATE('01/2024 x', 'MM/YYYY') FROM DUAL", 1830, {}},
        {"to_date_text_ends_before_the_day", "SELECT TO_DATE('2024-01', 'YYYY-MM-DD') FROM DUAL", 1840, {}},
        // without a model: the day first, or the year first
        {"to_date_without_a_model", "SELECT TO_DATE('2024-01-15') - TO_DATE('15/01/2024 12:00') R FROM DUAL", 0, -0.5},
        {"to_date_without_a_model_31_april", "SELECT TO_DATE('31/04/2024') FROM DUAL", 1839, {}},
        // day counts, day names and seconds past midnight: out of range, or against the
        // fields they would contradict
        {"to_date_day_366_of_a_common_year", "SELECT TO_DATE('2023 366', 'YYYY DDD') FROM DUAL", 1848, {}},
        {"to_date_day_of_year_367", "SELECT TO_DATE('2024 367', 'YYYY DDD') FROM DUAL", 1848, {}},
        {"to_date_day_of_year_not_its_month", "SELECT TO_DATE('2024 060 03', 'YYYY DDD MM') FROM DUAL", 1833, {}},
        {"to_date_julian_day_0", "SELECT TO_DATE('0', 'J') FROM DUAL", 1854, {}},
        {"to_date_julian_day_past_9999", "SELECT TO_DATE('5373485', 'J') FROM DUAL", 1854, {}},
        {"to_date_julian_day_and_day_of_year", "SELECT TO_DATE('2460311 001', 'J DDD') FROM DUAL", 1811, {}},
        {"to_date_julian_day_not_its_year", "SELECT TO_DATE('2460311 2023', 'J YYYY') FROM DUAL", 1831, {}},
        {"to_date_julian_day_not_its_month", "SELECT TO_DATE('2460311 02', 'J MM') FROM DUAL", 1833, {}},
        {"to_date_julian_day_not_its_day", "SELECT TO_DATE('2460311 02', 'J DD') FROM DUAL", 1834, {}},
        {"to_date_day_of_week_8", "SELECT TO_DATE('2024-01-10 8', 'YYYY-MM-DD D') FROM DUAL", 1846, {}},
        {"to_date_no_day_name", "SELECT TO_DATE('Wensday 10/01/2024', 'DAY DD/MM/YYYY') FROM DUAL", 1846, {}},
        {"to_date_not_the_dates_day_name", "SELECT TO_DATE('Thursday 10/01/2024', 'DAY DD/MM/YYYY') FROM DUAL", 1835, {}},
        {"to_date_not_the_dates_day_number", "SELECT TO_DATE('2460311 1', 'J D') FROM DUAL", 1835, {}},
        {"to_date_seconds_in_day_86400", "SELECT TO_DATE('2024-01-01 86400', 'YYYY-MM-DD SSSSS') FROM DUAL", 1853, {}},
        {"to_date_seconds_in_day_not_its_hour", "SELECT TO_DATE('2024-01-01 3600 02', 'YYYY-MM-DD SSSSS HH24') FROM DUAL", 1836, {}},
        {"to_date_seconds_in_day_not_its_minute", "SELECT TO_DATE('2024-01-01 3600 01', 'YYYY-MM-DD SSSSS MI') FROM DUAL", 1837, {}},
        {"to_date_seconds_in_day_not_its_second", "SELECT TO_DATE('2024-01-01 3600 01', 'YYYY-MM-DD SSSSS SS') FROM DUAL", 1838, {}},
        {"to_date_no_meridian_with_dots", "SELECT TO_DATE('10/01/2024 02:30 x', 'DD/MM/YYYY HH:MI P.M.') FROM DUAL", 1855, {}},
    };
}

class BadInputs : public Conformance, public testing::WithParamInterface<std::tuple<std::string, Bad>> {};

TEST_P(BadInputs, AreRefusedOrRunAsOracleDoes) {
    open(std::get<0>(GetParam()));
    const Bad& c = std::get<1>(GetParam());
    try {
        const db::ResultSet r = run(c.sql);
        ASSERT_EQ(c.code, 0) << "accepted";
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_DOUBLE_EQ(r.rows[0][0].toDouble(), c.value.toDouble());
    } catch (const db::Error& e) {
        EXPECT_EQ(e.nativeCode(), c.code) << e.message().toStdString();
        EXPECT_TRUE(e.message().startsWith(QString("ORA-%1").arg(c.code, 5, 10, QChar('0')))) << e.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, BadInputs,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(badInputs())),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace

// ---- years of fewer digits -----------------------------------------------------------

namespace {

// TO_DATE's years of two digits (one, three) as Oracle reads them, by the current year: YY,
// Y and YYY take its leading digits, RR its century or the one beside it. In 2027: YY 61
// is 2061, YY 75 is 2075, RR 61 is 1961, RR 27 is 2027, RR 49 is 2049, RR 50 is 1950.
struct YearCase {
    const char* name;
    const char* expression;   // over VELSO.ITENS row 1 (CRIADO 2024-01-10 12:00)
    const char* element;      // Y, YY, YYY or RR; "" for a year as written
    int digits;               // what the text gives for the year
    int month, day;
};

// Oracle's rule, as its manual gives it, for the year `now`.
int expectedYear(const QString& element, int v, int now) {
    const int century = now / 100 * 100;
    if (element == "Y") return now / 10 * 10 + v;
    if (element == "YYY") return now / 1000 * 1000 + v;
    if (element == "YY") return century + v;
    if (element == "RR") {
        if (now % 100 < 50) return v < 50 ? century + v : century - 100 + v;
        return v < 50 ? century + 100 + v : century + v;
    }
    return v;
}

const YearCase yearCases[] = {
    {"yy_61", "TO_DATE('28/11/61', 'DD/MM/YY')", "YY", 61, 11, 28},
    {"yy_75", "TO_DATE('28/11/75', 'DD/MM/YY')", "YY", 75, 11, 28},
    {"yy_00", "TO_DATE('31/12/00', 'DD/MM/YY')", "YY", 0, 12, 31},
    {"yy_leap_day", "TO_DATE('29/02/24', 'DD/MM/YY')", "YY", 24, 2, 29},
    {"yy_compact", "TO_DATE('751128', 'YYMMDD')", "YY", 75, 11, 28},
    {"yy_given_four_digits", "TO_DATE('28/11/1975', 'DD/MM/YY')", "", 1975, 11, 28},
    {"yy_of_a_row", "TO_DATE(TO_CHAR(CRIADO + 15000, 'DD/MM/YY'), 'DD/MM/YY')", "YY", 65, 2, 3},
    {"yy_with_the_time", "TO_DATE('28/11/99 10:30', 'DD/MM/YY HH24:MI') - 10.5 / 24", "YY", 99, 11, 28},
    {"rr_61", "TO_DATE('28/11/61', 'DD/MM/RR')", "RR", 61, 11, 28},
    {"rr_27", "TO_DATE('28/11/27', 'DD/MM/RR')", "RR", 27, 11, 28},
    {"rr_49", "TO_DATE('28/11/49', 'DD/MM/RR')", "RR", 49, 11, 28},
    {"rr_50", "TO_DATE('28/11/50', 'DD/MM/RR')", "RR", 50, 11, 28},
    {"rr_00", "TO_DATE('01/01/00', 'DD/MM/RR')", "RR", 0, 1, 1},
    {"rr_99", "TO_DATE('31/12/99', 'DD/MM/RR')", "RR", 99, 12, 31},
    {"rr_compact", "TO_DATE('611128', 'RRMMDD')", "RR", 61, 11, 28},
    {"rr_of_a_row", "TO_DATE(TO_CHAR(CRIADO + 15000, 'DD/MM/RR'), 'DD/MM/RR')", "RR", 65, 2, 3},
    {"rrrr_given_two_digits", "TO_DATE('28/11/75', 'DD/MM/RRRR')", "RR", 75, 11, 28},
    {"rrrr_given_four_digits", "TO_DATE('28/11/1875', 'DD/MM/RRRR')", "", 1875, 11, 28},
    {"y", "TO_DATE('28/11/5', 'DD/MM/Y')", "Y", 5, 11, 28},
    {"yyy", "TO_DATE('28/11/061', 'DD/MM/YYY')", "YYY", 61, 11, 28},
};

class TwoDigitYears : public Conformance, public testing::WithParamInterface<std::tuple<std::string, YearCase>> {};

// Each alone and as a grouping key (the server must match the key in the select list).
TEST_P(TwoDigitYears, TakeTheCenturyAsOracleDoes) {
    open(std::get<0>(GetParam()));
    const YearCase& c = std::get<1>(GetParam());
    const QDateTime expected(QDate(expectedYear(c.element, c.digits, QDate::currentDate().year()), c.month, c.day), QTime(0, 0));
    for (const char* shape : {"SELECT %1 R FROM VELSO.ITENS WHERE ID = 1", "SELECT %1 R FROM VELSO.ITENS WHERE ID = 1 GROUP BY %1"}) {
        const db::ResultSet r = run(QString(shape).arg(c.expression));
        ASSERT_EQ(r.rows.size(), 1u) << shape;
        EXPECT_EQ(r.rows[0][0].toDateTime(), expected) << c.expression << " / " << shape;
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, TwoDigitYears,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(yearCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace

// ---- day counts, day names, seconds past midnight -------------------------------------

namespace {

// TO_DATE's Julian day (J), day of the year (DDD), day of the week (D, DY, DAY, Sunday
// being 1), seconds past midnight (SSSSS) and A.M./P.M., alone, with the fields they
// must agree with, and read back from TO_CHAR.
struct DayCountCase {
    const char* name;
    const char* expression;   // over VELSO.ITENS row 1 (CRIADO 2024-01-10 12:00, a Wednesday)
    QDateTime value;
};

const DayCountCase dayCountCases[] = {
    {"day_of_year", "TO_DATE('2024 060', 'YYYY DDD')", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
    {"day_of_year_366", "TO_DATE('2024-366', 'YYYY-DDD')", QDateTime(QDate(2024, 12, 31), QTime(0, 0))},
    {"day_of_year_compact", "TO_DATE('2023365', 'YYYYDDD')", QDateTime(QDate(2023, 12, 31), QTime(0, 0))},
    {"day_of_year_with_its_month_and_day", "TO_DATE('2024 060 02 29', 'YYYY DDD MM DD')", QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
    {"julian_day", "TO_DATE('2460311', 'J')", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
    {"julian_day_with_its_date", "TO_DATE('2460311 2024-01-01', 'J YYYY-MM-DD')", QDateTime(QDate(2024, 1, 1), QTime(0, 0))},
    {"julian_day_and_seconds", "TO_DATE('2460311 45296', 'J SSSSS')", QDateTime(QDate(2024, 1, 1), QTime(12, 34, 56))},
    {"julian_day_of_a_row", "TO_DATE(TO_CHAR(CRIADO + 1 / 86400, 'J SSSSS'), 'J SSSSS')", QDateTime(QDate(2024, 1, 10), QTime(12, 0, 1))},
    {"seconds_past_midnight", "TO_DATE('2024-01-31 86399', 'YYYY-MM-DD SSSSS')", QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59))},
    {"seconds_with_their_hour", "TO_DATE('2024-01-31 43200 12', 'YYYY-MM-DD SSSSS HH24')", QDateTime(QDate(2024, 1, 31), QTime(12, 0))},
    {"day_of_the_week", "TO_DATE('2024-01-10 4', 'YYYY-MM-DD D')", QDateTime(QDate(2024, 1, 10), QTime(0, 0))},
    {"day_name", "TO_DATE('Wednesday 10/01/2024', 'DAY DD/MM/YYYY')", QDateTime(QDate(2024, 1, 10), QTime(0, 0))},
    {"day_abbreviation", "TO_DATE('wed 10/01/2024', 'DY DD/MM/YYYY')", QDateTime(QDate(2024, 1, 10), QTime(0, 0))},
    {"day_name_of_a_row", "TO_DATE(TO_CHAR(CRIADO, 'Day DD/MM/YYYY HH24'), 'Day DD/MM/YYYY HH24')", QDateTime(QDate(2024, 1, 10), QTime(12, 0))},
    {"meridian_with_dots", "TO_DATE('10/01/2024 02:30 p.m.', 'DD/MM/YYYY HH:MI P.M.')", QDateTime(QDate(2024, 1, 10), QTime(14, 30))},
    {"meridian_with_dots_of_a_row", "TO_DATE(TO_CHAR(CRIADO - 0.5, 'DD/MM/YYYY HH:MI A.M.'), 'DD/MM/YYYY HH:MI A.M.')", QDateTime(QDate(2024, 1, 10), QTime(0, 0))},
};

class DayCounts : public Conformance, public testing::WithParamInterface<std::tuple<std::string, DayCountCase>> {};

TEST_P(DayCounts, AreReadAsOracleReadsThem) {
    open(std::get<0>(GetParam()));
    const DayCountCase& c = std::get<1>(GetParam());
    const db::ResultSet r = run(QString("SELECT %1 R FROM VELSO.ITENS WHERE ID = 1").arg(c.expression));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toDateTime(), c.value) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Oracle, DayCounts,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(dayCountCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace

// ---- fields a model leaves out ---------------------------------------------------------

namespace {

// TO_DATE fills in what the model leaves out as Oracle does: the current year and month,
// the first day, midnight; a text may end before the time.
struct LeftOutCase {
    const char* name;
    const char* expression;    // over VELSO.ITENS row 1 (CRIADO 2024-01-10 12:00)
    int year, month;           // 0: the current one
    int day, hour, minute;
};

const LeftOutCase leftOutCases[] = {
    {"year_alone", "TO_DATE('2024', 'YYYY')", 2024, 0, 1, 0, 0},
    {"time_alone", "TO_DATE('10:30', 'HH24:MI')", 0, 0, 1, 10, 30},
    {"time_of_a_row", "TO_DATE(TO_CHAR(CRIADO, 'HH24:MI'), 'HH24:MI')", 0, 0, 1, 12, 0},
    {"day_and_month", "TO_DATE('28/02', 'DD/MM')", 0, 2, 28, 0, 0},
    {"day_of_year_alone", "TO_DATE('032', 'DDD')", 0, 2, 1, 0, 0},
    {"seconds_past_midnight_alone", "TO_DATE('45240', 'SSSSS')", 0, 0, 1, 12, 34},
};

class FieldsLeftOut : public Conformance, public testing::WithParamInterface<std::tuple<std::string, LeftOutCase>> {};

TEST_P(FieldsLeftOut, AreTheCurrentYearAndMonthTheFirstDayMidnight) {
    open(std::get<0>(GetParam()));
    const LeftOutCase& c = std::get<1>(GetParam());
    auto expected = [&](const QDate& today) {
        return QDateTime(QDate(c.year ? c.year : today.year(), c.month ? c.month : today.month(), c.day), QTime(c.hour, c.minute));
    };
    // the clock's month may turn while the statement runs
    const QDate before = QDate::currentDate();
    const db::ResultSet r = run(QString("SELECT %1 R FROM VELSO.ITENS WHERE ID = 1").arg(c.expression));
    const QDate after = QDate::currentDate();
    ASSERT_EQ(r.rows.size(), 1u);
    const QDateTime v = r.rows[0][0].toDateTime();
    EXPECT_TRUE(v == expected(before) || v == expected(after)) << c.expression << ": " << v.toString(Qt::ISODate).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Oracle, FieldsLeftOut,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(leftOutCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace

// ---- a zero divisor -------------------------------------------------------------------

// Dividing by zero is ORA-01476, as in Oracle, unless the caller asked for NULL; the same
// statement text then divides either way, whichever came first.
class ZeroDivisor : public Conformance, public testing::WithParamInterface<std::string> {};

TEST_P(ZeroDivisor, IsAnErrorUnlessTheCallerAsksForNull) {
    open(GetParam());
    const QString sql = "SELECT SUM(VALOR) / SUM(VALOR - VALOR) FROM VELSO.ITENS";
    for (int round = 0; round < 2; ++round) {
        try {
            run(sql);
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.nativeCode(), 1476);
        }
        const db::ZeroDivisorGivesNull blank;
        const db::ResultSet r = run(sql);
        EXPECT_FALSE(r.rows.at(0).at(0).isValid());
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, ZeroDivisor, testing::ValuesIn(conformance::backEndNames()));

// ---- decimal arithmetic ---------------------------------------------------------------

namespace {

// NUMBER arithmetic is decimal: what binary doubles leave behind (0.30000000000000004,
// (a + b) - b off in the last digits) is not Oracle's answer.
struct DecimalCase {
    const char* name;
    const char* expression;   // over VELSO.ITENS row 1 (VALOR 10, CRIADO 2024-01-10 12:00)
    const char* text;         // Oracle's TO_CHAR of it; its value read as a double
    bool digitsEnd = true;    // false: Oracle's digits run on (1/3), so only the value is compared
};

const DecimalCase decimalCases[] = {
    {"sum_of_tenths", "0.1 + 0.2", ".3"},
    {"a_sum_less_its_part", "(VALOR + 123.456789012345) - VALOR", "123.456789012345"},
    {"a_part_less_its_sum", "VALOR - (VALOR + 0.001)", "-.001"},
    {"product_of_decimals", "1.1 * 3 * VALOR", "33"},
    {"quotient_of_decimals", "0.3 / 0.1", "3"},
    {"rounding_leftover", "123.456789012345 - ROUND(123.456789012345, 3)", "-.000210987655"},
    {"ceiling_leftover", "CEIL(VALOR + 0.1) - (VALOR + 0.1)", ".9"},
    {"whole_numbers_beyond_doubles", "9007199254740993 + VALOR - 10", "9007199254740993"},
    {"text_operand", "'0.7' + 0.1 - VALOR", "-9.2"},
    {"after_a_concatenation", "'0.' || '1' + 0.2", ".3"},
    {"run_beside_date_arithmetic", "(CRIADO + 0.5) - CRIADO + 0.1 * 3", ".8"},
    {"bracketed_run_keeps_its_digits", "VALOR * 9999999999.9 - (VALOR * 9999999999.9 - 0.3333333333)", ".3333333333"},
    {"reciprocal_of_a_quotient", "1 / (-7 / 2.5) * VALOR", "-3.5714285714285716", false},
    {"reciprocal_of_a_long_quotient", "1 / (0.3333333333 / VALOR)", "30.000000003", false},
    {"second_of_a_day_past_a_million", "(CRIADO + 1 / 86400) - CRIADO + 1000000 - 1000000", "1.1574074074074073e-05", false},
    {"first_operand_in_brackets", "(-1 + ((CRIADO + 1 / 86400) - CRIADO)) + VALOR / 10", "1.1574074074074073e-05", false},
    {"second_of_a_day_in_brackets", "1000000 - (1000000 - ((CRIADO + 1 / 86400) - CRIADO))", "1.1574074074074073e-05", false},
    // written with every digit, beyond the 15 that a double keeps
    {"product_beyond_doubles", "123.456789012345 * 12345678901234 + VALOR - 10", "1524157875323805.18366173373"},
    {"difference_beyond_doubles", "12345678901234 - 123.456789012345 * VALOR / 10", "12345678901110.543210987655"},
    {"whole_number_beyond_64_bits", "99999999999 * 99999999999 * VALOR", "99999999998000000000010"},
};

// A number made text (||, TO_CHAR, the text functions) or read by MOD keeps the digits of
// its run of arithmetic, SUM or AVG (ITENS: VALOR 10 and 3 and NULL).
struct DigitsCase {
    const char* name;
    const char* query;
    const char* text;   // the first column as text
};

const DigitsCase digitsCases[] = {
    {"concatenated", "SELECT (123.456789012345 * 12345678901234) || 'x' FROM DUAL", "1524157875323805.18366173373x"},
    {"run_concatenated_without_brackets", "SELECT 12345678901234 + 0.0000000001 || 'x' FROM DUAL", "12345678901234.0000000001x"},
    {"concatenated_first", "SELECT 2 || (0.001 + 12345678901234) || 'x' FROM DUAL", "212345678901234.001x"},
    {"length_of_a_product", "SELECT LENGTH(VALOR * 99999999999 * 99999999999) FROM VELSO.ITENS WHERE ID = 1", "23"},
    {"substring_of_a_sum", "SELECT SUBSTR(0.001 + 12345678901234 * VALOR, -4) FROM VELSO.ITENS WHERE ID = 1", ".001"},
    {"sum_concatenated", "SELECT SUM(VALOR + 0.000000000000001) || '' FROM VELSO.ITENS", "13.000000000000002"},
    {"average_concatenated", "SELECT AVG(VALOR * 100000000000000 + 0.001) || '' FROM VELSO.ITENS", "650000000000000.001"},
    {"sum_in_arithmetic", "SELECT TO_CHAR(SUM(VALOR * 100000000000000 + 0.001) - 1300000000000000) FROM VELSO.ITENS", ".002"},
    {"remainder_of_a_sum", "SELECT MOD(SUM(VALOR * 10000000000 + 0.456789012345), 1) FROM VELSO.ITENS", "0.91357802469"},
    {"remainder_of_a_product", "SELECT MOD(0.3333333333 * 99999999999, 3) FROM DUAL", "2.6666666667"},
    {"remainder_by_zero", "SELECT MOD(' 7 ', 0) FROM DUAL", "7"},
    {"date_difference_cut", "SELECT TO_CHAR(TRUNC(TO_DATE('2024-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2024-01-01', 'YYYY-MM-DD'), 12)) FROM DUAL", "365.999988425925"},
    {"signed_sum_rounded", "SELECT TO_CHAR(ROUND(-(0.1234567890124 + 0.0000000000000999999), 12)) FROM DUAL", "-.123456789012"},
    {"places_of_a_run", "SELECT TO_CHAR(ROUND(1.25, VALOR / 10 + 1 / 3)) FROM VELSO.ITENS WHERE ID = 1", "1.3"},
    {"whole_number_beyond_doubles_cut", "SELECT TO_CHAR(TRUNC(12345678901234567, -2)) FROM DUAL", "12345678901234500"},
    {"remainder_by_a_long_divisor", "SELECT MOD(12345678901234, 1 + VALOR * 0.000000000000000000000000001) FROM VELSO.ITENS WHERE ID = 1",
     "0.9999999999998765"},
    // through what passes a value on: the digits of the run, SUM or AVG inside
    {"greatest_of_a_sum_less_the_sum",
     "SELECT GREATEST(1, SUM(VALOR * 100000000000000 + 0.001)) - SUM(VALOR * 100000000000000 + 0.001) FROM VELSO.ITENS", "0"},
    {"greatest_of_products_one_apart",
     "SELECT TO_CHAR(GREATEST(VALOR * 1234567890123456789, VALOR * 1234567890123456789 + 1)) FROM VELSO.ITENS WHERE ID = 1",
     "12345678901234567891"},
    {"least_concatenated", "SELECT LEAST(123.456789012345 - 12345678901234, VALOR) || 'x' FROM VELSO.ITENS WHERE ID = 1",
     "-12345678901110.543210987655x"},
    {"negated_average_concatenated", "SELECT -AVG(VALOR * 100000000000000 + 0.001) || '' FROM VELSO.ITENS", "-650000000000000.001"},
    {"nvl2_of_a_sum", "SELECT NVL2(MAX(VALOR), SUM(VALOR + 0.000000000000001), 0) || '' FROM VELSO.ITENS", "13.000000000000002"},
    {"nvl_of_a_product_in_arithmetic",
     "SELECT TO_CHAR(NVL(VALOR * 123.456789012345 * 12345678901234, 0) - 1) FROM VELSO.ITENS WHERE ID = 1", "15241578753238050.8366173373"},
    {"case_of_a_product", "SELECT CASE WHEN VALOR > 5 THEN 123.456789012345 * 12345678901234 ELSE 0 END || 'x' FROM VELSO.ITENS WHERE ID = 1",
     "1524157875323805.18366173373x"},
    {"decode_of_a_difference", "SELECT TO_CHAR(DECODE(VALOR, 3, 0, 12345678901234 - 0.001)) FROM VELSO.ITENS WHERE ID = 1",
     "12345678901233.999"},
    {"number_of_a_number_made_text", "SELECT TO_NUMBER(TO_CHAR(123.456789012345 * 12345678901234)) || 'x' FROM DUAL",
     "1524157875323805.18366173373x"},
    // every quotient keeps 37 significant digits, rounded half away from zero
    {"quotient_rounded", "SELECT (-2 / 3) || '' FROM DUAL", "-.6666666666666666666666666666666666667"},
    {"quotient_of_a_long_divisor", "SELECT (2 / 0.3333333333) || '' FROM DUAL", "6.000000000600000000060000000006"},
    {"quotient_of_a_long_dividend", "SELECT TO_CHAR(99999999999999999999999999999999999999 / 1) FROM DUAL", "100000000000000000000000000000000000000"},
    {"date_difference_of_a_second", "SELECT TO_CHAR(TO_DATE('2024-01-01 00:00:01', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2024-01-01', 'YYYY-MM-DD')) FROM DUAL",
     ".00001157407407407407407407407407407407407"},
    {"reciprocal_of_a_second", "SELECT TO_CHAR(FLOOR(1 / (TO_DATE('2024-01-01', 'YYYY-MM-DD') - TO_DATE('2024-01-01 00:00:01', 'YYYY-MM-DD HH24:MI:SS')))) FROM DUAL", "-86401"},
    {"average_of_thirds", "SELECT AVG(X) || '' FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL)", "1.333333333333333333333333333333333333"},
    // CEIL and FLOOR of a run, and literals longer than a double, keep every digit
    {"floor_of_a_long_run", "SELECT TO_CHAR(FLOOR(1 / 3 + 12345678901234567)) FROM DUAL", "12345678901234567"},
    {"ceiling_past_a_long_literal", "SELECT TO_CHAR(CEIL(2.000000000000000000001 * 1)) FROM DUAL", "3"},
    {"long_literal_in_a_run", "SELECT TO_CHAR(12345678901234567890 * 3) FROM DUAL", "37037036703703703670"},
    {"floor_of_a_long_negative_literal", "SELECT TO_CHAR(FLOOR(-12345678901234567890.5)) FROM DUAL", "-12345678901234567891"},
    {"rounded_run_concatenated", "SELECT ROUND(0.001 + 12345678901234, 3) || 'x' FROM DUAL", "12345678901234.001x"},
    {"cut_run_concatenated", "SELECT TRUNC(0.0015 + 12345678901234, 3) || 'x' FROM DUAL", "12345678901234.001x"},
    {"remainder_concatenated", "SELECT MOD(12345678901234.5678 * 10, 7) || 'x' FROM DUAL", "5.678x"},
    // from 10^40 on, or below 10^-41, a number is written in scientific notation
    {"huge_number_as_text", "SELECT TO_CHAR(123.456 * 1e40) FROM DUAL", "1.23456E+42"},
    {"tiny_number_as_text", "SELECT TO_CHAR(-7 * 0.000000000000000000000000000000000000000000123) FROM DUAL", "-8.61E-43"},
    {"forty_digits_plain", "SELECT TO_CHAR(1e39 * 9) FROM DUAL", "9000000000000000000000000000000000000000"},
    // a computed sum or product keeps 38
    {"sum_of_a_tiny_quotient_and_minus_one", "SELECT TO_CHAR(1 / (VALOR * 1234567890123.4) - 1) FROM VELSO.ITENS WHERE ID = 1", "-.99999999999991899999927099626743893287"},
    {"least_of_a_text_and_a_quotient", "SELECT LEAST('x', VALOR / 3) FROM VELSO.ITENS WHERE ID = 1", "3.333333333333333333333333333333333333"},
    // MAX and MIN of a run's values, and a scalar subquery of one, keep every digit
    {"maximum_of_quotients", "SELECT TO_CHAR(MAX(VALOR / 3)) FROM VELSO.ITENS", "3.333333333333333333333333333333333333"},
    {"minimum_concatenated", "SELECT MIN(VALOR / 7) || '' FROM VELSO.ITENS", ".4285714285714285714285714285714285714"},
    {"scalar_subquery_of_a_maximum", "SELECT TO_CHAR(VALOR * (SELECT MAX(I.VALOR / 3) FROM VELSO.ITENS I)) FROM VELSO.ITENS WHERE ID = 1", "33.33333333333333333333333333333333333"},
    {"scalar_subquery_of_a_quotient", "SELECT (SELECT VALOR / 3 FROM VELSO.ITENS WHERE ID = 1) || 'x' FROM DUAL", "3.333333333333333333333333333333333333x"},
    {"model_of_a_run_just_below_the_half", "SELECT TO_CHAR(6 * (CRIADO - TO_DATE('2023-01-09 05:30', 'YYYY-MM-DD HH24:MI')), '9990D00') FROM VELSO.ITENS WHERE ID = 1", " 2197.62"},
    {"sum_of_a_column_and_a_huge_literal", "SELECT TO_CHAR(1e40 + VALOR) FROM VELSO.ITENS WHERE ID = 1", "1E+40"},
    {"product_of_quotients", "SELECT TO_CHAR((1 / 3) * (1 / 3)) FROM DUAL", ".11111111111111111111111111111111111109"},
    {"sum_past_38_digits", "SELECT TO_CHAR((1 / 3) + 1000000) FROM DUAL", "1000000.3333333333333333333333333333333"},
    {"product_of_a_date_difference",
     "SELECT TO_CHAR((TO_DATE('2024-01-01', 'YYYY-MM-DD') - TO_DATE('2024-03-01 06:30:00', 'YYYY-MM-DD HH24:MI:SS')) * 123.456789012345) FROM DUAL",
     "-7440.8435544315434374999999999999999996"},
    {"average_of_distinct_values", "SELECT AVG(DISTINCT X) || '' FROM (SELECT 1 X FROM DUAL UNION ALL SELECT 1 FROM DUAL UNION ALL SELECT 2 FROM DUAL UNION ALL SELECT 4 FROM DUAL)",
     "2.333333333333333333333333333333333333"},
};

class DigitsAsText : public Conformance, public testing::WithParamInterface<std::tuple<std::string, DigitsCase>> {};

TEST_P(DigitsAsText, KeepEveryDigit) {
    open(std::get<0>(GetParam()));
    const DigitsCase& c = std::get<1>(GetParam());
    const db::ResultSet r = run(c.query);
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0][0].toString(), QString(c.text)) << c.query;
}

INSTANTIATE_TEST_SUITE_P(Oracle, DigitsAsText,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(digitsCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

// The result's DISTINCT, set operators and ORDER BY tell apart numbers that differ beyond
// the digits of a double (ITENS: ID 1 and 2).
struct ExactOrderCase {
    const char* name;
    const char* query;
    const char* rows;   // the last column of each row, in order
};

const ExactOrderCase exactOrderCases[] = {
    {"ordered_by_position", "SELECT 100000000000000000000 - ID, ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1, 2", "2,1"},
    {"ordered_by_a_floor", "SELECT FLOOR(ID + 12345678901234 * 1000000), ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1, 2 DESC", "1,2"},
    {"negative_whole_numbers", "SELECT ID - 100000000000000000000, ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1, 2 DESC", "1,2"},
    {"negative_fractions", "SELECT ID * 0.000000000000000001 - 0.5, ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1, 2 DESC", "1,2"},
    {"ordered_by_name", "SELECT 100000000000000000000 - ID N, ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY N DESC, ID DESC", "1,2"},
    {"ordered_by_an_expression", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY 100000000000000000000 - ID, ID", "2,1"},
    {"ordered_by_a_decode", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY DECODE(ID, 0, 0, 100000000000000000000 - ID), ID", "2,1"},
    // a comparison too, wherever it stands
    {"compared_in_where", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 AND 12345678901234 + ID * 0.0000000001 > 12345678901234.0000000001 ORDER BY ID", "2"},
    {"in_a_list_beyond_doubles", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 AND ID * 0.001 + 123456789012340 IN (123456789012340.002, NULL) ORDER BY ID", "2"},
    {"a_third_times_three_below_one", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 AND 1 / 3 * 3 < 1 ORDER BY ID", "1,2"},
    {"between_bounds_beyond_doubles", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 AND ID * 0.000000000000000001 + 1 BETWEEN 1.000000000000000002 AND 2 ORDER BY ID", "2"},
    {"not_between_bounds_beyond_doubles", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 AND ID * 0.000000000000000001 + 1 NOT BETWEEN 1.000000000000000002 AND 2 ORDER BY ID", "1"},
    {"case_of_a_comparison", "SELECT ID, CASE WHEN 1 / 3 * 3 = 1 THEN 'one' ELSE 'less' END FROM VELSO.ITENS WHERE ID = 1", "less"},
    // a number that GREATEST or LEAST chooses among texts is text, and sorts as text
    {"least_of_a_number_and_texts", "SELECT LEAST(1000, VALOR * VALOR || '') FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1", "9,100"},
    {"number_of_a_concatenated_run", "SELECT ID FROM VELSO.ITENS WHERE ID < 3 ORDER BY TO_NUMBER((TO_DATE('2024-01-01 00:00:01', 'YYYY-MM-DD HH24:MI:SS') - TO_DATE('2024-01-01', 'YYYY-MM-DD')) || ID) DESC, ID", "2,1"},
    {"least_of_a_text_and_numbers", "SELECT LEAST('a', 0.5 - VALOR * 5) FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1", "-14.5,-49.5"},
    {"groups_apart_beyond_doubles", "SELECT COUNT(*) FROM VELSO.ITENS WHERE ID < 3 GROUP BY ID * 0.001 + 123456789012340 ORDER BY 1", "1,1"},
    {"set_operation_of_a_number_written_as_text_and_a_text", "SELECT '-49.5' X FROM DUAL UNION ALL SELECT 'a' FROM DUAL ORDER BY 1", "-49.5,a"},
    {"nvl_of_a_text_and_a_number", "SELECT NVL(CASE WHEN ID = 1 THEN '01' END, ID) FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1", "01,2"},
    // two rows, each the double nearest to its number: the same double
    {"distinct", "SELECT DISTINCT 12345678901234 - VALOR * 0.00001 FROM VELSO.ITENS WHERE ID < 3 ORDER BY 1",
     "12345678901234,12345678901234"},
    {"union_with_a_literal", "SELECT 12345678901234 - VALOR * 0.00001 FROM VELSO.ITENS WHERE ID = 1 UNION SELECT 12345678901234 FROM DUAL",
     "12345678901234,12345678901234"},
    {"minus_of_another_number", "SELECT VALOR - ID * 0.000000000000000001 FROM VELSO.ITENS WHERE ID < 3 MINUS SELECT 10 - 0.000000000000000002 FROM DUAL ORDER BY 1",
     "3,10"},
};

class ExactOrder : public Conformance, public testing::WithParamInterface<std::tuple<std::string, ExactOrderCase>> {};

TEST_P(ExactOrder, TellsApartWhatDoublesWouldNot) {
    open(std::get<0>(GetParam()));
    const ExactOrderCase& c = std::get<1>(GetParam());
    const db::ResultSet r = run(c.query);
    QStringList rows;
    for (const auto& row : r.rows) rows << row.back().toString();
    EXPECT_EQ(rows.join(u','), QString(c.rows)) << c.query;
}

INSTANTIATE_TEST_SUITE_P(Oracle, ExactOrder,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(exactOrderCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

class DecimalArithmetic : public Conformance, public testing::WithParamInterface<std::tuple<std::string, DecimalCase>> {};

TEST_P(DecimalArithmetic, GivesOracleDigits) {
    open(std::get<0>(GetParam()));
    const DecimalCase& c = std::get<1>(GetParam());
    const db::ResultSet r = run(QString("SELECT TO_CHAR(%1) T, %1 N FROM VELSO.ITENS WHERE ID = 1").arg(c.expression));
    ASSERT_EQ(r.rows.size(), 1u);
    if (c.digitsEnd) {
        EXPECT_EQ(r.rows[0][0].toString(), QString(c.text)) << c.expression;
    }
    // the value itself, not only its text, is the double nearest to Oracle's number
    EXPECT_EQ(r.rows[0][1].toDouble(), QString(c.text).toDouble()) << c.expression;
}

INSTANTIATE_TEST_SUITE_P(Oracle, DecimalArithmetic,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(decimalCases)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace
