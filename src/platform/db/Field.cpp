// Field values and their display text.
#include "db/Field.h"

#include "format/FormatSettings.h"
#include "db/Query.h"
#include "db/Values.h"

namespace db {

QString Field::displayLabel() const {
    const QString label = m_query->fieldLabel(m_name);
    return label.isEmpty() ? m_name : label;
}

void Field::setDisplayLabel(const QString& label) { m_query->setFieldLabel(m_name, label); }
QString Field::displayFormat() const { return m_query->fieldDisplayFormat(m_name); }
void Field::setDisplayFormat(const QString& format) { m_query->setFieldDisplayFormat(m_name, format); }

QVariant Field::value() const { return m_query->currentValue(m_index); }
bool Field::isNull() const { return values::isNull(value()); }
QString Field::asString() const { return values::toText(value()); }
double Field::asFloat() const { return values::toFloat(value()); }
qlonglong Field::asInteger() const { return values::toInteger(value()); }
QDateTime Field::asQDateTime() const { return values::toDateTime(value()); }
QByteArray Field::asBlob() const { return values::toBlob(value()); }

DateTime Field::asDateTime() const {
    const QDateTime dt = asQDateTime();
    return dt.isValid() ? DateTime::fromQDateTime(dt) : DateTime{};
}

QString Field::displayText() const { return displayTextFor(value()); }

QString Field::displayTextFor(const QVariant& v) const {
    if (values::isNull(v)) return QString();
    const QString format = displayFormat();
    switch (values::typeOf(v)) {
    case FieldType::Float:
    case FieldType::Integer:
        return format.isEmpty() ? values::toText(v) : formatting::formatPattern(format, v.toDouble());
    case FieldType::DateTime:
        return format.isEmpty() ? formatting::dateTimeToText(v.toDateTime())
                                : formatting::formatDateTime(format, v.toDateTime());
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    case FieldType::String:
    case FieldType::Unknown:
        break;
    }
    return values::toText(v);
}

void Field::setValue(const QVariant& v) { m_query->setCurrentValue(m_index, values::convert(v, m_type)); }

} // namespace db
