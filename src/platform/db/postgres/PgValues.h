// Values between the data layer and the server, in the server's text format: a bound
// value's text and type, and a result cell as the layer's QVariant (Driver.h): numbers
// as doubles, dates as local QDateTimes, '' as NULL, bytea as bytes.
#pragma once

#include "db/Driver.h"
#include "db/dialect/Tree.h"

#include <QByteArray>
#include <libpq-fe.h>

namespace db::postgres {

struct ServerValue {
    Oid type = 0;            // 0: the server infers it from the statement
    bool null = true;
    QByteArray text;
};

// A text value is sent without a type, so that the server reads it as its context needs
// (a number column, a date), as Oracle converts a character bind.
ServerValue serverValue(const BoundParam& param);
ServerValue serverDate(const QDateTime& dateTime);
ServerValue serverText(const QString& text);

// The dialect's type of a bound value, for the front end.
dialect::Type dialectType(const BoundParam& param);

FieldType fieldType(Oid type);
QVariant cellValue(const PGresult* result, int row, int column, FieldType type);

} // namespace db::postgres
