// Dates of the dialect (REAL day counts since 1899-12-30, see db::DateTime) as Oracle's
// date format models write, read and truncate them: DD, MM, YYYY, YY, RR, HH24, HH, MI,
// SS, AM/PM, MON, MONTH, DY, DAY, "text" and punctuation.
#pragma once

#include <QString>

namespace db::dialect {

// True when the format model is a date model (TO_CHAR then formats a date).
bool isDateFormat(const QString& format);

// False when the model holds an element this driver does not know, or the day count is
// no date (DateTime::isDate).
bool formatDate(double days, const QString& format, QString& out);

// TO_DATE. An empty format accepts "DD/MM/YYYY[ HH24:MI[:SS]]" and "YYYY-MM-DD[ HH24:MI[:SS]]".
bool parseDate(const QString& text, const QString& format, double& days);

// TRUNC(date, unit): DD/DDD/J day, MM/MON/MONTH month, YYYY/YEAR/YY year, Q quarter,
// IW the ISO week's Monday, HH/HH24 hour, MI minute; false for other units and for a day
// count that is no date.
bool truncateDate(double days, const QString& unit, double& out);

// ROUND(date, unit), the units of TRUNC, as Oracle rounds: a day from noon, an hour from
// the half hour, a minute from the half minute, a week from Thursday noon, a month from
// its 16th day, a quarter from the 16th day of its second month, a year from July.
bool roundDate(double days, const QString& unit, double& out);

} // namespace db::dialect
