// Number and date formatting with the Brazilian locale pinned, as the reports print them.
#include "format/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

class FormatTest : public ::testing::Test {
protected:
    void SetUp() override { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override { formatting::pinLocale(std::nullopt); }
};

struct PatternCase {
    const char* name;
    const char* pattern;
    double value;
    const char* expected;
};

TEST_F(FormatTest, DisplayPatterns) {
    const PatternCase cases[] = {
        {"boxes", "#,0;-#,0", 1234567, "1.234.567"},
        {"boxes_negative", "#,0;-#,0", -1234, "-1.234"},
        {"boxes_zero", "#,0;-#,0", 0, "0"},
        {"boxes_rounded_half_up", "#,0;-#,0", 2.5, "3"},
        {"weight", "#,0.0;-#,0.0", 1234.56, "1.234,6"},
        {"weight_small", "#,0.0;-#,0.0", 0.04, "0,0"},
        {"weight_negative", "#,0.0;-#,0.0", -0.06, "-0,1"},
        {"weight_half", "#,0.0;-#,0.0", 0.05, "0,1"},
        {"literal_prefix", "Total:,0", 1500, "Total:1.500"},
        {"fixed_two", "0.00", 3.14159, "3,14"},
        {"optional_fraction", "#,##0.##", 12.5, "12,5"},
        {"zero_section", "#,0;-#,0;'zero'", 0, "zero"},
        {"negative_without_section", "0.0", -2.25, "-2,3"},
        {"no_integer_digit", "#.00", 0.5, ",50"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(formatting::formatPattern(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.expected)) << c.name;
}

TEST_F(FormatTest, FixedAndNumberFormats) {
    EXPECT_EQ(formatting::formatFixed(1234.5, 2), "1234,50");
    EXPECT_EQ(formatting::formatNumber(1234.5, 2), "1.234,50");
    EXPECT_EQ(formatting::formatNumber(-1234567.891, 0), "-1.234.568");
    EXPECT_EQ(formatting::formatFixed(-0.001, 2), "0,00");   // no negative zero
    EXPECT_EQ(formatting::formatNumber(999.995, 2), "1.000,00");
}

TEST_F(FormatTest, FloatTextRoundTrip) {
    EXPECT_EQ(formatting::floatToText(12), "12");
    EXPECT_EQ(formatting::floatToText(12.25), "12,25");
    EXPECT_EQ(formatting::floatToText(-0.5), "-0,5");
    EXPECT_EQ(formatting::floatToText(123456789012), "123456789012");

    EXPECT_EQ(formatting::textToFloat("1.234,5"), 1234.5);
    EXPECT_EQ(formatting::textToFloat(" -7 "), -7.0);
    EXPECT_FALSE(formatting::textToFloat("").has_value());
    EXPECT_FALSE(formatting::textToFloat("12a").has_value());
    EXPECT_FALSE(formatting::textToFloat("1,2,3").has_value());
}

TEST_F(FormatTest, DatePatterns) {
    const QDateTime noon(QDate(2026, 3, 7), QTime(14, 5, 9));
    const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0));
    EXPECT_EQ(formatting::formatDateTime("dd/mm/yyyy", noon), "07/03/2026");
    EXPECT_EQ(formatting::formatDateTime("d/m/yy hh:nn:ss", noon), "7/3/26 14:05:09");
    EXPECT_EQ(formatting::dateTimeToText(noon), "07/03/2026 14:05:09");
    EXPECT_EQ(formatting::dateTimeToText(midnight), "15/12/2026");
    EXPECT_EQ(formatting::dateToText(QDate(2027, 1, 2)), "02/01/2027");
}

TEST_F(FormatTest, SeparatorsFollowThePinnedLocale) {
    formatting::pinLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(formatting::formatPattern("#,0.0;-#,0.0", 1234.56), "1,234.6");
    EXPECT_EQ(formatting::textToFloat("1,234.5"), 1234.5);
}

} // namespace
