// SQLite C API helpers of the ERP stand-in; see NativeDb.h.
#include "erp/NativeDb.h"
#include "erp/ErpDatabase.h"

#include "db/Error.h"
#include "db/sqlite/SessionTable.h"

#include <QDir>

namespace erp::native {
namespace {

[[noreturn]] void fail(sqlite3* db, const QString& sql = {}) {
    throw db::Error(QString::fromUtf8(sqlite3_errmsg(db)), sqlite3_extended_errcode(db), sql);
}

} // namespace

void exec(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(message);
        throw db::Error(text, sqlite3_extended_errcode(db), sql);
    }
}

Statement::Statement(sqlite3* db, const QString& sql) : m_db(db) {
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK)
        fail(db, sql);
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

Statement& Statement::bind(int index, const QVariant& value) {
    if (!value.isValid() || value.isNull()) return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Double: case QMetaType::Float: return bindDouble(index, value.toDouble());
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Bool:
        return bindInt(index, value.toLongLong());
    case QMetaType::QByteArray: return bindBlob(index, value.toByteArray());
    default: return bindText(index, value.toString());
    }
}

Statement& Statement::bindDouble(int index, double value) {
    sqlite3_bind_double(m_stmt, index, value);
    return *this;
}

Statement& Statement::bindInt(int index, qint64 value) {
    sqlite3_bind_int64(m_stmt, index, value);
    return *this;
}

Statement& Statement::bindText(int index, const QString& value) {
    if (value.isEmpty()) return bindNull(index);          // '' is NULL, as on the server
    const QByteArray utf8 = value.toUtf8();
    sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindBlob(int index, const QByteArray& value) {
    if (value.isNull()) return bindNull(index);
    sqlite3_bind_blob(m_stmt, index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
    return *this;
}

Statement& Statement::bindNull(int index) {
    sqlite3_bind_null(m_stmt, index);
    return *this;
}

Statement& Statement::bindUtf8(int index, const QByteArray& value) {
    if (value.isEmpty()) return bindNull(index);
    sqlite3_bind_text(m_stmt, index, value.constData(), int(value.size()), SQLITE_STATIC);
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString sql = QString::fromUtf8(sqlite3_sql(m_stmt));
    sqlite3_reset(m_stmt);
    fail(m_db, sql);
}

void Statement::run() {
    while (step()) {}
    reset();
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }
bool Statement::isNull(int column) const { return sqlite3_column_type(m_stmt, column) == SQLITE_NULL; }
double Statement::columnDouble(int column) const { return sqlite3_column_double(m_stmt, column); }
qint64 Statement::columnInt(int column) const { return sqlite3_column_int64(m_stmt, column); }

QString Statement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, column));
    return text ? QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, column)) : QString();
}

QByteArray Statement::columnBlob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(m_stmt, column));
    return data ? QByteArray(data, sqlite3_column_bytes(m_stmt, column)) : QByteArray();
}

QVariant Statement::value(int column) const {
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(columnInt(column)));
    case SQLITE_FLOAT: return QVariant(columnDouble(column));
    case SQLITE_TEXT: return QVariant(columnText(column));
    case SQLITE_BLOB: return QVariant(columnBlob(column));
    default: return {};
    }
}

Connection::Connection(const QString& folder) {
    if (sqlite3_open(":memory:", &m_db) != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_close(m_db);
        throw db::Error(text);
    }
    sqlite3_busy_timeout(m_db, 5000);
    try {
        db::sqlite::registerSessionTables(m_db);
        const QDir dir(folder);
        for (const QString& schema : schemaNames()) {
            const QString path = dir.filePath(schemaFileName(schema));
            if (!QFileInfo::exists(path))
                throw db::Error(QStringLiteral("Schema file missing: %1").arg(path));
            Statement attach(m_db, QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(schema));
            attach.bindText(1, path).run();
        }
    } catch (...) {
        sqlite3_close(m_db);
        throw;
    }
}

Connection::~Connection() { sqlite3_close(m_db); }

Transaction::Transaction(sqlite3* db) : m_db(db) { exec(db, QStringLiteral("BEGIN")); }

Transaction::~Transaction() {
    if (m_open) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::commit() {
    exec(m_db, QStringLiteral("COMMIT"));
    m_open = false;
}

} // namespace erp::native
