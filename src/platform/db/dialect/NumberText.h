// Numbers as Oracle writes and reads them, independent of the process locale:
// 5 -> "5", 5.5 -> "5.5", 0.5 -> ".5", -0.5 -> "-.5"; decimal rounding of the value's
// 15 significant digits (so ROUND(2.675, 2) is 2.68 as with Oracle's decimal numbers);
// TO_CHAR's number format models ('09', '999G990D00', 'FM9.99', ...).
#pragma once

#include <string>

namespace db::dialect {

// value = 0.digits x 10^exponent; digits without trailing zeros, empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal toDecimal(double x);
double fromDecimal(const Decimal& d);
// Keeps `places` digits after the decimal point (negative: before it), rounding half away
// from zero, or cutting when `truncate`.
Decimal roundDecimal(Decimal d, int places, bool truncate);

std::string numberText(double x);
// A decimal written as numberText writes a number, with every digit it has.
std::string decimalText(const Decimal& d);

// Parses Oracle number text (blanks around, sign, digits, point, exponent). False when
// the text is not a number.
bool parseNumber(const char* text, int length, double& out);

// TO_CHAR(number, format). False when the format model is not one this driver knows.
bool formatNumber(double x, const std::string& format, std::string& out);
// ... of a number's every digit (a run's, read exactly)
bool formatNumber(const Decimal& exact, const std::string& format, std::string& out);

} // namespace db::dialect
