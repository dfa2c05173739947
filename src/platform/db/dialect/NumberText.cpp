// Oracle number text: see NumberText.h.
#include "db/dialect/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace db::dialect {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void stripTrailingZeros(Decimal& d) {
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    if (lead) {
        d.digits.erase(0, lead);
        d.exponent -= int(lead);
    }
    if (d.digits.empty()) {
        d.negative = false;
        d.exponent = 0;
    }
}

// Integer and fraction digit strings of d with exactly `places` fraction digits.
void splitDigits(const Decimal& d, int places, std::string& intPart, std::string& fracPart) {
    intPart.clear();
    fracPart.clear();
    const int n = int(d.digits.size());
    for (int i = 0; i < d.exponent; ++i) intPart += i < n ? d.digits[size_t(i)] : '0';
    for (int i = d.exponent; i < d.exponent + places; ++i) fracPart += (i >= 0 && i < n) ? d.digits[size_t(i)] : '0';
}

} // namespace

Decimal toDecimal(double x) {
    Decimal d;
    if (x == 0 || !std::isfinite(x)) return d;
    d.negative = x < 0;
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 14);
    // d.dddddddddddddde[+-]xx
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    int e = 0;
    if (p < r.ptr) {
        const char* q = p + 1;
        if (q < r.ptr && *q == '+') ++q;     // from_chars takes no plus sign
        std::from_chars(q, r.ptr, e);        // the buffer is not terminated
    }
    d.exponent = e + 1;
    stripTrailingZeros(d);
    return d;
}

double fromDecimal(const Decimal& d) {
    if (d.digits.empty()) return 0.0;
    std::string s = "0." + d.digits + "e" + std::to_string(d.exponent);
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return d.negative ? -v : v;
}

Decimal roundDecimal(Decimal d, int places, bool truncate) {
    const long long wanted = (long long)d.exponent + places;   // any int places, no overflow
    if (wanted >= (long long)d.digits.size()) return d;
    const int keep = int(wanted);
    if (keep < 0) return Decimal{};
    const bool up = !truncate && d.digits[size_t(keep)] >= '5';
    d.digits.resize(size_t(keep));
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (d.digits[size_t(i)] == '9') { d.digits[size_t(i)] = '0'; continue; }
            ++d.digits[size_t(i)];
            break;
        }
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    stripTrailingZeros(d);
    return d;
}

std::string numberText(double x) {
    if (std::isnan(x)) return "Nan";
    if (std::isinf(x)) return x < 0 ? "-Inf" : "Inf";
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) {
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, std::int64_t(x));
        return std::string(buf, r.ptr);
    }
    return decimalText(toDecimal(x));
}

std::string decimalText(const Decimal& d) {
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    if (d.exponent > 40 || d.exponent < -40) {
        // beyond plain writing: scientific, as Oracle does for very large or small values
        out += d.digits.substr(0, 1);
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        out += "E" + std::string(d.exponent - 1 >= 0 ? "+" : "-") + std::to_string(std::abs(d.exponent - 1));
        return out;
    }
    std::string intPart, fracPart;
    const int places = std::max(0, int(d.digits.size()) - d.exponent);
    splitDigits(d, places, intPart, fracPart);
    out += intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    return out;
}

bool parseNumber(const char* s, int n, double& out) {
    int b = 0, e = n;
    while (b < e && isBlank(s[b])) ++b;
    while (e > b && isBlank(s[e - 1])) --e;
    if (b == e) return false;
    bool negative = false;
    if (s[b] == '+' || s[b] == '-') {
        negative = s[b] == '-';
        ++b;
    }
    if (b == e || !(s[b] == '.' || (s[b] >= '0' && s[b] <= '9'))) return false;
    double v = 0;
    const auto r = std::from_chars(s + b, s + e, v);
    if (r.ec != std::errc() || r.ptr != s + e) return false;
    out = negative ? -v : v;
    return true;
}

namespace {

struct NumberModel {
    bool fillMode = false;      // FM: no padding blanks, no trailing zeros in 9 positions
    bool dollar = false;
    char signAt = 0;            // 0: floating blank/minus; 'S': leading S; 's': trailing S; 'M': trailing MI
    std::string intPart;        // 9, 0, ',' positions
    std::string fracPart;       // 9, 0 positions
    bool point = false;
};

bool parseModel(std::string f, NumberModel& m) {
    for (char& c : f) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (f.rfind("FM", 0) == 0) { m.fillMode = true; f.erase(0, 2); }
    if (!f.empty() && f.front() == 'S') { m.signAt = 'S'; f.erase(0, 1); }
    if (f.size() >= 2 && f.compare(f.size() - 2, 2, "MI") == 0) { m.signAt = 'M'; f.resize(f.size() - 2); }
    else if (!f.empty() && f.back() == 'S' && !m.signAt) { m.signAt = 's'; f.pop_back(); }
    if (!f.empty() && f.front() == '$') { m.dollar = true; f.erase(0, 1); }
    for (char c : f) {
        if (c == '.' || c == 'D') {
            if (m.point) return false;
            m.point = true;
        } else if (c == '9' || c == '0') {
            (m.point ? m.fracPart : m.intPart) += c;
        } else if ((c == ',' || c == 'G') && !m.point) {
            m.intPart += ',';
        } else {
            return false;
        }
    }
    return !(m.intPart.empty() && m.fracPart.empty());
}

std::string integerField(const NumberModel& m, const std::string& digits) {
    std::string out(m.intPart.size(), ' ');
    const size_t firstZero = m.intPart.find('0');
    size_t k = digits.size();
    for (size_t i = m.intPart.size(); i-- > 0;) {
        const char f = m.intPart[i];
        if (f == ',') { out[i] = ','; continue; }
        if (k > 0) out[i] = digits[--k];
        else out[i] = (firstZero != std::string::npos && i >= firstZero) ? '0' : ' ';
    }
    // group separators with nothing significant to their left are blanks
    for (size_t i = 0; i < out.size() && (out[i] == ' ' || out[i] == ','); ++i) out[i] = ' ';
    return out;
}

} // namespace

bool formatNumber(double x, const std::string& format, std::string& out) { return formatNumber(toDecimal(x), format, out); }

bool formatNumber(const Decimal& exact, const std::string& format, std::string& out) {
    NumberModel m;
    if (!parseModel(format, m)) return false;
    const int places = int(m.fracPart.size());
    const Decimal d = roundDecimal(exact, places, false);
    std::string intDigits, fracDigits;
    splitDigits(d, places, intDigits, fracDigits);
    const size_t intPositions = size_t(std::count_if(m.intPart.begin(), m.intPart.end(), [](char c) { return c != ','; }));
    if (intDigits.empty() && places == 0 && intPositions > 0) intDigits = "0";
    if (intDigits.size() > intPositions) {
        const size_t width = format.size() - (m.fillMode ? 2 : 0) + 1;
        out.assign(width, '#');
        return true;
    }
    std::string field = integerField(m, intDigits);
    size_t lead = 0;
    while (lead < field.size() && field[lead] == ' ') ++lead;
    std::string body = field.substr(lead);
    if (m.dollar) body = "$" + body;
    if (m.point) {
        std::string frac = fracDigits;
        if (m.fillMode)
            while (!frac.empty() && frac.back() == '0' && m.fracPart[frac.size() - 1] == '9') frac.pop_back();
        body += "." + frac;
    }
    const bool neg = d.negative;
    std::string sign;
    switch (m.signAt) {
    case 'S': body = (neg ? "-" : "+") + body; break;
    case 's': body += neg ? "-" : "+"; break;
    case 'M': body += neg ? "-" : (m.fillMode ? "" : " "); break;
    default: sign = neg ? "-" : (m.fillMode ? "" : " "); break;
    }
    out = (m.fillMode ? std::string() : std::string(lead, ' ')) + sign + body;
    return true;
}

} // namespace db::dialect
