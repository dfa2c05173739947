// The Oracle constructs that the library's statements use, each run on every back end of
// the conformance suite against its small schema: one row per construct with its statement,
// parameters, expected value, type and column name.
#include "ConformanceBackEnd.h"
#include "DialectFixture.h"

#include <cmath>
#include <tuple>

using namespace dialecttest;
using db::FieldType;

namespace {

struct Construct {
    const char* name;
    QString sql;
    std::vector<db::BoundParam> params;
    QVariant expected;        // double, QString, QDateTime, or null
    FieldType type;
    QString column;
};

void PrintTo(const Construct& c, std::ostream* os) { *os << c.name; }

QVariant text(const char* s) { return QString::fromUtf8(s); }
QVariant null() { return QVariant(); }
QVariant date(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }

const Construct constructs[] = {
    // DECODE: NULL matches NULL, the first search value's type rules the comparison
    {"decode_number", "SELECT DECODE(:x, 0, 'zero', 1, 'um', 'outro') R FROM DUAL", {param("x", 1.0)}, text("um"), FieldType::String, "R"},
    {"decode_default", "SELECT DECODE(5, 0, 'zero', 'outro') R FROM DUAL", {}, text("outro"), FieldType::String, "R"},
    {"decode_no_default", "SELECT DECODE(5, 0, 'zero') R FROM DUAL", {}, null(), FieldType::String, "R"},
    {"decode_null_matches_null", "SELECT DECODE(NULL, 1, 'um', NULL, 'nulo', 'outro') R FROM DUAL", {}, text("nulo"), FieldType::String, "R"},
    {"decode_null_bind", "SELECT DECODE(:x, NULL, 'nulo', 'outro') R FROM DUAL", {param("x", QVariant())}, text("nulo"), FieldType::String, "R"},
    {"decode_text_compared_as_number", "SELECT DECODE('01', 1, 'numero', 'texto') R FROM DUAL", {}, text("numero"), FieldType::String, "R"},
    {"decode_number_compared_as_text", "SELECT DECODE(1, '01', 'igual', 'diferente') R FROM DUAL", {}, text("diferente"), FieldType::String, "R"},
    {"decode_keeps_column", "SELECT DECODE(:x, 0, ID, :x) R FROM velso.itens WHERE ID = 2", {param("x", 0.0)}, 2.0, FieldType::Float, "R"},
    {"decode_always_null_after_a_null_search", "SELECT DECODE(LEAST(NULL, 0, 1), NULL, 'nulo', 0, 'zero', 'outro') R FROM DUAL", {}, text("nulo"), FieldType::String, "R"},
    {"decode_in_where", "SELECT COUNT(*) N FROM velso.itens WHERE ID = DECODE(:x, 0, ID, :x)", {param("X", 3.0)}, 1.0, FieldType::Float, "N"},
    {"decode_text_result_types_numbers", "SELECT DECODE(2, 1, 'um', 2, 2) R FROM DUAL", {}, text("2"), FieldType::String, "R"},
    // NVL, TRUNC, ROUND, TO_NUMBER, TO_CHAR
    {"nvl_number", "SELECT NVL(VALOR, -1) V FROM velso.itens WHERE ID = 3", {}, -1.0, FieldType::Float, "V"},
    {"nvl_text", "SELECT NVL(NULL, 'x') V FROM DUAL", {}, text("x"), FieldType::String, "V"},
    {"trunc_date_column", "SELECT TRUNC(CRIADO) D FROM velso.itens WHERE ID = 1", {}, QDateTime(QDate(2024, 1, 10), QTime(0, 0)), FieldType::DateTime, "D"},
    {"trunc_date_month", "SELECT TRUNC(CRIADO, 'MM') D FROM velso.itens WHERE ID = 1", {}, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), FieldType::DateTime, "D"},
    {"trunc_negative_number", "SELECT TRUNC(-2.7) N FROM DUAL", {}, -2.0, FieldType::Float, "N"},
    {"trunc_digits", "SELECT TRUNC(2.789, 2) N FROM DUAL", {}, 2.78, FieldType::Float, "N"},
    {"round_decimal_half_up", "SELECT ROUND(2.675, 2) N FROM DUAL", {}, 2.68, FieldType::Float, "N"},
    {"round_negative_half", "SELECT ROUND(-2.5) N FROM DUAL", {}, -3.0, FieldType::Float, "N"},
    {"to_number_text", "SELECT TO_NUMBER(' 12.5 ') N FROM DUAL", {}, 12.5, FieldType::Float, "N"},
    {"to_number_column_text", "SELECT TO_NUMBER(C_VALUE) N FROM velso.velso_session WHERE N_VALUE = 2", {}, 2.0, FieldType::Float, "N"},
    {"to_char_09_one", "SELECT TO_CHAR(1, '09') T FROM DUAL", {}, text(" 01"), FieldType::String, "T"},
    {"to_char_09_overflow", "SELECT TO_CHAR(123, '09') T FROM DUAL", {}, text("###"), FieldType::String, "T"},
    {"to_char_09_negative", "SELECT TO_CHAR(-5, '09') T FROM DUAL", {}, text("-05"), FieldType::String, "T"},
    {"to_char_999", "SELECT TO_CHAR(5, '999') T FROM DUAL", {}, text("   5"), FieldType::String, "T"},
    {"to_char_decimals", "SELECT TO_CHAR(1234.5, '9G990D00') T FROM DUAL", {}, text(" 1,234.50"), FieldType::String, "T"},
    {"to_char_number_plain", "SELECT TO_CHAR(0.5) T FROM DUAL", {}, text(".5"), FieldType::String, "T"},
    {"to_char_date", "SELECT TO_CHAR(CRIADO, 'DD/MM/YYYY HH24:MI:SS') T FROM velso.itens WHERE ID = 1", {}, text("10/01/2024 12:00:00"), FieldType::String, "T"},
    {"to_date", "SELECT TO_DATE('10/01/2024', 'DD/MM/YYYY') D FROM DUAL", {}, date(2024, 1, 10), FieldType::DateTime, "D"},
    // text functions over all Unicode letters, Oracle positions
    {"upper_accented", "SELECT UPPER('ação') T FROM DUAL", {}, text("AÇÃO"), FieldType::String, "T"},
    {"lower_accented", "SELECT LOWER(NOME) T FROM velso.itens WHERE ID = 1", {}, text("ação"), FieldType::String, "T"},
    {"upper_ascii", "SELECT UPPER('abc') T FROM DUAL", {}, text("ABC"), FieldType::String, "T"},
    {"substr_position_zero", "SELECT SUBSTR('abcdef', 0, 2) T FROM DUAL", {}, text("ab"), FieldType::String, "T"},
    {"substr_negative", "SELECT SUBSTR('abcdef', -3) T FROM DUAL", {}, text("def"), FieldType::String, "T"},
    {"substr_characters", "SELECT SUBSTR(NOME, 2, 2) T FROM velso.itens WHERE ID = 1", {}, text("çã"), FieldType::String, "T"},
    {"substr_past_end", "SELECT SUBSTR('abc', 5) T FROM DUAL", {}, null(), FieldType::String, "T"},
    {"instr_occurrence", "SELECT INSTR('banana', 'an', 1, 2) N FROM DUAL", {}, 4.0, FieldType::Float, "N"},
    {"length_characters", "SELECT LENGTH(NOME) N FROM velso.itens WHERE ID = 1", {}, 4.0, FieldType::Float, "N"},
    {"trim_to_null", "SELECT NVL(TRIM('  '), 'vazio') T FROM DUAL", {}, text("vazio"), FieldType::String, "T"},
    {"ltrim_set", "SELECT LTRIM('xxabc', 'x') T FROM DUAL", {}, text("abc"), FieldType::String, "T"},
    {"initcap", "SELECT INITCAP('frigorífico SUL') T FROM DUAL", {}, text("Frigorífico Sul"), FieldType::String, "T"},
    {"lpad", "SELECT LPAD(7, 3, '0') T FROM DUAL", {}, text("007"), FieldType::String, "T"},
    {"mod_sign_of_dividend", "SELECT MOD(-7, 3) N FROM DUAL", {}, -1.0, FieldType::Float, "N"},
    {"greatest", "SELECT GREATEST(1, 5, 3) N FROM DUAL", {}, 5.0, FieldType::Float, "N"},
    // LIKE is case-sensitive and '*' is an ordinary character
    {"like_case_sensitive", "SELECT COUNT(*) N FROM velso.itens WHERE NOME LIKE 'bola%'", {}, 1.0, FieldType::Float, "N"},
    {"like_star_literal", "SELECT COUNT(*) N FROM velso.itens WHERE NOME LIKE 'Bola*%'", {}, 1.0, FieldType::Float, "N"},
    {"like_star_not_wildcard", "SELECT COUNT(*) N FROM velso.itens WHERE NOME LIKE '*ola%'", {}, 0.0, FieldType::Float, "N"},
    // '' is NULL
    {"empty_literal_is_null", "SELECT COUNT(*) N FROM DUAL WHERE '' IS NULL", {}, 1.0, FieldType::Float, "N"},
    {"empty_bind_is_null", "SELECT NVL(:p, 'nulo') R FROM DUAL", {param("p", QString(""))}, text("nulo"), FieldType::String, "R"},
    {"empty_fetched_is_null", "SELECT TRIM('   ') R FROM DUAL", {}, null(), FieldType::String, "R"},
    // || with NULL and numbers
    {"concat_null_as_empty", "SELECT 'a' || NULL || 'b' R FROM DUAL", {}, text("ab"), FieldType::String, "R"},
    {"concat_all_null", "SELECT NULL || NULL R FROM DUAL", {}, null(), FieldType::String, "R"},
    {"concat_bound_number", "SELECT 'A ' || :dias || ' dias de Vencer' R FROM DUAL", {param("DIAS", 5.0, FieldType::Float)}, text("A 5 dias de Vencer"), FieldType::String, "R"},
    {"concat_fraction", "SELECT 'x' || 5.5 || '/' || 0.5 || '/' || (1 / 4) R FROM DUAL", {}, text("x5.5/.5/.25"), FieldType::String, "R"},
    {"concat_function_operands", "SELECT '(' || TO_CHAR(CODIGO_EMPRESA, '09') || ') - ' || RAZAO_SOCIAL R FROM VELSO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1", {}, text("( 01) - Frigorífico Sul"), FieldType::String, "R"},
    {"concat_case_operand", "SELECT CASE WHEN 1 = 1 THEN 'a' END || - 1 R FROM DUAL", {}, text("a-1"), FieldType::String, "R"},
    // division never truncates
    {"division_integers", "SELECT 7 / 2 R FROM DUAL", {}, 3.5, FieldType::Float, "R"},
    {"division_of_analytic_sums", "SELECT R FROM (SELECT ID, ROUND(SUM(VALOR) OVER () / SUM(ID) OVER (), 2) R FROM velso.itens) WHERE ID = 1", {}, 2.17, FieldType::Float, "R"},
    {"division_aggregates", "SELECT SUM(VALOR) / COUNT(*) / 2 R FROM velso.itens", {}, 13.0 / 3.0 / 2.0, FieldType::Float, "R"},
    // session pseudo-columns, DUAL
    {"user_owner", "SELECT USER U FROM DUAL", {}, text("VELSO"), FieldType::String, "U"},
    {"dual_dummy", "SELECT * FROM DUAL", {}, text("X"), FieldType::String, "DUMMY"},
    // schema-qualified tables referenced by their bare name; derived tables without alias
    {"schema_table_bare_name", "SELECT RAZAO_SOCIAL FROM VELSO_FIS.EMPRESA WHERE EMPRESA.CODIGO_EMPRESA = 123", {}, text("Matriz"), FieldType::String, "RAZAO_SOCIAL"},
    {"derived_table_without_alias", "SELECT COUNT(*) N FROM (SELECT * FROM velso.itens)", {}, 3.0, FieldType::Float, "N"},
    // package routines with and without parentheses
    {"package_function_call", "SELECT velso.permissao_empresa(1) P FROM DUAL", {}, 1.0, FieldType::Float, "P"},
    {"package_call_without_parentheses", "select VELSO.PKG_VELSO.Get_Empresa EMPRESA from dual", {}, 0.0, FieldType::Float, "EMPRESA"},
    // analytic sums and row numbers
    {"sum_over_all", "SELECT S FROM (SELECT ID, SUM(VALOR) OVER () S FROM velso.itens) WHERE ID = 1", {}, 13.0, FieldType::Float, "S"},
    {"sum_over_partition", "SELECT S FROM (SELECT ID, SUM(VALOR) OVER (PARTITION BY CASE WHEN ID > 1 THEN 1 ELSE 0 END) S FROM velso.itens) WHERE ID = 3", {}, 3.0, FieldType::Float, "S"},
    {"row_number_inside_nvl", "SELECT L FROM (SELECT ID, NVL(VALOR, ROW_NUMBER() OVER (ORDER BY ID DESC)) L FROM velso.itens) WHERE ID = 3", {}, 1.0, FieldType::Float, "L"},
    // names and types of result columns
    {"unquoted_alias_upper", "select razao_social nome from velso_fis.empresa where codigo_empresa = 1", {}, text("Frigorífico Sul"), FieldType::String, "NOME"},
    {"quoted_alias_as_written", "SELECT 1 \"Abc\" FROM DUAL", {}, 1.0, FieldType::Float, "Abc"},
    {"expression_named_as_oracle", "SELECT count( 1 ) FROM DUAL", {}, 1.0, FieldType::Float, "COUNT(1)"},
    {"number_is_float", "SELECT ID FROM velso.itens WHERE ID = 2", {}, 2.0, FieldType::Float, "ID"},
    {"date_column_is_datetime", "SELECT CRIADO FROM velso.itens WHERE ID = 1", {}, date(2024, 1, 10, 12), FieldType::DateTime, "CRIADO"},
    {"null_date_column", "SELECT CRIADO FROM velso.itens WHERE ID = 3", {}, null(), FieldType::DateTime, "CRIADO"},
    {"date_plus_days_is_a_date", "SELECT CRIADO + 1 D FROM velso.itens WHERE ID = 1", {}, QDateTime(QDate(2024, 1, 11), QTime(12, 0)), FieldType::DateTime, "D"},
    {"date_minus_date_is_a_number", "SELECT (CRIADO + 1.5) - CRIADO D FROM velso.itens WHERE ID = 1", {}, 1.5, FieldType::Float, "D"},
    // binds: case-insensitive names, one parameter per name, numeric names
    {"bind_repeated_any_case", "SELECT :Valor + :VALOR R FROM DUAL", {param("valor", 2.0)}, 4.0, FieldType::Float, "R"},
    {"bind_numeric_name", "SELECT NOME FROM velso.itens WHERE ID = :1", {param("1", QString("2"), FieldType::String)}, text("Bola*"), FieldType::String, "NOME"},
    {"bind_null_is_null", "SELECT NVL(:ausente, 'nulo') R FROM DUAL", {param("ausente", QVariant())}, text("nulo"), FieldType::String, "R"},
    {"bind_datetime", "SELECT COUNT(*) N FROM velso.itens WHERE CRIADO = :d", {param("d", QDateTime(QDate(2024, 1, 10), QTime(12, 0)))}, 1.0, FieldType::Float, "N"},
    {"bind_number_against_text_column", "SELECT COUNT(*) N FROM velso.velso_session WHERE C_VALUE = :v", {param("v", 2.0, FieldType::Float)}, 1.0, FieldType::Float, "N"},
    // where the two back ends disagreed under differential fuzzing, each at its smallest
    {"null_result_keeps_number_type", "SELECT MOD(1, NULL) R FROM DUAL", {}, null(), FieldType::Float, "R"},
    {"null_arithmetic_is_a_number", "SELECT NULL + - NULL R FROM DUAL", {}, null(), FieldType::Float, "R"},
    {"null_rounded_is_a_number", "SELECT ROUND(NULL, 1) R FROM DUAL", {}, null(), FieldType::Float, "R"},
    {"date_less_null_truncated_is_a_date", "SELECT TO_DATE(NULL) - TRUNC(NULL, 3) D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    {"null_date_in_add_months", "SELECT ADD_MONTHS(NULL, 1) D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    {"null_case_compared_with_number", "SELECT COUNT(*) N FROM DUAL WHERE CASE WHEN 1 = 1 THEN NULL END <> 1", {}, 0.0, FieldType::Float, "N"},
    {"date_concatenated_as_text", "SELECT 'a' || TO_DATE('2024-01-01', 'YYYY-MM-DD') R FROM DUAL", {}, text("a01-JAN-24"), FieldType::String, "R"},
    {"date_difference_in_whole_seconds", "SELECT (TO_DATE('2024-01-01', 'YYYY-MM-DD') - TO_DATE('2023-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS')) * 86400 R FROM DUAL", {}, 1.0, FieldType::Float, "R"},
    {"one_second_in_days", "SELECT (TO_DATE('2024-01-01', 'YYYY-MM-DD') - TO_DATE('2023-12-31 23:59:59', 'YYYY-MM-DD HH24:MI:SS')) * 1e9 R FROM DUAL", {}, 1e9 / 86400, FieldType::Float, "R"},
    {"group_by_signed_constant", "SELECT COUNT(*) N FROM velso.itens GROUP BY -(-7)", {}, 3.0, FieldType::Float, "N"},
    {"moved_date_rounds_to_the_second", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') - 0.001 D FROM DUAL", {}, QDateTime(QDate(2023, 12, 31), QTime(23, 58, 34)), FieldType::DateTime, "D"},
    {"moved_date_rounds_at_each_step", "SELECT (1 - 123.456789012345) + (0.001 + TO_DATE('2024-01-01', 'YYYY-MM-DD')) D FROM DUAL", {}, QDateTime(QDate(2023, 8, 31), QTime(13, 3, 39)), FieldType::DateTime, "D"},
    {"mod_of_decimals", "SELECT MOD(1, 0.1) R FROM DUAL", {}, 0.0, FieldType::Float, "R"},
    {"mod_of_ceil", "SELECT MOD(7, CEIL(2)) R FROM DUAL", {}, 1.0, FieldType::Float, "R"},
    {"group_by_number_constant", "SELECT COUNT(*) N FROM velso.itens GROUP BY 1", {}, 3.0, FieldType::Float, "N"},
    {"group_by_text_constant", "SELECT COUNT(*) N FROM velso.itens GROUP BY 'a'", {}, 3.0, FieldType::Float, "N"},
    {"instr_backwards_occurrence", "SELECT INSTR('CORPORATE FLOOR', 'OR', -3, 2) N FROM DUAL", {}, 2.0, FieldType::Float, "N"},
    {"instr_backwards_from_match_start", "SELECT INSTR('CORPORATE FLOOR', 'OR', -2) N FROM DUAL", {}, 14.0, FieldType::Float, "N"},
    {"instr_null_position", "SELECT INSTR('abc', 'b', NULL, 1) N FROM DUAL", {}, null(), FieldType::Float, "N"},
    {"substr_length_beyond_integers", "SELECT SUBSTR('abc', 2, 99999999999) T FROM DUAL", {}, text("bc"), FieldType::String, "T"},
    {"lpad_at_most_4000", "SELECT LENGTH(LPAD('a', 99999999999)) N FROM DUAL", {}, 4000.0, FieldType::Float, "N"},
    {"trunc_digits_beyond_number", "SELECT TRUNC(1, 12345678901234) N FROM DUAL", {}, 1.0, FieldType::Float, "N"},
    {"null_divided_by_zero", "SELECT NULL / 0 R FROM DUAL", {}, null(), FieldType::Float, "R"},
    {"trunc_date_before_1900", "SELECT TRUNC(TO_DATE('1800-03-01 18:00:00', 'YYYY-MM-DD HH24:MI:SS')) D FROM DUAL", {}, date(1800, 3, 1), FieldType::DateTime, "D"},
    {"date_before_christ", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') - 1000000 D FROM DUAL", {}, QDateTime(QDate(-715, 2, 3), QTime(0, 0)), FieldType::DateTime, "D"},
    {"heading_beyond_63_bytes", "SELECT NVL(1, 2) + NVL(3, 4) + NVL(5, 6) + NVL(7, 8) + NVL(9, 10) + NVL(11, 12) + NVL(13, 14) FROM DUAL", {}, 49.0, FieldType::Float, "NVL(1,2)+NVL(3,4)+NVL(5,6)+NVL(7,8)+NVL(9,10)+NVL(11,12)+NVL(13,14)"},
    {"year_before_christ_as_text", "SELECT (TO_DATE('2024-01-01', 'YYYY-MM-DD') - 1000000) || '|' || TO_CHAR(TO_DATE('2024-01-01', 'YYYY-MM-DD') - 1000000, 'YYYY YYY Y') R FROM DUAL", {}, text("03-FEB-15|0715 715 5"), FieldType::String, "R"},
    {"sum_of_null", "SELECT SUM(NULL) S FROM velso.itens", {}, null(), FieldType::Float, "S"},
    {"product_of_whole_numbers", "SELECT 1000000 * 1000000 R FROM DUAL", {}, 1e12, FieldType::Float, "R"},
    {"date_made_then_concatenated", "SELECT 1 + TO_DATE('2024-01-01', 'YYYY-MM-DD') || '!' R FROM DUAL", {}, text("02-JAN-24!"), FieldType::String, "R"},
    {"product_of_whole_number_choices", "SELECT CASE WHEN 1 = 1 THEN 1000000 END * DECODE(1, 1, 1000000) * NVL(NULL, 3) R FROM DUAL", {}, 3e12, FieldType::Float, "R"},
    {"simple_case_of_null", "SELECT CASE NULL WHEN 1 THEN 'um' ELSE 'outro' END R FROM DUAL", {}, text("outro"), FieldType::String, "R"},
    {"round_month_from_the_16th", "SELECT ROUND(TO_DATE('2024-05-16 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'MM') D FROM DUAL", {}, date(2024, 6, 1), FieldType::DateTime, "D"},
    {"round_month_before_the_16th", "SELECT ROUND(TO_DATE('2024-02-15 23:59:59', 'YYYY-MM-DD HH24:MI:SS'), 'MONTH') D FROM DUAL", {}, date(2024, 2, 1), FieldType::DateTime, "D"},
    {"round_year_from_july", "SELECT ROUND(TO_DATE('2024-07-01 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'YYYY') D FROM DUAL", {}, date(2025, 1, 1), FieldType::DateTime, "D"},
    {"round_year_before_july", "SELECT ROUND(TO_DATE('2024-06-30 23:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'YEAR') D FROM DUAL", {}, date(2024, 1, 1), FieldType::DateTime, "D"},
    {"round_quarter_from_its_second_month_16th", "SELECT ROUND(TO_DATE('2024-08-16 00:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'Q') D FROM DUAL", {}, date(2024, 10, 1), FieldType::DateTime, "D"},
    {"round_quarter_before_its_second_month_16th", "SELECT ROUND(TO_DATE('2024-08-15 18:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'Q') D FROM DUAL", {}, date(2024, 7, 1), FieldType::DateTime, "D"},
    {"round_hour_at_the_half_hour", "SELECT ROUND(TO_DATE('2024-01-10 12:30:00', 'YYYY-MM-DD HH24:MI:SS'), 'HH24') D FROM DUAL", {}, QDateTime(QDate(2024, 1, 10), QTime(13, 0)), FieldType::DateTime, "D"},
    {"round_minute_before_the_half_minute", "SELECT ROUND(TO_DATE('2024-01-10 12:29:29', 'YYYY-MM-DD HH24:MI:SS'), 'MI') D FROM DUAL", {}, QDateTime(QDate(2024, 1, 10), QTime(12, 29)), FieldType::DateTime, "D"},
    {"trunc_iso_week", "SELECT TRUNC(TO_DATE('2024-01-14 23:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'IW') D FROM DUAL", {}, date(2024, 1, 8), FieldType::DateTime, "D"},
    {"round_iso_week_from_thursday_noon", "SELECT ROUND(TO_DATE('2024-01-11 12:00:00', 'YYYY-MM-DD HH24:MI:SS'), 'IW') D FROM DUAL", {}, date(2024, 1, 15), FieldType::DateTime, "D"},
    {"last_day_before_1900", "SELECT LAST_DAY(TO_DATE('1800-03-01 18:00:00', 'YYYY-MM-DD HH24:MI:SS')) D FROM DUAL", {}, QDateTime(QDate(1800, 3, 31), QTime(18, 0)), FieldType::DateTime, "D"},
    {"add_months_to_a_last_day_before_1900", "SELECT ADD_MONTHS(TO_DATE('1800-02-28 18:00:00', 'YYYY-MM-DD HH24:MI:SS'), 1) D FROM DUAL", {}, QDateTime(QDate(1800, 3, 31), QTime(18, 0)), FieldType::DateTime, "D"},
    {"date_less_null_is_null", "SELECT TO_DATE('2024-01-01', 'YYYY-MM-DD') - NULL D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    {"null_plus_date_is_null", "SELECT NULL + TO_DATE('2024-01-01', 'YYYY-MM-DD') D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    // an expression that is always NULL takes the type of where it stands
    {"always_null_column_in_a_union", "SELECT COUNT(*) N FROM (SELECT CASE WHEN 1 = 1 THEN NULL END C FROM DUAL UNION SELECT 1 FROM DUAL)", {}, 2.0, FieldType::Float, "N"},
    {"decode_of_an_always_null_value", "SELECT DECODE(DECODE(1, 1, NULL), 3, 'tres', 'outro') R FROM DUAL", {}, text("outro"), FieldType::String, "R"},
    {"greatest_with_max_of_null", "SELECT GREATEST(1, MAX(NULL)) R FROM velso.itens", {}, null(), FieldType::Float, "R"},
    {"null_date_less_days_beyond_any_date", "SELECT TO_DATE(NULL) - 12345678901234 D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    {"days_beyond_any_date_plus_a_null_date", "SELECT 12345678901234 + TO_DATE(NULL) D FROM DUAL", {}, null(), FieldType::DateTime, "D"},
    {"greatest_of_a_null_first", "SELECT GREATEST(NULL, 1) R FROM DUAL", {}, null(), FieldType::String, "R"},
    {"least_of_an_always_null_case", "SELECT LEAST(CASE WHEN 1 > 2 THEN NULL END, 1) R FROM DUAL", {}, null(), FieldType::String, "R"},
    {"max_of_null_in_arithmetic", "SELECT MAX(NULL) + 1 R FROM velso.itens", {}, null(), FieldType::Float, "R"},
    {"min_of_null_as_a_case_result", "SELECT CASE WHEN 1 = 1 THEN 2 ELSE MIN(NULL) END R FROM velso.itens", {}, 2.0, FieldType::Float, "R"},
    {"always_null_between_numbers", "SELECT COUNT(*) N FROM velso.itens WHERE GREATEST(NULL, 1) BETWEEN 1 AND 2", {}, 0.0, FieldType::Float, "N"},
    {"nvl2_null_second_takes_the_third_type", "SELECT MAX(R) R FROM (SELECT NVL2(NULL, NULL, 1) R FROM DUAL UNION SELECT 0 FROM DUAL)", {}, 1.0, FieldType::Float, "R"},
    {"nvl2_null_second_not_always_null", "SELECT LEAST(NVL2(NULL, '', 'x'), 'a') R FROM DUAL", {}, text("a"), FieldType::String, "R"},
    {"nvl2_of_an_always_null_value", "SELECT COUNT(*) N FROM velso.itens WHERE NVL2(ID, GREATEST(NULL, 1), 1) IS NULL", {}, 3.0, FieldType::Float, "N"},
    {"grouping_key_in_brackets_after_a_plus", "SELECT MAX(N) N FROM (SELECT 3 + (ID + 0) N FROM velso.itens GROUP BY (ID + 0))", {}, 6.0, FieldType::Float, "N"},
    {"always_null_in_an_in_list", "SELECT COUNT(*) N FROM velso.itens WHERE 1 IN (2, DECODE(ID, 99, NULL))", {}, 0.0, FieldType::Float, "N"},
    {"trunc_date_quarter", "SELECT TRUNC(TO_DATE('2024-05-20', 'YYYY-MM-DD'), 'Q') D FROM DUAL", {}, date(2024, 4, 1), FieldType::DateTime, "D"},
};

class DialectConstructs : public testing::TestWithParam<std::tuple<std::string, Construct>> {};

TEST_P(DialectConstructs, GivesOracleResult) {
    const std::unique_ptr<conformance::Session> session = conformance::openBackEnd(std::get<0>(GetParam()));
    ASSERT_TRUE(session);
    const Construct& c = std::get<1>(GetParam());
    const db::ResultSet r = session->connection().execute(c.sql, c.params);
    ASSERT_EQ(r.columns.size(), r.rows.empty() ? r.columns.size() : r.rows[0].size());
    ASSERT_EQ(r.rows.size(), 1u);
    ASSERT_FALSE(r.columns.empty());
    EXPECT_EQ(r.columns[0].name, c.column);
    EXPECT_EQ(int(r.columns[0].type), int(c.type));
    const QVariant& v = r.rows[0][0];
    if (!c.expected.isValid()) {
        EXPECT_FALSE(v.isValid()) << v.toString().toStdString();
    } else if (c.expected.typeId() == QMetaType::Double) {
        ASSERT_EQ(v.typeId(), QMetaType::Double) << v.toString().toStdString();
        EXPECT_NEAR(v.toDouble(), c.expected.toDouble(), 1e-9);
    } else {
        EXPECT_EQ(v, c.expected) << v.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Oracle, DialectConstructs,
                         testing::Combine(testing::ValuesIn(conformance::backEndNames()), testing::ValuesIn(constructs)),
                         [](const auto& named) { return std::get<0>(named.param) + "_" + std::get<1>(named.param).name; });

} // namespace
