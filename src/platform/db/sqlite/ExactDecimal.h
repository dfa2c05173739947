// Exact decimal numbers for the sums and averages of NUMBER values (ExactAggregates.h).
//
// A value is coefficient x 10^exponent with at most 38 significant digits, as a NUMBER of
// the ERP's database holds. A double enters as its shortest decimal that reads back as the
// same double (what std::to_chars writes), so 0.1 is one tenth and 0.1 + 0.2 is 0.3.
//
// Limits: sums are exact while the sum and each value fit in 38 significant digits at one
// common scale (weights with up to 6 decimals sum exactly up to 10^32, far beyond grams
// over billions of boxes); beyond that the finer digits are rounded half away from zero,
// as a NUMBER rounds at 38 digits. A magnitude of 10^126 or more, or an infinite value, is
// a numeric overflow (ORA-01426), as with NUMBER.
#pragma once

#include "db/dialect/NumberText.h"

#include <cstdint>
#include <string>

namespace db::sqlite {

__extension__ typedef __int128 Int128;

class ExactDecimal {
public:
    ExactDecimal() = default;
    static ExactDecimal fromInteger(std::int64_t v) { return ExactDecimal(v, 0); }
    // The shortest decimal that reads back as `x`; false when `x` is not finite.
    static bool fromDouble(double x, ExactDecimal& out);
    // A number's text ("-12.5", " 7 ", "1234e-2"), rounded half away from zero beyond 38
    // significant digits, zero below 10^-130; false when it is no such text or 10^126 or more.
    static bool fromText(const char* s, int n, ExactDecimal& out);

    bool isZero() const { return m_coefficient == 0; }
    // How many significant digits the value has, trailing zeros not counted; 0 for zero.
    int digits() const;
    Int128 coefficient() const { return m_coefficient; }
    int exponent() const { return m_exponent; }

    // Exact while within the limits above; false on numeric overflow (the value unchanged).
    bool add(const ExactDecimal& other);
    bool subtract(const ExactDecimal& other);

    // This value divided by `divisor` (> 0), rounded half away from zero to kQuotientDigits
    // significant digits.
    ExactDecimal dividedBy(std::int64_t divisor) const;

    // The product, rounded half away from zero to 38 significant digits when it has more
    // (as the server back end rounds a computed product); false on numeric overflow (the
    // value unchanged).
    bool multiply(const ExactDecimal& other);
    // The quotient by `divisor` (not zero), rounded half away from zero to kQuotientDigits
    // significant digits (a divisor of 38 digits is first rounded to 37); false on numeric
    // overflow or a zero divisor (the value unchanged).
    bool divide(const ExactDecimal& divisor);

    // The value as an integer when it is a whole number within 64 bits.
    bool toInt64(std::int64_t& out) const;
    // The double nearest to the value.
    double toDouble() const;
    // Scientific text, "-12345e-2" for -123.45; "0" for zero.
    std::string text() const;
    // The value's decimal digits, every one (dialect/NumberText.h).
    dialect::Decimal decimal() const;
    // The value as Oracle writes a number, with every digit: "-123.45", ".5".
    std::string oracleText() const;
    // The remainder of this value divided by `divisor` (not zero), of this value's sign, as
    // MOD: exact, however far apart the two scales lie; false for a zero divisor.
    bool remainder(const ExactDecimal& divisor, ExactDecimal& out) const;

    static constexpr int kDigits = 38;
    // Every quotient (a division, an average, a date difference) keeps this many significant
    // digits on both back ends, so that a quotient made text reads alike on either.
    static constexpr int kQuotientDigits = 37;
    static constexpr int kMaxMagnitude = 126;   // |value| < 10^126
    static constexpr int kMinMagnitude = 130;   // a text below 10^-130 reads as zero

private:
    ExactDecimal(Int128 c, int e) : m_coefficient(c), m_exponent(e) {}

    Int128 m_coefficient = 0;   // |coefficient| < 10^38
    int m_exponent = 0;
};

} // namespace db::sqlite
