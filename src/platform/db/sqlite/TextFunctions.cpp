// Text functions of the dialect, character-based over UTF-8: see Functions.h.
#include "db/sqlite/FunctionList.h"
#include "db/sqlite/FunctionSupport.h"

#include <algorithm>
#include <cmath>

namespace db::sqlite::fn {

namespace {

bool isAscii(const unsigned char* s, int n) {
    for (int i = 0; i < n; ++i)
        if (s[i] & 0x80) return false;
    return true;
}

void changeCase(sqlite3_context* ctx, sqlite3_value* v, bool toUpper) {
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(v) == SQLITE_TEXT) {
        const auto* s = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        if (isAscii(s, n)) {
            std::string out(reinterpret_cast<const char*>(s), size_t(n));
            for (char& c : out) {
                if (toUpper && c >= 'a' && c <= 'z') c = char(c - 32);
                if (!toUpper && c >= 'A' && c <= 'Z') c = char(c + 32);
            }
            return resultText(ctx, out);
        }
    }
    const QString s = qtext(v);
    resultText(ctx, toUpper ? s.toUpper() : s.toLower());
}

// Byte offsets of each character start of a UTF-8 text, plus the end.
std::vector<int> charStarts(const std::string& s) {
    std::vector<int> starts;
    starts.reserve(s.size() + 1);
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(int(i));
    starts.push_back(int(s.size()));
    return starts;
}

void pad(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double width;
    if (number(ctx, argv[1], width) != Arg::Ok) return;
    // a text of SQL holds at most 4000 characters, as Oracle's VARCHAR2
    const qsizetype n = qsizetype(std::trunc(std::min(width, 4000.0)));
    if (n <= 0) return sqlite3_result_null(ctx);
    const QString s = qtext(argv[0]);
    const QString fill = argc > 2 ? qtext(argv[2]) : QStringLiteral(" ");
    if (s.size() >= n || fill.isEmpty()) return resultText(ctx, s.left(n));
    QString padding;
    while (padding.size() < n - s.size()) padding += fill;
    padding.truncate(n - s.size());
    resultText(ctx, left ? padding + s : s + padding);
}

// Trims the characters of `set` (blank by default) from the chosen ends; '' is NULL.
void trimSides(sqlite3_context* ctx, int argc, sqlite3_value** argv, bool left, bool right) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const QString s = qtext(argv[0]);
    const QString set = argc > 1 ? qtext(argv[1]) : QStringLiteral(" ");
    qsizetype from = 0, to = s.size();
    while (left && from < to && set.contains(s.at(from))) ++from;
    while (right && to > from && set.contains(s.at(to - 1))) --to;
    resultText(ctx, s.mid(from, to - from));
}

} // namespace

void upper(sqlite3_context* ctx, int, sqlite3_value** argv) { changeCase(ctx, argv[0], true); }
void trim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, true, true); }
void ltrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, true, false); }
void rtrim(sqlite3_context* ctx, int argc, sqlite3_value** argv) { trimSides(ctx, argc, argv, false, true); }

// CHR(n): the character of code n.
void chr(sqlite3_context* ctx, int, sqlite3_value** argv) {
    double code;
    const Arg a = number(ctx, argv[0], code);
    if (a == Arg::Null) return sqlite3_result_null(ctx);
    if (a != Arg::Ok) return;
    const char32_t c = char32_t(code);
    resultText(ctx, QString::fromUcs4(&c, 1));
}

// INITCAP(s): first letter of each word upper case, the others lower case.
void initcap(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    QString s = qtext(argv[0]);
    bool start = true;
    for (QChar& c : s) {
        c = start ? c.toUpper() : c.toLower();
        start = !c.isLetterOrNumber();
    }
    resultText(ctx, s);
}
void lower(sqlite3_context* ctx, int, sqlite3_value** argv) { changeCase(ctx, argv[0], false); }

// SUBSTR(s, pos [, len]): pos 0 counts as 1, a negative pos counts from the end.
// A position, length or count as a whole number, cut toward zero; beyond any text's length
// (10^26, say) it stays beyond it, where converting the double would overflow.
namespace {
long long wholeCount(double x) {
    constexpr double far = 1e15;
    return (long long)std::trunc(std::clamp(x, -far, far));
}
} // namespace

void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double p, l = 0;
    if (number(ctx, argv[1], p) != Arg::Ok) return;
    if (argc > 2 && number(ctx, argv[2], l) != Arg::Ok) return;
    const std::string s = text(argv[0]);
    const std::vector<int> starts = charStarts(s);
    const long long count = (long long)starts.size() - 1;
    long long pos = wholeCount(p);
    if (pos == 0) pos = 1;
    if (pos < 0) pos = count + pos + 1;
    if (pos < 1 || pos > count) return sqlite3_result_null(ctx);
    long long len = count - pos + 1;
    if (argc > 2) {
        len = std::min(len, wholeCount(l));
        if (len < 1) return sqlite3_result_null(ctx);
    }
    const int from = starts[size_t(pos - 1)];
    const int to = starts[size_t(pos - 1 + len)];
    resultText(ctx, s.substr(size_t(from), size_t(to - from)));
}

// INSTR(s, sub [, pos [, occurrence]]): 1-based, 0 when absent; a negative pos searches backwards.
void instr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    double p = 1, o = 1;
    if (argc > 2 && number(ctx, argv[2], p) != Arg::Ok) return;
    if (argc > 3 && number(ctx, argv[3], o) != Arg::Ok) return;
    const qsizetype occurrence = qsizetype(wholeCount(o));
    qsizetype pos = qsizetype(wholeCount(p));
    if (occurrence < 1 || pos == 0) return sqlite3_result_error(ctx, "ORA-01428: argument is out of range", -1);
    const QString s = qtext(argv[0]);
    const QString sub = qtext(argv[1]);
    qsizetype at = -1;
    for (qsizetype k = 0; k < occurrence; ++k) {
        if (pos > 0) {
            at = s.indexOf(sub, k == 0 ? pos - 1 : at + 1);
        } else {
            const qsizetype from = k == 0 ? s.size() + pos : at - 1;
            at = from < 0 ? -1 : s.lastIndexOf(sub, from);
        }
        if (at < 0) break;
    }
    sqlite3_result_int64(ctx, at + 1);
}

void length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_value* v = argv[0];
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return sqlite3_result_null(ctx);
    case SQLITE_BLOB: return sqlite3_result_int64(ctx, sqlite3_value_bytes(v));
    default: {
        const std::string s = text(v);
        if (s.empty()) return sqlite3_result_null(ctx);
        sqlite3_result_int64(ctx, (sqlite3_int64)charStarts(s).size() - 1);
    }
    }
}

// REPLACE(s, from [, to]): a NULL or missing `to` removes `from`.
void replace(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    std::string s = text(argv[0]);
    const std::string from = text(argv[1]);
    const std::string to = argc > 2 ? text(argv[2]) : std::string();
    if (from.empty()) return resultText(ctx, s);
    std::string out;
    size_t at = 0;
    for (size_t hit; (hit = s.find(from, at)) != std::string::npos; at = hit + from.size()) out.append(s, at, hit - at).append(to);
    out.append(s, at, std::string::npos);
    resultText(ctx, out);
}

void lpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, true); }
void rpad(sqlite3_context* ctx, int argc, sqlite3_value** argv) { pad(ctx, argc, argv, false); }

// ORA_CONCAT(a, b, ...) for a || b || ...: NULL as empty text, numbers as Oracle writes
// them, raw values in hexadecimal; NULL when the whole is empty.
void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i) {
        sqlite3_value* v = argv[i];
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL: break;
        case SQLITE_TEXT: out.append(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v))); break;
        case SQLITE_BLOB: {
            static const char hex[] = "0123456789ABCDEF";
            const auto* b = static_cast<const unsigned char*>(sqlite3_value_blob(v));
            for (int k = 0; k < sqlite3_value_bytes(v); ++k) {
                out += hex[b[k] >> 4];
                out += hex[b[k] & 15];
            }
            break;
        }
        default: out += text(v); break;
        }
    }
    resultText(ctx, out);
}

} // namespace db::sqlite::fn
