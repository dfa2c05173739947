// The differential fuzzer's runner: see Compare.h.
#include "Compare.h"

#include "db/Error.h"

#include <QDateTime>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace difffuzz {

namespace {

// A value as Oracle tells values apart: a number as its exact decimal (the shortest text
// that reads back as the double both back ends deliver), a date to the second, a text
// exactly, NULL as NULL.
std::string canonical(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return "NULL";
    switch (v.typeId()) {
    case QMetaType::Double: {
        char buffer[64];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v.toDouble());
        return "n:" + std::string(buffer, r.ptr);
    }
    case QMetaType::LongLong: case QMetaType::Int: return "n:" + std::to_string(v.toLongLong());
    case QMetaType::QDateTime: return "d:" + v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
    case QMetaType::QString: return "s:'" + v.toString().toStdString() + "'";
    default: return std::string("?") + v.typeName() + ":" + v.toString().toStdString();
    }
}

const char* typeName(db::FieldType t) {
    switch (t) {
    case db::FieldType::Float: return "NUMBER";
    case db::FieldType::Integer: return "INTEGER";
    case db::FieldType::String: return "VARCHAR2";
    case db::FieldType::DateTime: return "DATE";
    case db::FieldType::Blob: return "BLOB";
    default: return "UNKNOWN";
    }
}

// The value of a cell's canonical text as a number, when it is one (or a text of one).
bool numberIn(const std::string& cell, double& out) {
    std::string digits;
    if (cell.rfind("n:", 0) == 0) digits = cell.substr(2);
    else if (cell.rfind("s:'", 0) == 0 && cell.size() > 4) digits = cell.substr(3, cell.size() - 4);
    else return false;
    char* end = nullptr;
    out = std::strtod(digits.c_str(), &end);
    return !digits.empty() && end == digits.c_str() + digits.size() && digits.find_first_of(" \t") == std::string::npos;
}

std::string to15Digits(double x) {
    char t[40];
    std::snprintf(t, sizeof t, "%.15g", x);
    return t;
}

// A text with every run of digits (a number written into it) cut to 15 significant digits.
std::string numbersTo15Digits(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const bool starts = std::isdigit(static_cast<unsigned char>(s[i]))
            || (s[i] == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])));
        if (!starts) {
            out += s[i++];
            continue;
        }
        size_t j = i;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) || s[j] == '.')) ++j;
        out += to15Digits(std::strtod(s.substr(i, j - i).c_str(), nullptr));
        i = j;
    }
    return out;
}

// Two numbers alike to 15 significant digits: written alike with 15, or apart by less than
// a unit of the 16th (the embedded back end's doubles, 8.766249988425925 beside
// 8.7662499884259259..., fall either side of a tie at the 15th).
bool sameTo15Digits(const std::string& a, const std::string& b) {
    double x, y;
    if (numberIn(a, x) && numberIn(b, y))
        return to15Digits(x) == to15Digits(y) || std::abs(x - y) <= 1e-15 * std::max(std::abs(x), std::abs(y));
    return a.rfind("s:", 0) == 0 && b.rfind("s:", 0) == 0 && numbersTo15Digits(a) == numbersTo15Digits(b);
}

std::vector<std::string> split(const std::string& row) {
    std::vector<std::string> cells;
    size_t from = 0;
    for (size_t at; (at = row.find(" | ", from)) != std::string::npos; from = at + 3) cells.push_back(row.substr(from, at - from));
    cells.push_back(row.substr(from));
    return cells;
}

std::vector<std::string> rowTexts(const db::ResultSet& r) {
    std::vector<std::string> rows;
    for (const auto& row : r.rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) line += (c ? " | " : "") + canonical(row[c]);
        rows.push_back(std::move(line));
    }
    return rows;
}

} // namespace

Answer ask(db::Connection& connection, const std::string& statement) {
    Answer a;
    try {
        a.result = connection.execute(QString::fromStdString(statement), {});
    } catch (const db::Error& e) {
        a.refused = true;
        a.code = e.nativeCode();
        a.message = e.message().toStdString();
    }
    return a;
}

Difference compare(const Answer& embedded, const Answer& server, bool ordered) {
    if (embedded.refused != server.refused)
        return {"one refused", embedded.refused ? "embedded refused: " + embedded.message : "server refused: " + server.message};
    if (embedded.refused)
        return embedded.code == server.code ? Difference{}
                                            : Difference{"error number", embedded.message + " / " + server.message};
    const db::ResultSet &e = embedded.result, &s = server.result;
    if (e.columns.size() != s.columns.size()) return {"columns", std::to_string(e.columns.size()) + " / " + std::to_string(s.columns.size())};
    for (size_t c = 0; c < e.columns.size(); ++c)
        if (e.columns[c].type != s.columns[c].type)
            return {"types", "column " + std::to_string(c + 1) + ": " + typeName(e.columns[c].type) + " / " + typeName(s.columns[c].type)};
    std::vector<std::string> er = rowTexts(e), sr = rowTexts(s);
    if (er.size() != sr.size()) return {"rows", std::to_string(er.size()) + " / " + std::to_string(sr.size()) + " rows"};
    if (!ordered) {
        std::sort(er.begin(), er.end());
        std::sort(sr.begin(), sr.end());
    }
    Difference d;
    for (size_t r = 0; r < er.size(); ++r) {
        if (er[r] == sr[r]) continue;
        const std::vector<std::string> ec = split(er[r]), sc = split(sr[r]);
        for (size_t c = 0; c < ec.size() && c < sc.size(); ++c) {
            if (ec[c] == sc[c]) continue;
            if (!sameTo15Digits(ec[c], sc[c])) return {"values", "row " + std::to_string(r + 1) + ": " + er[r] + " / " + sr[r]};
            d.precision = true;
        }
    }
    return d;
}

std::string describe(const Answer& a) {
    if (a.refused) return "refused: " + a.message + "\n";
    std::string out;
    for (size_t c = 0; c < a.result.columns.size(); ++c)
        out += (c ? " | " : "") + a.result.columns[c].name.toStdString() + " " + typeName(a.result.columns[c].type);
    out += "\n";
    for (const std::string& row : rowTexts(a.result)) out += row + "\n";
    return out;
}

} // namespace difffuzz
