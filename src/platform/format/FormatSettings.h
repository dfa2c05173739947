// The library's own format settings and the number and date formatting built on them.
// The short date format is fixed at load ("dd/mm/yyyy"); the decimal and thousands
// separators come from the desktop's locale, read at every use, unless a test pins them.
// The host's settings are never changed. Qt Core only: every layer may use it.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace formatting {

struct Separators {
    QChar decimal;
    QChar thousands;
};

// Current separators: the pinned ones, else the desktop locale's (QLocale::system()).
Separators separators();

// Tests pin a locale (pt_BR: thousands ".", decimals ","); nullopt returns to the desktop's.
void pinLocale(std::optional<QLocale> locale);

// Short date pattern of the library, "dd/mm/yyyy" (day, month, four-digit year).
QString shortDateFormat();

// Fixed format: `decimals` digits after the decimal separator, no thousands separators
// (1234.5, 2 -> "1234,50" in pt_BR). Number format: the same with thousands separators
// ("1.234,50"). Rounds half away from zero.
QString formatFixed(double value, int decimals);
QString formatNumber(double value, int decimals);

// Pattern formatting of the report display formats: "#,0;-#,0", "#,0.0;-#,0.0",
// "Total:,0", "0.00", "#,##0.00". Sections split by ';' (positive;negative;zero);
// '0' a required digit, '#' an optional digit, '.' the decimal point, ',' anywhere in the
// integer part turns on thousands separators; other characters and quoted text are literal.
// Output uses the current separators.
QString formatPattern(const QString& pattern, double value);

// Plain text of a float: up to 15 significant digits, no exponent for ordinary
// magnitudes, whole numbers without decimals, the current decimal separator.
QString floatToText(double value);

// Reads a number written with the current separators (thousands separators allowed,
// surrounding blanks ignored). Empty or malformed text gives nullopt.
std::optional<double> textToFloat(const QString& text);

// Date-time patterns in the library's letters: d dd (day), m mm (month), yy yyyy (year),
// h hh (hour), n nn (minute), s ss (second), '/' and ':' literal. "c" is the default form:
// short date, then " hh:nn:ss" when the time of day is not midnight.
QString formatDateTime(const QString& pattern, const QDateTime& value);
QString dateTimeToText(const QDateTime& value);   // pattern "c"
QString dateToText(const QDate& value);           // short date

} // namespace formatting
