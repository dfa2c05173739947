// The library's number formatting as the windows use it, pinned to pt_BR: the fixed and
// display forms of the numeric edit and the conversions it relies on.
#include "format/FormatSettings.h"

#include <gtest/gtest.h>

namespace {

// Checks number-to-text and text-to-number conversion in the Brazilian format, where a comma marks
// the decimals and a point groups thousands. SetUp pins the locale before each test and TearDown
// clears the pin, so the expected strings do not depend on the machine's settings and later tests
// do not inherit them.
class WindowFormats : public ::testing::Test {
protected:
    void SetUp() override { formatting::pinLocale(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    void TearDown() override { formatting::pinLocale(std::nullopt); }
};

TEST_F(WindowFormats, FixedAndNumberForms) {
    // Each row pairs the ungrouped form with the grouped one. With no decimals -2.5 becomes -3, so
    // halves go away from zero and not to the even neighbour -2.
    const struct { const char* name; double value; int decimals; const char* fixed; const char* number; } cases[] = {
        {"page_1234", 1234, 0, "1234", "1.234"},
        {"three_digits", 999, 0, "999", "999"},
        {"seven_digits", 1234567.25, 2, "1234567,25", "1.234.567,25"},
        {"negative_grouped", -1234.5, 1, "-1234,5", "-1.234,5"},
        {"zero_two_decimals", 0, 2, "0,00", "0,00"},
        {"rounds_half_away", -2.5, 0, "-3", "-3"},
        {"small_fraction", 0.05, 1, "0,1", "0,1"},
        {"large", 123456789012.0, 0, "123456789012", "123.456.789.012"},
        {"many_decimals", 1.5, 6, "1,500000", "1,500000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatting::formatFixed(c.value, c.decimals), QString::fromUtf8(c.fixed)) << c.name;
        EXPECT_EQ(formatting::formatNumber(c.value, c.decimals), QString::fromUtf8(c.number)) << c.name;
    }
}

TEST_F(WindowFormats, ReportDisplayPatterns) {
    EXPECT_EQ(formatting::formatPattern("#,0;-#,0", 1234567), "1.234.567");
    // -0.4 rounds to zero, and zero must come out without the minus sign of the negative section.
    EXPECT_EQ(formatting::formatPattern("#,0;-#,0", -0.4), "0");
    EXPECT_EQ(formatting::formatPattern("#,0.0;-#,0.0", -1234.56), "-1.234,6");
    // 999.96 becomes 1000.0 at one decimal, so grouping has to look at the rounded value to put in
    // the point.
    EXPECT_EQ(formatting::formatPattern("#,0.0;-#,0.0", 999.96), "1.000,0");
}

TEST_F(WindowFormats, DigitStringsOfTheNumericEditConvert) {
    EXPECT_EQ(formatting::textToFloat("0"), 0.0);
    EXPECT_EQ(formatting::textToFloat("01234,50"), 1234.5);
    EXPECT_EQ(formatting::textToFloat("07,"), 7.0);     // a separator with no digits after it
    EXPECT_EQ(formatting::textToFloat("0,5"), 0.5);
    EXPECT_EQ(formatting::textToFloat("0000000000000000000012"), 12.0);
}

} // namespace
