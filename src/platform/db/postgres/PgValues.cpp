// Values between the data layer and the server: see PgValues.h.
#include "db/postgres/PgValues.h"

#include "db/DateTime.h"
#include "db/Error.h"

#include <QDateTime>
#include <QLocale>

namespace db::postgres {

namespace {

// The server's type numbers (pg_type.oid) the back end reads and writes.
constexpr Oid boolOid = 16, byteaOid = 17, int8Oid = 20, int2Oid = 21, int4Oid = 23, oidOid = 26,
              float4Oid = 700, float8Oid = 701, dateOid = 1082, timestampOid = 1114, timestamptzOid = 1184,
              numericOid = 1700;

QByteArray numberText(double v) { return QByteArray::number(v, 'g', QLocale::FloatingPointShortest); }

} // namespace

ServerValue serverDate(const QDateTime& dateTime) {
    return {timestampOid, false, dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toLatin1()};
}

ServerValue serverText(const QString& text) {
    if (text.isEmpty()) return {};
    return {0, false, text.toUtf8()};
}

ServerValue serverValue(const BoundParam& p) {
    const QVariant& v = p.value;
    if (!v.isValid() || v.isNull()) {
        switch (p.type) {
        case FieldType::Float: case FieldType::Integer: return {numericOid, true, {}};
        case FieldType::DateTime: return {timestampOid, true, {}};
        default: return {};
        }
    }
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return {numericOid, false, numberText(v.toDouble())};
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
        return {numericOid, false, QByteArray::number(v.toLongLong())};
    case QMetaType::QDateTime: return serverDate(v.toDateTime());
    case QMetaType::QDate: return serverDate(v.toDate().startOfDay());
    case QMetaType::QByteArray: return {byteaOid, false, "\\x" + v.toByteArray().toHex()};
    case QMetaType::Bool: return {numericOid, false, v.toBool() ? "1" : "0"};
    default: return serverText(v.toString());
    }
}

// The front end's type of a bind, from its value alone: nothing is formatted for it.
dialect::Type dialectType(const BoundParam& p) {
    const QVariant& v = p.value;
    if (!v.isValid() || v.isNull()) {
        if (p.type == FieldType::Float || p.type == FieldType::Integer) return dialect::Type::Number;
        return p.type == FieldType::DateTime ? dialect::Type::Date : dialect::Type::Unknown;
    }
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt:
    case QMetaType::ULongLong: case QMetaType::Bool:
        return dialect::Type::Number;
    case QMetaType::QDateTime: case QMetaType::QDate: return dialect::Type::Date;
    case QMetaType::QByteArray: return dialect::Type::Unknown;
    default: return v.toString().isEmpty() ? dialect::Type::Unknown : dialect::Type::Text;
    }
}

FieldType fieldType(Oid type) {
    switch (type) {
    case numericOid: case int2Oid: case int4Oid: case int8Oid: case float4Oid: case float8Oid: case oidOid: case boolOid:
        return FieldType::Float;
    case timestampOid: case timestamptzOid: case dateOid: return FieldType::DateTime;
    case byteaOid: return FieldType::Blob;
    default: return FieldType::String;
    }
}

QVariant cellValue(const PGresult* r, int row, int column, FieldType type) {
    if (PQgetisnull(r, row, column)) return {};
    const char* text = PQgetvalue(r, row, column);
    const int length = PQgetlength(r, row, column);
    switch (type) {
    case FieldType::Float:
        if (text[0] == 't' || text[0] == 'f') return text[0] == 't' ? 1.0 : 0.0;
        return QByteArray::fromRawData(text, length).toDouble();
    case FieldType::DateTime: {
        // "yyyy-MM-dd HH:mm:ss[.ffffff][+zz]": the wall clock as written
        const QByteArray s = QByteArray::fromRawData(text, length);
        QDate date = QDate::fromString(QString::fromLatin1(s.left(10)), QStringLiteral("yyyy-MM-dd"));
        if (s.endsWith(" BC")) date = QDate(-date.year(), date.month(), date.day());   // both without a year 0
        // the server's dates run past Oracle's last year, 9999
        if (!date.isValid() || (length > 10 && s[10] != ' '))
            throw Error(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"), 1841);
        const QTime time = length >= 19 ? QTime::fromString(QString::fromLatin1(s.mid(11, 8)), QStringLiteral("HH:mm:ss")) : QTime(0, 0);
        return localDateTime(date, time);
    }
    case FieldType::Blob: {
        size_t size = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return out;
    }
    default:
        if (length == 0) return {};
        return QString::fromUtf8(text, length);
    }
}

} // namespace db::postgres
