// Result materialisation: see ResultReader.h.
#include "db/sqlite/ResultReader.h"

#include "db/Error.h"
#include "db/dialect/DateFormat.h"
#include "db/dialect/NumberText.h"

namespace db::sqlite {

namespace {

FieldType declaredType(const char* decl) {
    if (!decl || !*decl) return FieldType::Unknown;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("BLOB") || t.contains("RAW")) return FieldType::Blob;
    if (t.contains("DATE") || t.contains("TIMESTAMP")) return FieldType::DateTime;
    if (t.contains("CHAR") || t.contains("TEXT") || t.contains("CLOB") || t.contains("LONG")) return FieldType::String;
    if (t.contains("NUM") || t.contains("INT") || t.contains("FLOA") || t.contains("REAL") || t.contains("DOUB")
        || t.contains("DEC"))
        return FieldType::Float;
    return FieldType::Unknown;
}

FieldType storageType(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER: case SQLITE_FLOAT: return FieldType::Float;
    case SQLITE_BLOB: return FieldType::Blob;
    default: return FieldType::String;
    }
}

QString resultName(const char* raw, const sqlite::Translation& tr) {
    const QString name = QString::fromUtf8(raw);
    return tr.keptNames.contains(name) ? name : name.toUpper();
}

QVariant blobValue(sqlite3_stmt* s, int c) {
    const int n = sqlite3_column_bytes(s, c);
    if (n == 0) return {};
    return QByteArray(static_cast<const char*>(sqlite3_column_blob(s, c)), n);
}

} // namespace

ResultReader::ResultReader(sqlite3_stmt* stmt, const sqlite::Translation& tr) : m_stmt(stmt) {
    const int n = sqlite3_column_count(stmt);
    m_columns.resize(size_t(n));
    for (int c = 0; c < n; ++c) {
        ColumnInfo& col = m_columns[size_t(c)];
        col.name = resultName(sqlite3_column_name(stmt, c), tr);
        col.type = declaredType(sqlite3_column_decltype(stmt, c));
        if (col.type == FieldType::Unknown) col.type = tr.columnTypes.value(col.name, FieldType::Unknown);
    }
}

QVariant ResultReader::value(int c) {
    const int storage = sqlite3_column_type(m_stmt, c);
    if (storage == SQLITE_NULL) return {};
    FieldType& type = m_columns[size_t(c)].type;
    if (type == FieldType::Unknown) type = storageType(storage);
    const bool number = storage == SQLITE_INTEGER || storage == SQLITE_FLOAT;
    switch (type) {
    case FieldType::Float:
    case FieldType::Integer: {
        // Oracle's numbers have no negative zero
        if (number) return sqlite3_column_double(m_stmt, c) + 0.0;
        double x;
        const int n = sqlite3_column_bytes(m_stmt, c);
        if (dialect::parseNumber(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c)), n, x)) return x;
        return storage == SQLITE_BLOB ? blobValue(m_stmt, c) : textValue(c);
    }
    case FieldType::DateTime: {
        if (number) {
            // Oracle's dates run from 4712 BC (Julian day 1) to the end of 9999
            const double days = sqlite3_column_double(m_stmt, c);
            if (!(days >= -2415018 && days < 2958466))
                throw Error(QStringLiteral("ORA-01841: (full) year must be between -4713 and +9999, and not be 0"), 1841);
            return m_dates.value(days);
        }
        double days;
        const QVariant text = textValue(c);
        if (text.isValid() && dialect::parseDate(text.toString(), QString(), days)) return m_dates.value(days);
        return text;
    }
    case FieldType::Blob:
        return storage == SQLITE_BLOB || storage == SQLITE_TEXT ? blobValue(m_stmt, c)
                                                               : QVariant(QByteArray(dialect::numberText(sqlite3_column_double(m_stmt, c)).c_str()));
    case FieldType::String:
    case FieldType::Unknown:
        if (storage == SQLITE_INTEGER) return QString::number(sqlite3_column_int64(m_stmt, c));
        if (storage == SQLITE_FLOAT) return QString::fromStdString(dialect::numberText(sqlite3_column_double(m_stmt, c)));
        return textValue(c);
    }
    return {};
}

QVariant ResultReader::textValue(int c) {
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, c));
    const int n = sqlite3_column_bytes(m_stmt, c);
    if (n == 0) return {};
    if (!m_texts) m_texts = std::make_unique<TextValues>();
    return m_texts->value(c, text, n);
}

void ResultReader::readRow(std::vector<QVariant>& row) {
    const int n = int(m_columns.size());
    row.clear();
    row.reserve(size_t(n));
    for (int c = 0; c < n; ++c) row.push_back(value(c));
}

std::vector<ColumnInfo> ResultReader::finishColumns() {
    for (ColumnInfo& c : m_columns)
        if (c.type == FieldType::Unknown) c.type = FieldType::String;
    return std::move(m_columns);
}

} // namespace db::sqlite
