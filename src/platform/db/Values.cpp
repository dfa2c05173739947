// Value conversions with the library's format settings.
#include "db/Values.h"

#include "format/FormatSettings.h"

#include <QRegularExpression>
#include <cmath>

namespace db::values {

namespace {

Error conversionError(const QString& text, const char* what) {
    return Error(QStringLiteral("'%1' is not a valid %2").arg(text, QLatin1String(what)));
}

// "dd/mm/yyyy", optionally followed by " hh:nn" or " hh:nn:ss" (the library's short date).
QDateTime parseDateTime(const QString& input) {
    static const QRegularExpression re(QStringLiteral(
        "^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(input);
    if (!m.hasMatch()) throw conversionError(input, "date and time");
    const QDate date(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    if (!date.isValid() || !time.isValid()) throw conversionError(input, "date and time");
    return localDateTime(date, time);
}

double textToFloatOrThrow(const QString& text) {
    if (text.trimmed().isEmpty()) return 0.0;
    const auto value = formatting::textToFloat(text);
    if (!value) throw conversionError(text, "floating point value");
    return *value;
}

} // namespace

bool isNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

FieldType typeOf(const QVariant& v) {
    if (isNull(v)) return FieldType::Unknown;
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return FieldType::Float;
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Bool: return FieldType::Integer;
    case QMetaType::QDateTime: case QMetaType::QDate: return FieldType::DateTime;
    case QMetaType::QByteArray: return FieldType::Blob;
    default: return FieldType::String;
    }
}

QString toText(const QVariant& v) {
    switch (typeOf(v)) {
    case FieldType::Unknown: return QString();
    case FieldType::Float: return formatting::floatToText(v.toDouble());
    case FieldType::Integer: return QString::number(v.toLongLong());
    case FieldType::DateTime: return formatting::dateTimeToText(v.toDateTime());
    case FieldType::Blob: return QString::fromUtf8(v.toByteArray());
    case FieldType::String: break;
    }
    return v.toString();
}

double toFloat(const QVariant& v) {
    switch (typeOf(v)) {
    case FieldType::Unknown: return 0.0;
    case FieldType::Float: case FieldType::Integer: return v.toDouble();
    case FieldType::DateTime: return DateTime::fromQDateTime(toDateTime(v)).days;
    case FieldType::String: return textToFloatOrThrow(v.toString());
    case FieldType::Blob: break;
    }
    throw Error(QStringLiteral("Cannot read a blob as a number"));
}

qlonglong toInteger(const QVariant& v) {
    if (typeOf(v) == FieldType::Integer) return v.toLongLong();
    if (typeOf(v) == FieldType::String) {
        bool ok = false;
        const qlonglong n = v.toString().trimmed().toLongLong(&ok);
        if (ok) return n;
        const double d = textToFloatOrThrow(v.toString());
        if (d != std::floor(d)) throw conversionError(v.toString(), "integer value");
        return qlonglong(d);
    }
    return std::llround(toFloat(v));
}

QDateTime toDateTime(const QVariant& v) {
    switch (typeOf(v)) {
    case FieldType::Unknown: return QDateTime();
    case FieldType::DateTime:
        return v.typeId() == QMetaType::QDate ? localDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
    case FieldType::Float: case FieldType::Integer: return DateTime{v.toDouble()}.toQDateTime();
    case FieldType::String: return parseDateTime(v.toString());
    case FieldType::Blob: break;
    }
    throw Error(QStringLiteral("Cannot read a blob as a date"));
}

QByteArray toBlob(const QVariant& v) {
    if (isNull(v)) return QByteArray();
    if (typeOf(v) == FieldType::Blob) return v.toByteArray();
    return toText(v).toUtf8();
}

QVariant convert(const QVariant& v, FieldType type) {
    if (isNull(v)) return QVariant();
    if (typeOf(v) == FieldType::String && v.toString().isEmpty()) return QVariant();
    switch (type) {
    case FieldType::Unknown: return v;
    case FieldType::Float: return QVariant(toFloat(v));
    case FieldType::Integer: return QVariant(toInteger(v));
    case FieldType::DateTime: return QVariant(toDateTime(v));
    case FieldType::Blob: return QVariant(toBlob(v));
    case FieldType::String: {
        const QString text = toText(v);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    }
    return v;
}

bool sameValue(const QVariant& a, const QVariant& b, FieldType type, bool caseInsensitive) {
    if (isNull(a) || isNull(b)) return isNull(a) && isNull(b);
    if (type == FieldType::Unknown) type = typeOf(a);
    switch (type) {
    case FieldType::Float: case FieldType::Integer: return toFloat(a) == toFloat(b);
    case FieldType::DateTime: return toDateTime(a) == toDateTime(b);
    case FieldType::Blob: return toBlob(a) == toBlob(b);
    case FieldType::String: case FieldType::Unknown: break;
    }
    return toText(a).compare(toText(b), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive) == 0;
}

} // namespace db::values
