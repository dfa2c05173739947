// Parameter binding: see Binder.h.
#include "db/sqlite/Binder.h"

#include "db/DateTime.h"
#include "db/Error.h"
#include "db/dialect/NumberText.h"
#include "db/sqlite/Translator.h"
#include "db/dialect/DateFormat.h"

#include <QDateTime>
#include <cmath>
#include <cstring>

namespace db::sqlite {

namespace {

void bindNumber(sqlite3_stmt* s, int i, double x) {
    if (x > -9e15 && x < 9e15 && x == std::trunc(x)) sqlite3_bind_int64(s, i, sqlite3_int64(x));
    else sqlite3_bind_double(s, i, x);
}

void bindText(sqlite3_stmt* s, int i, const QString& text) {
    if (text.isEmpty()) {
        sqlite3_bind_null(s, i);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(s, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

bool isNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::UInt:
    case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// A date alone is that day at 00:00 as written, also where the local clock skipped midnight.
double dateDays(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return double(epochDate().daysTo(v.toDate()));
    return DateTime::fromQDateTime(v.toDateTime()).days;
}

void bindAsNumber(sqlite3_stmt* s, int i, const QVariant& v) {
    if (isNumberType(v)) return bindNumber(s, i, v.toDouble());
    if (isDateType(v)) return bindNumber(s, i, dateDays(v));
    const QByteArray text = v.toString().toUtf8();
    double x;
    if (dialect::parseNumber(text.constData(), int(text.size()), x)) return bindNumber(s, i, x);
    bindText(s, i, v.toString());
}

void bindAsText(sqlite3_stmt* s, int i, const QVariant& v) {
    if (isNumberType(v) && v.typeId() != QMetaType::Bool)
        return bindText(s, i, QString::fromStdString(dialect::numberText(v.toDouble())));
    if (isDateType(v)) return bindNumber(s, i, dateDays(v));
    bindText(s, i, v.toString());
}

void bindAsDate(sqlite3_stmt* s, int i, const QVariant& v) {
    if (isDateType(v)) return bindNumber(s, i, dateDays(v));
    if (isNumberType(v)) return bindNumber(s, i, v.toDouble());
    double days;
    if (dialect::parseDate(v.toString(), QString(), days)) return bindNumber(s, i, days);
    bindText(s, i, v.toString());
}

void bindAsBlob(sqlite3_stmt* s, int i, const QVariant& v) {
    const QByteArray b = v.toByteArray();
    if (b.isEmpty()) sqlite3_bind_null(s, i);
    else sqlite3_bind_blob(s, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

void bindValue(sqlite3_stmt* s, int i, const BoundParam& p) {
    const QVariant& v = p.value;
    if (!v.isValid() || v.isNull()) return void(sqlite3_bind_null(s, i));
    switch (p.type) {
    case FieldType::Float:
    case FieldType::Integer: return bindAsNumber(s, i, v);
    case FieldType::String: return bindAsText(s, i, v);
    case FieldType::DateTime: return bindAsDate(s, i, v);
    case FieldType::Blob: return bindAsBlob(s, i, v);
    case FieldType::Unknown: break;
    }
    if (isNumberType(v)) return bindNumber(s, i, v.toDouble());
    if (isDateType(v)) return bindNumber(s, i, dateDays(v));
    if (v.typeId() == QMetaType::QByteArray) return bindAsBlob(s, i, v);
    bindText(s, i, v.toString());
}

} // namespace

Binder::Binder(const std::vector<BoundParam>& params, const sqlite::SessionState& session) : m_session(session) {
    m_params.reserve(params.size());
    for (const BoundParam& p : params) {
        QString name = p.name.trimmed().toUpper();
        if (name.startsWith(u':')) name.remove(0, 1);   // tolerated: ":NAME" names the same parameter
        m_params.emplace_back(name.toUtf8(), &p);
    }
}

void Binder::bind(sqlite3_stmt* stmt) const {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
        const char* raw = sqlite3_bind_parameter_name(stmt, i);
        if (!raw) continue;
        const char* name = raw + 1;   // after ':'
        if (std::strcmp(name, sqlite::sysdateBind) == 0) {
            sqlite3_bind_double(stmt, i, m_session.sysdate);
            continue;
        }
        if (std::strcmp(name, sqlite::userBind) == 0) {
            sqlite3_bind_text(stmt, i, m_session.user.constData(), int(m_session.user.size()), SQLITE_TRANSIENT);
            continue;
        }
        const BoundParam* found = nullptr;
        for (const auto& [key, param] : m_params) {
            if (qstrcmp(key.constData(), name) == 0) {
                found = param;
                break;
            }
        }
        if (!found) throw Error(QStringLiteral("ORA-01008: not all variables bound"), 1008);
        bindValue(stmt, i, *found);
    }
}

} // namespace db::sqlite
