// Conversions of field and parameter values (QVariant as the driver carries them: null,
// double, qlonglong, QString, QDateTime, QByteArray) to and from the types code asks for.
// Text goes through the library's format settings (formatting::), so numbers read and
// write with the current decimal separator and dates as "dd/mm/yyyy[ hh:nn:ss]".
// A value that cannot be converted raises db::Error; null reads as 0, empty text or
// the epoch date, as the caller asks.
#pragma once

#include "db/DateTime.h"
#include "db/Driver.h"

#include <QVariant>

namespace db::values {

bool isNull(const QVariant& v);
FieldType typeOf(const QVariant& v);          // Unknown for null

QString toText(const QVariant& v);            // null: empty text
double toFloat(const QVariant& v);            // null: 0
qlonglong toInteger(const QVariant& v);       // null: 0; a float rounds half away from zero
QDateTime toDateTime(const QVariant& v);      // null: invalid QDateTime; a float is a day count
QByteArray toBlob(const QVariant& v);         // null: empty

// The value as the given type: null stays null, and so does empty text (the database
// keeps no empty strings). Unknown leaves the value as it is.
QVariant convert(const QVariant& v, FieldType type);

// Equality as Locate uses it: numbers numerically, date-times by instant, text exactly
// (or without regard to case); null equals only null.
bool sameValue(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive = false);

} // namespace db::values
