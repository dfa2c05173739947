// Number and date formatting with the library's format settings.
#include "format/FormatSettings.h"

#include <QStringList>
#include <cmath>

namespace formatting {

namespace {

std::optional<QLocale>& pinned() {
    static std::optional<QLocale> locale;
    return locale;
}

// Digits of |value| rounded half away from zero to `decimals` places, as integer and fraction texts.
std::pair<QString, QString> splitDigits(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    double scaled = std::fabs(value) * scale;
    // Nudge by a relative epsilon so that 0.05 -> 0.1 despite binary representation.
    scaled = std::floor(scaled + 0.5 + scaled * 1e-15);
    QString digits = QString::number(scaled, 'f', 0);
    if (digits.size() <= decimals) digits = QString(decimals - digits.size() + 1, QLatin1Char('0')) + digits;
    return {digits.left(digits.size() - decimals), digits.right(decimals)};
}

QString groupThousands(const QString& integer, QChar sep) {
    QString out;
    const int n = integer.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += sep;
        out += integer[i];
    }
    return out;
}

QString fixedText(double value, int decimals, bool thousands) {
    const Separators s = separators();
    auto [integer, fraction] = splitDigits(value, decimals);
    QString text = thousands ? groupThousands(integer, s.thousands) : integer;
    if (decimals > 0) text += s.decimal + fraction;
    const bool isZero = integer.count(QLatin1Char('0')) == integer.size() && fraction.count(QLatin1Char('0')) == fraction.size();
    if (value < 0 && !isZero) text.prepend(QLatin1Char('-'));
    return text;
}

// One section of a display pattern, parsed.
struct Section {
    QString prefix, suffix;      // literal text around the number
    int minInt = 0;              // '0' digits before the decimal point
    int minFrac = 0, maxFrac = 0;
    bool thousands = false;
    bool hasDigits = false;
};

Section parseSection(const QString& text) {
    Section sec;
    bool inNumber = false, afterPoint = false, numberDone = false;
    QChar quote;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else (numberDone || inNumber ? sec.suffix : sec.prefix) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; continue; }
        const bool numeric = c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
        if (numeric && !numberDone) {
            inNumber = true;
            if (c == QLatin1Char('.')) afterPoint = true;
            else if (c == QLatin1Char(',')) { if (!afterPoint) sec.thousands = true; }
            else {
                sec.hasDigits = true;
                if (afterPoint) { ++sec.maxFrac; if (c == QLatin1Char('0')) sec.minFrac = sec.maxFrac; }
                else if (c == QLatin1Char('0')) ++sec.minInt;
            }
            continue;
        }
        if (inNumber) { numberDone = true; inNumber = false; }
        (numberDone ? sec.suffix : sec.prefix) += c;
    }
    return sec;
}

QString applySection(const Section& sec, double magnitude) {
    const Separators s = separators();
    auto [integer, fraction] = splitDigits(magnitude, sec.maxFrac);
    while (integer.size() > 1 && integer.startsWith(QLatin1Char('0'))) integer.remove(0, 1);
    if (integer == QLatin1String("0") && sec.minInt == 0) integer.clear();
    while (integer.size() < sec.minInt) integer.prepend(QLatin1Char('0'));
    while (fraction.size() > sec.minFrac && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    QString number = sec.thousands ? groupThousands(integer, s.thousands) : integer;
    if (!fraction.isEmpty()) number += s.decimal + fraction;
    return sec.prefix + number + sec.suffix;
}

} // namespace

Separators separators() {
    const QLocale locale = pinned() ? *pinned() : QLocale::system();
    return {locale.decimalPoint().at(0), locale.groupSeparator().isEmpty() ? QChar() : locale.groupSeparator().at(0)};
}

void pinLocale(std::optional<QLocale> locale) { pinned() = std::move(locale); }

QString shortDateFormat() { return QStringLiteral("dd/mm/yyyy"); }

QString formatFixed(double value, int decimals) { return fixedText(value, decimals, false); }
QString formatNumber(double value, int decimals) { return fixedText(value, decimals, true); }

QString formatPattern(const QString& pattern, double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (pattern.isEmpty()) return floatToText(value);
    // Split at ';' outside quotes.
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) { if (c == quote) quote = QChar(); current += c; continue; }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) { quote = c; current += c; continue; }
        if (c == QLatin1Char(';')) { sections << current; current.clear(); continue; }
        current += c;
    }
    sections << current;

    const Section positive = parseSection(sections.value(0));
    // Decide the sign from the value rounded to the positive section's decimals.
    auto [intPart, fracPart] = splitDigits(value, positive.maxFrac);
    const bool roundsToZero = intPart.count(QLatin1Char('0')) == intPart.size() && fracPart.count(QLatin1Char('0')) == fracPart.size();
    if (roundsToZero && sections.size() >= 3 && !sections[2].isEmpty())
        return applySection(parseSection(sections[2]), 0.0);
    if (value < 0 && !roundsToZero) {
        if (sections.size() >= 2 && !sections[1].isEmpty())
            return applySection(parseSection(sections[1]), -value);
        return QLatin1Char('-') + applySection(positive, -value);
    }
    return applySection(positive, std::fabs(value));
}

QString floatToText(double value) {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e')) && std::fabs(value) < 1e15 && std::fabs(value) >= 1e-4) {
        text = QString::number(value, 'f', 15);
        while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.')))) text.chop(1);
    }
    text.replace(QLatin1Char('.'), separators().decimal);
    return text;
}

std::optional<double> textToFloat(const QString& input) {
    const Separators s = separators();
    QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    QString normal;
    bool seenDecimal = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == s.decimal && !seenDecimal) { normal += QLatin1Char('.'); seenDecimal = true; }
        else if (c == s.thousands && !seenDecimal && !s.thousands.isNull()) continue;
        else if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char('e') || c == QLatin1Char('E')) normal += c;
        else return std::nullopt;
    }
    bool ok = false;
    const double v = normal.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString formatDateTime(const QString& pattern, const QDateTime& value) {
    if (pattern == QLatin1String("c")) return dateTimeToText(value);
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    int i = 0;
    auto run = [&](QChar c) { int n = 0; while (i + n < pattern.size() && pattern[i + n].toLower() == c) ++n; return n; };
    while (i < pattern.size()) {
        const QChar c = pattern[i].toLower();
        int n = (c == QLatin1Char('d') || c == QLatin1Char('m') || c == QLatin1Char('y') || c == QLatin1Char('h') || c == QLatin1Char('n') || c == QLatin1Char('s')) ? run(c) : 0;
        auto num = [&](int v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); };
        if (c == QLatin1Char('d')) out += num(d.day(), n >= 2 ? 2 : 1);
        else if (c == QLatin1Char('m')) out += num(d.month(), n >= 2 ? 2 : 1);
        else if (c == QLatin1Char('y')) out += n <= 2 ? num(d.year() % 100, 2) : num(d.year(), 4);
        else if (c == QLatin1Char('h')) out += num(t.hour(), n >= 2 ? 2 : 1);
        else if (c == QLatin1Char('n')) out += num(t.minute(), n >= 2 ? 2 : 1);
        else if (c == QLatin1Char('s')) out += num(t.second(), n >= 2 ? 2 : 1);
        else { out += pattern[i]; n = 1; }
        i += n;
    }
    return out;
}

QString dateTimeToText(const QDateTime& value) {
    QString text = formatDateTime(shortDateFormat(), value);
    if (value.time() != QTime(0, 0)) text += QLatin1Char(' ') + formatDateTime(QStringLiteral("hh:nn:ss"), value);
    return text;
}

QString dateToText(const QDate& value) { return formatDateTime(shortDateFormat(), QDateTime(value, QTime(0, 0))); }

} // namespace formatting
