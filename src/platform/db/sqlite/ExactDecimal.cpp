// Exact decimal numbers: see ExactDecimal.h.
#include "db/sqlite/ExactDecimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace db::sqlite {

namespace {

// Unsigned counterpart of Int128. Twice a value below 10^38 fits in it but can pass the signed
// maximum of about 1.7 x 10^38, so the rounding tests are done unsigned.
__extension__ typedef unsigned __int128 UInt128;

struct Powers {
    // 10^0 to 10^38. The next power would overflow a signed 128-bit integer, so the table ends
    // here and pow10, which checks nothing, needs an index from 0 to 38.
    Int128 p[39];
    constexpr Powers() : p{} {
        p[0] = 1;
        for (int i = 1; i < 39; ++i) p[i] = p[i - 1] * 10;
    }
};
constexpr Powers kPowers;

constexpr Int128 pow10(int n) { return kPowers.p[n]; }
// Exclusive bound of a coefficient's magnitude: results that reach it are brought back to 38
// digits by moving a digit into the exponent.
constexpr Int128 kLimit = pow10(ExactDecimal::kDigits);

// Negates in unsigned arithmetic, which is defined even for the smallest Int128.
UInt128 magnitude(Int128 c) { return c < 0 ? UInt128(0) - UInt128(c) : UInt128(c); }

// Number of decimal digits of |c| (< 10^38); 0 for zero.
int digitCount(Int128 c) {
    const UInt128 u = magnitude(c);
    int n = 0;
    while (n < ExactDecimal::kDigits && u >= UInt128(pow10(n))) ++n;
    return n;
}

// c x 10^e with the trailing zeros of c moved into e: the same value in fewer digits.
void stripZeros(Int128& c, int& e) {
    // The test for zero ends the loop, as 0 % 10 is 0 forever. 1200 x 10^-2 becomes 12 x 10^0.
    while (c != 0 && c % 10 == 0) {
        c /= 10;
        ++e;
    }
}

// c x 10^from as a coefficient of 10^to (to > from), rounded half away from zero.
Int128 roundTo(Int128 c, int from, int to) {
    const int shift = to - from;
    // Past 38 places a coefficient below 10^38 is less than a tenth of the unit, so it rounds to
    // zero; the power table ends there too.
    if (shift > ExactDecimal::kDigits) return 0;
    const UInt128 unit = UInt128(pow10(shift));
    const UInt128 u = magnitude(c);
    UInt128 q = u / unit;
    // 1250 moved from 10^-3 to 10^-1 has unit 100: quotient 12, remainder 50, doubled 100, so it
    // gives 13. -1250 gives -13, as the sign is put back afterwards.
    if ((u % unit) * 2 >= unit) ++q;
    return c < 0 ? -Int128(q) : Int128(q);
}

// The 256-bit product hi:lo of two magnitudes below 2^128.
void wideProduct(UInt128 a, UInt128 b, UInt128& hi, UInt128& lo) {
    const UInt128 mask = ~std::uint64_t(0);
    const UInt128 a0 = a & mask, a1 = a >> 64, b0 = b & mask, b1 = b >> 64;
    const UInt128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const UInt128 middle = (p00 >> 64) + (p01 & mask) + (p10 & mask);   // below 3 x 2^64
    lo = (middle << 64) | (p00 & mask);
    hi = p11 + (p01 >> 64) + (p10 >> 64) + (middle >> 64);
}

// hi:lo divided by ten in place; the remainder, the digit let go.
int wideDivideBy10(UInt128& hi, UInt128& lo) {
    std::uint64_t limbs[4] = {std::uint64_t(hi >> 64), std::uint64_t(hi), std::uint64_t(lo >> 64), std::uint64_t(lo)};
    UInt128 r = 0;
    for (std::uint64_t& limb : limbs) {
        const UInt128 cur = (r << 64) | limb;
        limb = std::uint64_t(cur / 10);
        r = cur % 10;
    }
    hi = (UInt128(limbs[0]) << 64) | limbs[1];
    lo = (UInt128(limbs[2]) << 64) | limbs[3];
    return int(r);
}

// The 256-bit magnitude hi:lo x 10^exponent rounded half away from zero to 38 digits: the
// coefficient, its exponent moved by the digits let go (the first of them decides).
UInt128 roundWide(UInt128 hi, UInt128 lo, int& exponent) {
    int dropped = 0;
    while (hi != 0 || lo >= UInt128(kLimit)) {
        dropped = wideDivideBy10(hi, lo);
        ++exponent;
    }
    if (dropped >= 5 && ++lo == UInt128(kLimit)) {
        lo /= 10;
        ++exponent;
    }
    return lo;
}

// A quotient q with remainder r of divisor d (q x 10^exponent so far) rounded half away
// from zero to ExactDecimal::kQuotientDigits significant digits: whatever the dividend's
// length, every quotient keeps the same number of digits, as the server back end's do.
void roundQuotient(UInt128& q, UInt128 r, UInt128 d, int& exponent) {
    bool up = r != 0 && r >= d - r;   // r / d >= 1/2, without overflowing 2r
    while (digitCount(Int128(q)) > ExactDecimal::kQuotientDigits) {
        // the digit let go decides (the remainder below it only breaks no tie: >= 5 rounds up)
        up = q % 10 >= 5;
        q /= 10;
        ++exponent;
    }
    if (up && digitCount(Int128(++q)) > ExactDecimal::kQuotientDigits) {
        q /= 10;
        ++exponent;
    }
}

// Powers of ten that doubles hold exactly.
constexpr double kExactPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr double kTwo53 = 9007199254740992.0;

} // namespace

bool ExactDecimal::fromDouble(double x, ExactDecimal& out) {
    if (!std::isfinite(x)) return false;
    // Most values (weights, quantities) have a few decimals: x = r / 10^k exactly when the
    // division, correctly rounded, gives x back, and the smallest such k is the shortest.
    if (std::fabs(x) < kTwo53) {
        for (int k = 0; k < int(std::size(kExactPowers)); ++k) {
            const double scaled = std::nearbyint(x * kExactPowers[k]);
            // From 2^53 on, the scaled value is no longer sure to be exact, and a larger k only
            // makes it bigger, so the shortest-digits path below takes over.
            if (std::fabs(scaled) >= kTwo53) break;
            if (scaled / kExactPowers[k] == x) {
                out = ExactDecimal(Int128(std::int64_t(scaled)), -k);
                return true;
            }
        }
    }
    // Without a precision, to_chars writes the fewest digits that read back as x. That is 17 at
    // most, so they fit a 64-bit integer.
    char buf[40];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::int64_t digits = 0;
    int count = 0;
    for (; p < written.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        digits = digits * 10 + (*p - '0');
        ++count;
    }
    int exponent = 0;
    if (p < written.ptr) {
        const char* e = p + 1;
        // from_chars does not accept a leading plus sign, which to_chars writes for exponents such
        // as e+20.
        if (e < written.ptr && *e == '+') ++e;
        std::from_chars(e, written.ptr, exponent);
    }
    // The point stands after the first digit, but the digits were gathered as a whole number:
    // 1.5e+20 gives 15 and 20 - 1 = 19, so 15 x 10^19.
    exponent -= count - 1;
    while (digits != 0 && digits % 10 == 0) {
        digits /= 10;
        ++exponent;
    }
    out = ExactDecimal(negative ? -Int128(digits) : Int128(digits), digits == 0 ? 0 : exponent);
    return true;
}

// Gathers the digits into c and the scale into exponent in one pass: "12.50" becomes 1250 x 10^-2.
// Returns false for text that is not a number or is too large, and leaves out as it was.
bool ExactDecimal::fromText(const char* s, int n, ExactDecimal& out) {
    int i = 0;
    const auto blank = [&](int at) { return at < n && (s[at] == ' ' || s[at] == '\t' || s[at] == '\n' || s[at] == '\r'); };
    while (blank(i)) ++i;
    while (n > i && blank(n - 1)) --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    Int128 c = 0;
    // kept counts the digits stored in c, seen also the zeros skipped, so that "0" is a number and
    // "." is not.
    int kept = 0, exponent = 0, seen = 0;
    bool point = false, roundUp = false, dropped = false;
    for (; i < n && (s[i] == '.' || (s[i] >= '0' && s[i] <= '9')); ++i) {
        if (s[i] == '.') {
            if (point) return false;
            point = true;
            continue;
        }
        ++seen;
        const int d = s[i] - '0';
        // Leading zeros use none of the 38 digits, yet after the point they still move the scale:
        // "0.005" becomes 5 x 10^-3.
        if (kept == 0 && d == 0) {
            if (point) --exponent;
            continue;
        }
        if (kept < kDigits) {
            c = c * 10 + d;
            ++kept;
            if (point) --exponent;
        } else {
            // The first digit dropped alone decides the rounding, half away from zero. Digits
            // dropped before the point raise the exponent, so a 40-digit integer keeps its size.
            if (!dropped) roundUp = d >= 5;
            dropped = true;
            if (!point) ++exponent;
        }
    }
    if (seen == 0) return false;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool minus = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
        int e = 0, count = 0;
        // The cap keeps a long run of exponent digits from overflowing int.
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i, ++count) e = std::min(e * 10 + (s[i] - '0'), 100000);
        if (count == 0) return false;
        exponent += minus ? -e : e;
    }
    if (i != n) return false;
    // 38 nines rounded up give 10^38, one digit too many; dividing by ten is then exact.
    if (roundUp && ++c == kLimit) {
        c /= 10;
        ++exponent;
    }
    // below a NUMBER's smallest magnitude (10^-130) the value is zero, as in Oracle
    if (c != 0 && digitCount(c) + exponent <= -kMinMagnitude) c = 0;
    // Zero loses its exponent, so "0e999" reads as 0 and is not refused for its size.
    if (c == 0) exponent = 0;
    else if (digitCount(c) + exponent > kMaxMagnitude) return false;
    out = ExactDecimal(negative ? -c : c, exponent);
    return true;
}

// Counts significant digits on copies, without trailing zeros: 1200 has 2. The stored value keeps
// its scale.
int ExactDecimal::digits() const {
    Int128 c = m_coefficient;
    int e = m_exponent;
    stripZeros(c, e);
    return digitCount(c);
}

bool ExactDecimal::add(const ExactDecimal& other) {
    if (other.m_coefficient == 0) return true;
    // The common case: the other value's scale is this one's or coarser.
    const int shift = other.m_exponent - m_exponent;
    if (shift >= 0 && shift < kDigits && m_exponent <= kMaxMagnitude - kDigits) {
        Int128 scaled, sum;
        if (!__builtin_mul_overflow(other.m_coefficient, pow10(shift), &scaled)
            && !__builtin_add_overflow(m_coefficient, scaled, &sum) && sum < kLimit && sum > -kLimit) {
            m_coefficient = sum;
            return true;
        }
    }
    if (m_coefficient == 0) {
        if (digitCount(other.m_coefficient) + other.m_exponent > kMaxMagnitude) return false;
        *this = other;
        return true;
    }
    // Scales up to 38 places apart: the exact sum on the finer one, in 256 bits, rounded
    // once to 38 digits (1e40 less 9.99...9e39, 38 nines, is 100, not what rounding each
    // operand first would leave)
    const bool coarserHere = m_exponent > other.m_exponent;
    const ExactDecimal& coarse = coarserHere ? *this : other;
    const ExactDecimal& fine = coarserHere ? other : *this;
    const int apart = coarse.m_exponent - fine.m_exponent;
    if (apart <= kDigits) {
        UInt128 ch, cl;
        wideProduct(magnitude(coarse.m_coefficient), UInt128(pow10(apart)), ch, cl);
        const UInt128 fh = 0, fl = magnitude(fine.m_coefficient);
        const bool coarseNegative = coarse.m_coefficient < 0, fineNegative = fine.m_coefficient < 0;
        UInt128 hi, lo;
        bool negative = coarseNegative;
        if (coarseNegative == fineNegative) {
            lo = cl + fl;
            hi = ch + fh + (lo < cl ? 1 : 0);
        } else if (ch == 0 && cl < fl) {
            lo = fl - cl;
            hi = 0;
            negative = fineNegative;
        } else {
            lo = cl - fl;
            hi = ch - fh - (cl < fl ? 1 : 0);
        }
        int exponent = fine.m_exponent;
        const UInt128 rounded = roundWide(hi, lo, exponent);
        const Int128 sum = negative ? -Int128(rounded) : Int128(rounded);
        if (sum != 0 && digitCount(sum) + exponent > kMaxMagnitude) return false;
        m_coefficient = sum;
        m_exponent = sum == 0 ? 0 : exponent;
        return true;
    }
    // Farther apart: the fine value lies wholly below the coarse one's last digit. On the
    // scale two digits below the sum's 38th (which cancellation can move one place down),
    // the fine value cut toward the sum's zero-side floor: what is cut is less than a unit
    // of that scale, added to the magnitude, and so never decides a half-away rounding at a
    // digit above it (-1 + 8.1e-14 keeps 38 nines and digits, not 37).
    const int top = digitCount(coarse.m_coefficient) + coarse.m_exponent;
    const int scale = top - kDigits - 2;
    int lift = coarse.m_exponent - scale;   // 2 to 39
    UInt128 c = magnitude(coarse.m_coefficient);
    if (lift > kDigits) {
        c *= UInt128(pow10(lift - kDigits));   // a coefficient of few digits
        lift = kDigits;
    }
    UInt128 ch, cl;
    wideProduct(c, UInt128(pow10(lift)), ch, cl);
    const int cut = scale - fine.m_exponent;   // 0 or more
    const UInt128 f = magnitude(fine.m_coefficient);
    UInt128 fs = cut > kDigits ? 0 : f / UInt128(pow10(cut));
    const bool rest = cut > kDigits ? f != 0 : f % UInt128(pow10(cut)) != 0;
    const bool opposite = (coarse.m_coefficient < 0) != (fine.m_coefficient < 0);
    if (opposite && rest) ++fs;
    UInt128 hi = ch, lo = cl;
    if (opposite) {
        hi -= cl < fs ? 1 : 0;
        lo = cl - fs;
    } else {
        lo = cl + fs;
        hi += lo < cl ? 1 : 0;
    }
    int exponent = scale;
    const UInt128 rounded = roundWide(hi, lo, exponent);
    const Int128 sum = coarse.m_coefficient < 0 ? -Int128(rounded) : Int128(rounded);
    if (digitCount(sum) + exponent > kMaxMagnitude) return false;
    m_coefficient = sum;
    m_exponent = exponent;
    return true;
}

// The negated coefficient cannot overflow, being below 10^38, and add applies the same rounding
// and range rules.
bool ExactDecimal::subtract(const ExactDecimal& other) { return add(ExactDecimal(-other.m_coefficient, other.m_exponent)); }

ExactDecimal ExactDecimal::dividedBy(std::int64_t divisor) const {
    const UInt128 d = UInt128(divisor);
    const UInt128 u = magnitude(m_coefficient);
    UInt128 q = u / d, r = u % d;
    int exponent = m_exponent;
    // long division, one digit at a time, up to the quotient's digits
    while (r != 0 && digitCount(Int128(q)) < kQuotientDigits) {
        r *= 10;
        q = q * 10 + r / d;
        r %= d;
        --exponent;
    }
    roundQuotient(q, r, d, exponent);
    return ExactDecimal(m_coefficient < 0 ? -Int128(q) : Int128(q), q == 0 ? 0 : exponent);
}

bool ExactDecimal::multiply(const ExactDecimal& other) {
    Int128 a = m_coefficient, b = other.m_coefficient;
    int ea = m_exponent, eb = other.m_exponent;
    stripZeros(a, ea);
    stripZeros(b, eb);
    int exponent = ea + eb;
    Int128 product;
    if (__builtin_mul_overflow(a, b, &product) || product >= kLimit || product <= -kLimit) {
        // the exact product, in 256 bits, rounded half away from zero to 38 digits
        UInt128 hi, lo;
        wideProduct(magnitude(a), magnitude(b), hi, lo);
        const UInt128 rounded = roundWide(hi, lo, exponent);
        product = (a < 0) != (b < 0) ? -Int128(rounded) : Int128(rounded);
    }
    if (product != 0 && digitCount(product) + exponent > kMaxMagnitude) return false;
    m_coefficient = product;
    m_exponent = product == 0 ? 0 : exponent;
    return true;
}

bool ExactDecimal::divide(const ExactDecimal& divisor) {
    if (divisor.m_coefficient == 0) return false;
    if (m_coefficient == 0) return true;
    // a divisor of 37 digits at most, so that a remainder times ten fits in 128 bits
    Int128 dc = divisor.m_coefficient;
    int de = divisor.m_exponent;
    stripZeros(dc, de);
    if (digitCount(dc) >= kDigits) {
        dc = roundTo(dc, de, de + 1);
        ++de;
    }
    const UInt128 d = magnitude(dc);
    const int nd = digitCount(dc);
    const UInt128 u = magnitude(m_coefficient);
    UInt128 q = u / d, r = u % d;
    int exponent = m_exponent - de;
    // long division, as many digits at a time as fit, up to the quotient's digits
    while (r != 0 && digitCount(Int128(q)) < kQuotientDigits) {
        const int k = std::max(1, std::min(kDigits - nd, kQuotientDigits - digitCount(Int128(q))));
        r *= UInt128(pow10(k));
        q = q * UInt128(pow10(k)) + r / d;
        r %= d;
        exponent -= k;
    }
    roundQuotient(q, r, d, exponent);
    const Int128 c = (m_coefficient < 0) != (divisor.m_coefficient < 0) ? -Int128(q) : Int128(q);
    if (digitCount(c) + exponent > kMaxMagnitude) return false;
    m_coefficient = c;
    m_exponent = exponent;
    return true;
}

// Succeeds only for a whole number within 64 bits: 1500 x 10^-2 gives 15, while 1550 x 10^-2 is
// refused.
bool ExactDecimal::toInt64(std::int64_t& out) const {
    Int128 v = m_coefficient;
    if (m_exponent > 0) {
        if (m_exponent > 18 || __builtin_mul_overflow(v, pow10(m_exponent), &v)) return false;
    } else if (m_exponent < 0) {
        // The power table ends at 38 places, and a nonzero coefficient below 10^38 is a pure
        // fraction at such a scale.
        if (-m_exponent > kDigits) return v == 0 ? (out = 0, true) : false;
        if (v % pow10(-m_exponent) != 0) return false;
        v /= pow10(-m_exponent);
    }
    if (v > INT64_MAX || v < INT64_MIN) return false;
    out = std::int64_t(v);
    return true;
}

// Writes coefficient and exponent without a decimal point, as in "-1250e-3", a form that fromText
// and from_chars both read.
std::string ExactDecimal::text() const {
    if (m_coefficient == 0) return "0";
    char digits[40];
    int n = 0;
    for (UInt128 u = magnitude(m_coefficient); u != 0; u /= 10) digits[n++] = char('0' + int(u % 10));
    std::string s;
    if (m_coefficient < 0) s += '-';
    while (n > 0) s += digits[--n];
    if (m_exponent != 0) s += 'e' + std::to_string(m_exponent);
    return s;
}

std::string ExactDecimal::oracleText() const { return dialect::decimalText(decimal()); }

// The result means 0.DIGITS x 10^exponent. 1200 x 10^-2 has 2 trailing zeros and digits "12", so
// the exponent is 2 + 2 - 2 = 2, and 0.12 x 10^2 is 12.
dialect::Decimal ExactDecimal::decimal() const {
    dialect::Decimal d;
    if (m_coefficient == 0) return d;
    d.negative = m_coefficient < 0;
    int zeros = 0;
    UInt128 u = magnitude(m_coefficient);
    for (; u % 10 == 0; u /= 10) ++zeros;
    for (; u != 0; u /= 10) d.digits.insert(d.digits.begin(), char('0' + int(u % 10)));
    d.exponent = int(d.digits.size()) + zeros + m_exponent;
    return d;
}

bool ExactDecimal::remainder(const ExactDecimal& divisor, ExactDecimal& out) const {
    // both at the finer exponent: a divisor too long for 38 digits there is larger than the
    // dividend, which is then the remainder
    const int e = std::min(m_exponent, divisor.m_exponent);
    Int128 b = divisor.m_coefficient;
    for (int i = e; i < divisor.m_exponent; ++i) {
        if (magnitude(b) >= UInt128(kLimit / 10)) {
            out = *this;
            return true;
        }
        b *= 10;
    }
    if (b == 0) return false;
    // a dividend too long for 38 digits there is reduced as it is scaled, a digit at a time:
    // (r x 10) mod b, with r < |b| < 10^38 (ten additions where r x 10 would not fit)
    const UInt128 d = magnitude(b);
    UInt128 r = magnitude(m_coefficient) % d;
    for (int i = e; i < m_exponent && r != 0; ++i) {
        if (r <= ~UInt128(0) / 10) {
            r = r * 10 % d;
            continue;
        }
        UInt128 t = 0;
        for (int k = 0; k < 10; ++k)
            if ((t += r) >= d) t -= d;
        r = t;
    }
    out = ExactDecimal(m_coefficient < 0 ? -Int128(r) : Int128(r), r == 0 ? 0 : e);
    return true;
}

double ExactDecimal::toDouble() const {
    std::int64_t whole;
    // Whole numbers below 2^53 convert exactly, without going through text.
    if (m_exponent == 0 && toInt64(whole) && whole > -std::int64_t(kTwo53) && whole < std::int64_t(kTwo53)) return double(whole);
    const std::string s = text();
    double x = 0;
    // Parsing the exact text rounds once, to the nearest double; multiplying by a power of ten
    // could round twice.
    std::from_chars(s.data(), s.data() + s.size(), x);
    return x;
}

} // namespace db::sqlite
