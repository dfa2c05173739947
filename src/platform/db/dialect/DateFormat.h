// Dates of the dialect (REAL day counts since 1899-12-30, see db::DateTime) as Oracle's
// date format models write, read and truncate them: DD, MM, YYYY, YY, RR, HH24, HH, MI,
// SS, AM/PM, MON, MONTH, DY, DAY, "text" and punctuation.
#pragma once

#include <QDate>
#include <QString>

#include <vector>

namespace db::dialect {

// True when the format model is a date model (TO_CHAR then formats a date).
bool isDateFormat(const QString& format);

// False when the model holds an element this driver does not know, or the day count is
// no date (DateTime::isDate).
bool formatDate(double days, const QString& format, QString& out);

// One element of a date model: its place and length in the model, its name in capitals
// (YY, MON, HH24, ...), whether FM stands right before it, and whether it is
// written in digits (not a name such as MON, DAY or AM).
struct DateElement {
    qsizetype at = 0, size = 0;
    QString name;
    bool fillMode = false;
    bool digits = true;
};

// The elements of a date model in order, as formatDate reads the model (quoted text and
// punctuation lie between them). False when it holds an element this driver does not know
// or an unclosed quote.
bool dateElements(const QString& format, std::vector<DateElement>& out);

// The year that TO_DATE's year element (Y, YY, YYY, YYYY, RR) makes of the number `digits`
// read for it when the current year is `thisYear`, by Oracle's rules (see DateFormat.cpp).
int oracleYear(const QString& element, int digits, int thisYear);

// TO_DATE: the day count of `text` read with the model, 0 when it fits, else Oracle's error
// number: 1821 a model element it does not read (it reads the year elements, MM, MON,
// MONTH, DD, DDD, J, D, DY, DAY, HH24, HH, HH12, MI, SS, SSSSS, AM, PM, A.M., P.M., FM,
// quoted text and separators), 1811 a model with both J and DDD; 1858 no digit where one
// is due (1861 where the model's separator met a letter, or quoted text does not match);
// 1843 a month out of range or no month's name; 1847 a day outside 1 to 31; 1848 a day of
// the year outside 1 to 366, or past the year's last day; 1854 a Julian day outside 1 to
// 5373484; 1846 a day of the week outside 1 to 7 (Sunday is 1) or no day's name; 1850 an
// hour outside 0 to 23 (1849 HH outside 1 to 12); 1851 minutes, 1852 seconds outside 0
// to 59; 1853 seconds past midnight outside 0 to 86399; 1855 no AM or PM (A.M. or P.M.);
// 1841 a year 0; 1830 text left over; 1840 a text that ends before a field of the date (it
// may end before the time, then midnight); 1839 a day its month does not have. A Julian
// day (J) is the date, a day of the year (DDD) that day of the year read or the current
// one; a year, month or day of the month read besides must agree (1831 the year, 1833 the
// month, 1834 the day). A day of the week read (D, DY, DAY) does not make the date but must
// be its day (1835); seconds past midnight (SSSSS) are the time, which an hour, minute or
// second read must agree with (1836, 1837, 1838). What the model leaves out is the current
// year and month of `today`, the first day, midnight. Y, YY, YYY and RR complete the year
// from the current year by Oracle's rules (RRRR given two digits as RR). An empty format
// reads "YYYY-MM-DD[ HH24:MI[:SS]]" when the text begins with four digits and no fifth,
// else "DD/MM/YYYY[ HH24:MI[:SS]]".
int readDate(const QString& text, const QString& format, double& days, const QDate& today = QDate::currentDate());

// readDate by the clock's date, true when the text fits.
bool parseDate(const QString& text, const QString& format, double& days);

// The message of readDate's error number: "ORA-01839: date not valid for month specified".
QString dateErrorText(int code);

// TRUNC(date, unit): DD/DDD/J day, MM/MON/MONTH month, YYYY/YEAR/YY year, Q quarter,
// IW the ISO week's Monday, HH/HH24 hour, MI minute; false for other units and for a day
// count that is no date.
bool truncateDate(double days, const QString& unit, double& out);

// ROUND(date, unit), the units of TRUNC, as Oracle rounds: a day from noon, an hour from
// the half hour, a minute from the half minute, a week from Thursday noon, a month from
// its 16th day, a quarter from the 16th day of its second month, a year from July.
bool roundDate(double days, const QString& unit, double& out);

} // namespace db::dialect
