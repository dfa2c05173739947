// One column of an open query, read and written at the query's current row. Reading
// converts as Values.h says; DisplayText formats for showing: a Float or Integer with a
// display format through formatting::formatPattern ("#,0.00"), a date-time through
// formatting::formatDateTime with the format or dateTimeToText without; text as it is.
// Writing is allowed while the query is in Edit or Insert state and converts the value
// to the field's type (empty text writes null). A Field lives while its query is open;
// the display label and format are kept by the query per field name across reopening.
#pragma once

#include "db/DateTime.h"
#include "db/Driver.h"

#include <QVariant>

namespace db {

class Query;

class Field {
public:
    Field(Query& query, int index, const QString& name, FieldType type)
        : m_query(&query), m_index(index), m_name(name), m_type(type) {}

    const QString& fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int index() const { return m_index; }
    Query& query() const { return *m_query; }

    QString displayLabel() const;                  // the field name unless set
    void setDisplayLabel(const QString& label);
    QString displayFormat() const;
    void setDisplayFormat(const QString& format);

    QVariant value() const;                        // null: invalid QVariant
    QVariant asVariant() const { return value(); }
    bool isNull() const;
    QString asString() const;
    double asFloat() const;
    qlonglong asInteger() const;
    DateTime asDateTime() const;
    QDateTime asQDateTime() const;
    QByteArray asBlob() const;
    QString displayText() const;
    // The same formatting for a value of any row (the grid model's cells).
    QString displayTextFor(const QVariant& value) const;

    void setValue(const QVariant& value);
    void setAsString(const QString& value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsInteger(qlonglong value) { setValue(value); }
    void setAsDateTime(const DateTime& value) { setValue(value.toQDateTime()); }
    void setAsDateTime(const QDateTime& value) { setValue(value); }
    void setAsBlob(const QByteArray& value) { setValue(value); }
    void clear() { setValue(QVariant()); }

private:
    Query* m_query;
    int m_index;
    QString m_name;
    FieldType m_type;
};

} // namespace db
