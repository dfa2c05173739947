// SUM and AVG over NUMBER values as exact decimals: the conversion of each double to its
// shortest decimal, a table of sums and averages with their SQLite types, errors and
// NULLs, window frames, and results that do not depend on the order of the rows, also
// through the multi-threaded sorter.
#include "DialectFixture.h"

#include "db/sqlite/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <random>

using namespace dialecttest;
using db::sqlite::ExactDecimal;

namespace {

// The value of a decimal text, as "digits e exponent" without trailing zeros, so that
// two texts of the same number compare equal.
std::string canonical(const std::string& text) {
    std::string digits;
    int exponent = 0, fraction = 0;
    bool negative = false, point = false;
    size_t i = 0;
    if (i < text.size() && text[i] == '-') negative = true, ++i;
    for (; i < text.size() && text[i] != 'e'; ++i) {
        if (text[i] == '.') point = true;
        else digits += text[i], fraction += point ? 1 : 0;
    }
    if (i < text.size()) exponent = std::stoi(text.substr(i + 1));
    exponent -= fraction;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') digits.pop_back(), ++exponent;
    if (digits.empty()) return "0";
    return (negative ? "-" : "") + digits + "e" + std::to_string(exponent);
}

std::string shortest(double x) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    return std::string(buf, r.ptr);
}

std::string decimalOf(double x) {
    ExactDecimal d;
    EXPECT_TRUE(ExactDecimal::fromDouble(x, d));
    return canonical(d.text());
}

TEST(ExactDecimal, DoublesEnterAsTheirShortestDecimal) {
    for (double x : {0.0, -0.0, 0.1, 0.2, 0.3, 1.0, -1.0, 12.345, 6326944.63, 95221.1, 1e-7, 123456789.012345,
                     9007199254740991.0, 9007199254740993.0, 1e22, 1.7976931348623157e308, 5e-324, 2.5e-300, 0.1 + 0.2})
        EXPECT_EQ(decimalOf(x), canonical(shortest(x))) << shortest(x);
    // Weights of a few decimals, and doubles of every kind.
    std::mt19937_64 random(19);
    for (int i = 0; i < 200000; ++i) {
        const int places = int(random() % 8);
        const double weight = double(std::int64_t(random() % 100000000)) / std::pow(10.0, places);
        double any;
        const std::uint64_t bits = random();
        std::memcpy(&any, &bits, sizeof any);
        for (double x : {weight, -weight, std::isfinite(any) ? any : 1.5, weight / 3})
            ASSERT_EQ(decimalOf(x), canonical(shortest(x))) << shortest(x);
    }
    ExactDecimal d;
    EXPECT_FALSE(ExactDecimal::fromDouble(std::numeric_limits<double>::infinity(), d));
}

TEST(ExactDecimal, SumsBeyondThirtyEightDigitsRoundAndOverflowAtNumbersRange) {
    const auto sum = [](std::initializer_list<double> values, ExactDecimal& total) {
        total = {};
        for (double v : values) {
            ExactDecimal d;
            ExactDecimal::fromDouble(v, d);
            if (!total.add(d)) return false;
        }
        return true;
    };
    ExactDecimal total;
    ASSERT_TRUE(sum({1e20, 0.125, -1e20}, total));
    EXPECT_EQ(total.text(), "125e-3");
    ASSERT_TRUE(sum({1e29, 5e-8}, total));      // 38 digits: exact
    EXPECT_EQ(canonical(total.text()), "1" + std::string(36, '0') + "5e-8");
    ASSERT_TRUE(sum({1e30, 5e-8}, total));      // 39 digits: the last one rounded, half away from zero
    EXPECT_EQ(canonical(total.text()), "1" + std::string(36, '0') + "1e-7");
    ASSERT_TRUE(sum({1e30, 1e-10}, total));
    EXPECT_EQ(canonical(total.text()), "1e30");
    // operands of 38 digits whose sum has few: exact, not each operand rounded first
    ExactDecimal a, b;
    const std::string nines = std::string(38, '9') + "e2", power = "1e40";
    ASSERT_TRUE(ExactDecimal::fromText(power.data(), int(power.size()), a));
    ASSERT_TRUE(ExactDecimal::fromText(nines.data(), int(nines.size()), b));
    ASSERT_TRUE(a.subtract(b));
    EXPECT_EQ(canonical(a.text()), "1e2");
    ASSERT_TRUE(b.add(ExactDecimal::fromInteger(50)));   // 39 digits, a tie: away from zero
    EXPECT_EQ(canonical(b.text()), "1e40");
    EXPECT_FALSE(sum({1e125, 9e125}, total));   // 10^126: beyond NUMBER
    EXPECT_TRUE(sum({1e125, 8e125}, total));
}

// Texts enter digit by digit; sums, products and quotients keep 38 significant digits, rounded
// half away from zero, and refuse (leaving the value) what lies beyond a NUMBER's range.
TEST(ExactDecimal, TextsProductsAndQuotients) {
    const auto read = [](const std::string& text) {
        ExactDecimal d;
        return ExactDecimal::fromText(text.data(), int(text.size()), d) ? canonical(d.text()) : std::string("refused");
    };
    const struct { std::string text, decimal; } texts[] = {
        {"0.001", "1e-3"}, {" -12.50 ", "-125e-1"}, {"+7", "7"}, {".5", "5e-1"}, {"5.", "5"}, {"1234e-2", "1234e-2"},
        {"0", "0"}, {"-0.000", "0"}, {std::string(40, '9'), "1e40"}, {"1" + std::string(39, '0') + "5", "1e40"},
        {"0." + std::string(38, '3') + "5", std::string(37, '3') + "4e-38"},
        {"", "refused"}, {"-", "refused"}, {"1.2.3", "refused"}, {"12a", "refused"}, {"1e", "refused"}, {"1e200", "refused"},
        {"1e-130", "1e-130"}, {"9e-131", "0"}, {"8e-100003", "0"},   // below a NUMBER's magnitude: zero
    };
    for (const auto& c : texts) EXPECT_EQ(read(c.text), c.decimal == "refused" ? c.decimal : canonical(c.decimal)) << c.text;

    const auto op = [](const std::string& a, char how, const std::string& b) {
        ExactDecimal x, y;
        ExactDecimal::fromText(a.data(), int(a.size()), x);
        ExactDecimal::fromText(b.data(), int(b.size()), y);
        const std::string before = x.text();
        const bool ok = how == '*' ? x.multiply(y) : how == '/' ? x.divide(y) : x.add(y);
        if (!ok) return x.text() == before ? std::string("refused") : std::string("changed on refusal");
        return canonical(x.text());
    };
    const struct { std::string a; char how; std::string b; std::string result; } ops[] = {
        {"1.1", '*', "3", "33e-1"},
        {"-0.25", '*', "0.5", "-125e-3"},
        {"123456789012345678", '*', "987654321098765432", "121932631137021794322511812221002896"},
        // 56 digits of product: the exact product rounded to 38 (not the factors first)
        {"3333333333333333333333333333333333333", '*', "3333333333333333333", "11111111111111111109999999999999999999e18"},
        {"-" + std::string(38, '9'), '*', std::string(38, '9'), "-99999999999999999999999999999999999998e38"},
        {"25", '*', "2" + std::string(36, '0') + "1", "50000000000000000000000000000000000003e1"},   // a tie rounds away
        {"1e125", '*', "10", "refused"},
        // trailing zeros are no digits to cut
        {"35541111110000000000000000000000000000e29", '*', "-130443333333338888118", "-463610100355896408988569679098e57"},
        {"10", '*', "1444444444444444444444444444444444444", "14444444444444444444444444444444444440"},
        // sums of values more than 38 places apart: the exact sum rounded once
        {"-1", '+', "8.100000073710000670761006103925155545e-14", "-99999999999991899999926289999329238994e-38"},
        {"1", '+', "-1e-50", "1"},
        {"1", '+', "-1.5e-38", std::string(38, '9') + "e-38"},
        {"-1e40", '+', "1", "-1e40"},
        {"1e10", '+', "-5e-29", "1e10"},
        {"-9", '+', "-5e-38", "-90000000000000000000000000000000000001e-37"},
        {"5e-60", '+', "1e-20", "1e-20"},
        {"0.3", '/', "0.1", "3"},
        {"1", '/', "3", std::string(37, '3') + "e-37"},
        {"2", '/', "3", std::string(36, '6') + "7e-37"},
        {"99", '/', "99", "1"},
        {"-7", '/', "2.5", "-28e-1"},
        {"1", '/', "0.3333333333", "3000000000300000000030000000003e-30"},
        {"1", '/', "0." + std::string(38, '3'), "3"},   // a divisor of 38 digits
        {"14444444444444444444444444444444444440", '/', "1444444444444444444444444444444444444" + std::string(10, '0'), "1e-9"},
        {"12345678901234567890123456789012345678", '/', "7", "1763668414462081127160493827001763668"},
        {"-1", '/', "8", "-125e-3"},
        {"1e125", '/', "0.01", "refused"},
        {"5", '/', "0", "refused"},
    };
    for (const auto& c : ops)
        EXPECT_EQ(op(c.a, c.how, c.b), c.result == "refused" ? c.result : canonical(c.result)) << c.a << ' ' << c.how << ' ' << c.b;
}

// The first column of a one-row SQLite query as "type:value" (doubles to 17 digits), or
// the error's text.
std::string eval(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return std::string("error:") + sqlite3_errmsg(db);
    std::string out;
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        char buf[40];
        switch (sqlite3_column_type(stmt, 0)) {
        case SQLITE_NULL: out = "null"; break;
        case SQLITE_INTEGER: out = "int:" + std::to_string(sqlite3_column_int64(stmt, 0)); break;
        case SQLITE_FLOAT:
            std::snprintf(buf, sizeof buf, "real:%.17g", sqlite3_column_double(stmt, 0));
            out = buf;
            break;
        default: out = std::string("text:") + reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        }
    }
    if (sqlite3_errcode(db) != SQLITE_OK && sqlite3_errcode(db) != SQLITE_ROW && sqlite3_errcode(db) != SQLITE_DONE)
        out = std::string("error:") + sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

// Every row of a query, each double to 17 digits.
std::string rows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    std::string out;
    char buf[40];
    while (sqlite3_step(stmt) == SQLITE_ROW)
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            std::snprintf(buf, sizeof buf, "%.17g ", sqlite3_column_double(stmt, c));
            out += buf;
        }
    EXPECT_EQ(sqlite3_errcode(db), SQLITE_DONE) << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return out;
}

// "real:" and the double nearest to an exact decimal text.
std::string real(const char* exact) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "real:%.17g", std::strtod(exact, nullptr));
    return buf;
}

struct AggregateCase {
    const char* name;
    std::vector<const char*> values;   // SQL literals, one row each
    const char* column;                // X NUMBER or S VARCHAR2
    std::string sum, avg;
};

void PrintTo(const AggregateCase& c, std::ostream* os) { *os << c.name; }

const std::string kInvalid = "error:ORA-01722: invalid number";
const std::string kOverflow = "error:ORA-01426: numeric overflow";

const AggregateCase kAggregateCases[] = {
    {"tenths", {"0.1", "0.2"}, "X", real("0.3"), real("0.15")},
    {"ten tenths", {"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}, "X", real("1"), real("0.1")},
    {"integers stay integers", {"1", "2", "4"}, "X", "int:7", real("2.3333333333333333333333333333333333333")},
    {"integer sum beyond 64 bits", {"9223372036854775807", "1"}, "X", real("9223372036854775808"), real("4611686018427387904")},
    {"a fraction makes it real", {"1", "2", "0.5"}, "X", real("3.5"), real("1.1666666666666666666666666666666666667")},
    {"large and small", {"1e20", "0.125", "-1e20"}, "X", real("0.125"), real("0.041666666666666666666666666666666666667")},
    {"weights in grams", {"6326944.63", "95221.1", "0.07"}, "X", real("6422165.8"), real("2140721.9333333333333333333333333333333")},
    {"nulls skipped", {"NULL", "5", "NULL"}, "X", "int:5", real("5")},
    {"only nulls", {"NULL", "NULL"}, "X", "null", "null"},
    {"no rows", {}, "X", "null", "null"},
    {"number texts", {"'1.5'", "' 2 '"}, "S", real("3.5"), real("1.75")},
    {"empty text is null", {"''", "'3'"}, "S", real("3"), real("3")},
    {"text that is no number", {"'1'", "'abc'"}, "S", kInvalid, kInvalid},
    {"beyond the range of numbers", {"1e125", "9e125"}, "X", kOverflow, kOverflow},
    {"infinite", {"9e999"}, "X", kOverflow, kOverflow},
};

class ExactAggregates : public DialectFixture, public testing::WithParamInterface<AggregateCase> {
protected:
    sqlite3* handle() { return db::sqlite::nativeHandle(connection()); }
    void exec(const std::string& sql) { ASSERT_EQ(sqlite3_exec(handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql; }
};

TEST_P(ExactAggregates, SumAndAverage) {
    const AggregateCase& c = GetParam();
    exec("CREATE TABLE main.V (X NUMBER, S VARCHAR2(10))");
    for (const char* v : c.values) exec(std::string("INSERT INTO main.V (") + c.column + ") VALUES (" + v + ")");
    EXPECT_EQ(eval(handle(), std::string("SELECT SUM(") + c.column + ") FROM main.V"), c.sum);
    EXPECT_EQ(eval(handle(), std::string("SELECT AVG(") + c.column + ") FROM main.V"), c.avg);
}

INSTANTIATE_TEST_SUITE_P(Cases, ExactAggregates, testing::ValuesIn(kAggregateCases),
                         [](const testing::TestParamInfo<AggregateCase>& i) {
                             std::string n = i.param.name;
                             std::replace_if(n.begin(), n.end(), [](char ch) { return !std::isalnum(uchar(ch)); }, '_');
                             return n;
                         });

class ExactSums : public DialectFixture {};

// Through the dialect as the layer runs it: the sum of the weights as the database would
// write it, and window frames that add and take away rows.
TEST_F(ExactSums, DialectStatementsAndWindowFrames) {
    run("INSERT INTO velso.itens (ID, NOME, VALOR) VALUES (4, 'a', 0.1)");
    run("INSERT INTO velso.itens (ID, NOME, VALOR) VALUES (5, 'b', 0.2)");
    run("UPDATE velso.itens SET VALOR = NULL WHERE ID < 4");
    EXPECT_EQ(scalar("SELECT SUM(VALOR) FROM velso.itens"), QVariant(0.3));
    EXPECT_EQ(scalar("SELECT NVL(SUM(VALOR), 0) + 0 FROM velso.itens WHERE ID > 9"), QVariant(0.0));
    const db::ResultSet frames = run("SELECT ID, SUM(VALOR) OVER (ORDER BY ID ROWS BETWEEN 1 PRECEDING AND CURRENT ROW) S,"
                                     " SUM(VALOR) OVER () T FROM velso.itens ORDER BY ID");
    ASSERT_EQ(frames.rows.size(), 5u);
    const QVariant expected[] = {QVariant(), QVariant(), QVariant(), QVariant(0.1), QVariant(0.3)};
    for (size_t r = 0; r < 5; ++r) {
        EXPECT_EQ(frames.rows[r][1], expected[r]) << r;
        EXPECT_EQ(frames.rows[r][2], QVariant(0.3)) << r;
    }
}

// The same boxes written in three orders, grouped through the sorter with worker threads
// and without: every sum and average is the same double, byte for byte, and the exact one.
TEST_F(ExactSums, ResultsDoNotDependOnTheOrderOfTheRows) {
    sqlite3* h = db::sqlite::nativeHandle(connection());
    std::mt19937 random(5);
    std::vector<std::pair<int, int>> boxes;   // group, grams
    long long grams[3] = {};
    for (int i = 0; i < 60000; ++i) {
        boxes.emplace_back(i % 3, 1000 + int(random() % 40000));
        grams[i % 3] += boxes.back().second;
    }
    std::vector<std::string> results;
    for (int order = 0; order < 3; ++order) {
        if (order > 0) std::shuffle(boxes.begin(), boxes.end(), random);
        const std::string table = "main.B" + std::to_string(order);
        ASSERT_EQ(sqlite3_exec(h, ("CREATE TABLE " + table + " (G INTEGER, PESO NUMBER); BEGIN").c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(h, ("INSERT INTO " + table + " VALUES (?, ?)").c_str(), -1, &insert, nullptr);
        for (const auto& [group, weight] : boxes) {
            sqlite3_bind_int(insert, 1, group);
            sqlite3_bind_double(insert, 2, weight / 1000.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        ASSERT_EQ(sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        for (const char* threads : {"PRAGMA threads=0", "PRAGMA threads=4"}) {
            sqlite3_exec(h, "PRAGMA main.cache_size=-1024", nullptr, nullptr, nullptr);
            sqlite3_exec(h, threads, nullptr, nullptr, nullptr);
            std::string out;
            for (int g = 0; g < 3; ++g) {
                const std::string where = " FROM " + table + " WHERE G = " + std::to_string(g);
                out += eval(h, "SELECT SUM(PESO)" + where) + " " + eval(h, "SELECT AVG(PESO)" + where) + " ";
                EXPECT_EQ(eval(h, "SELECT SUM(PESO)" + where), real((std::to_string(grams[g]) + "e-3").c_str()));
            }
            // Groups made through the sorter (wide keys, a small buffer: it spills and merges).
            out += rows(h, "SELECT ROUND(PESO) % 7, G, SUM(PESO), AVG(PESO) FROM " + table
                               + " GROUP BY ROUND(PESO) % 7, G, printf('%60d', G) ORDER BY 1, 2");
            results.push_back(out);
        }
    }
    for (const std::string& r : results) EXPECT_EQ(r, results.front());
}

} // namespace
