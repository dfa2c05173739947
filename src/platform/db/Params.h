// The named parameters of a query. The query rebuilds the list from its statement text
// (see SqlText.h); a name is bound once for all its occurrences and is matched without
// regard to case. Each parameter has a declared type and a value; setting a value through
// a typed setter (setAsFloat, ...) also declares that type, setValue keeps a declared type.
// At execution the value is converted to the declared type (a Float parameter given the
// text "12,5" binds 12.5 in pt_BR); empty text binds as null.
#pragma once

#include "db/DateTime.h"
#include "db/Driver.h"

#include <QStringList>
#include <vector>

namespace db {

class Param {
public:
    explicit Param(const QString& name = {}) : m_name(name) {}

    const QString& name() const { return m_name; }
    FieldType dataType() const { return m_type; }
    void setDataType(FieldType type) { m_type = type; }

    bool isNull() const;
    void clear() { m_value = QVariant(); }          // null; the declared type stays
    const QVariant& value() const { return m_value; }
    void setValue(const QVariant& value);           // declares the value's type when none is declared

    void setAsFloat(double value);
    void setAsInteger(qlonglong value);
    void setAsString(const QString& value);
    void setAsDateTime(const DateTime& value);
    void setAsDateTime(const QDateTime& value);
    void setAsBlob(const QByteArray& value);

    double asFloat() const;
    qlonglong asInteger() const;
    QString asString() const;
    QDateTime asDateTime() const;

    // What the driver receives: the value converted to the declared type.
    BoundParam bound() const;

private:
    friend class Params;
    QString m_name;
    FieldType m_type = FieldType::Unknown;
    QVariant m_value;
};

class Params {
public:
    int count() const { return int(m_items.size()); }
    Param& operator[](int index) { return m_items.at(index); }
    const Param& operator[](int index) const { return m_items.at(index); }

    Param* findParam(const QString& name);
    const Param* findParam(const QString& name) const;
    // Throws db::Error "Parameter 'X' not found".
    Param& paramByName(const QString& name);

    // New list of names, in order; a parameter whose name remains keeps its type and value.
    void rebuild(const QStringList& names);
    void clearValues();
    std::vector<BoundParam> bound() const;

private:
    std::vector<Param> m_items;
};

} // namespace db
