// Creation of the stand-in's database folder; see ErpDatabase.h.
#include "erp/ErpDatabase.h"
#include "erp/ErpSchemaSql.h"
#include "erp/NativeDb.h"

#include "db/Error.h"

#include <QDir>
#include <QFile>

namespace erp {
namespace {

void createSchemaFile(const QString& path, const char* sql) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        throw db::Error(QStringLiteral("Cannot create %1: %2").arg(path, text));
    }
    try {
        native::exec(handle, QStringLiteral("BEGIN"));
        native::exec(handle, QString::fromUtf8(sql));
        native::exec(handle, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    sqlite3_close(handle);
}

} // namespace

const QStringList& schemaNames() {
    static const QStringList names = [] {
        QStringList list;
        for (const auto& def : schema::definitions()) list << QString::fromLatin1(def.schema);
        return list;
    }();
    return names;
}

QString schemaFileName(const QString& schema) { return schema.toLower() + QStringLiteral(".db"); }

bool isDatabaseFolder(const QString& folder) {
    const QDir dir(folder);
    for (const QString& schema : schemaNames())
        if (!QFileInfo(dir.filePath(schemaFileName(schema))).isFile()) return false;
    return true;
}

void createDatabase(const QString& folder) {
    QDir dir(folder);
    if (dir.exists() && !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
        throw db::Error(QStringLiteral("The folder %1 is not empty; a database is created only in an empty or new folder.")
                            .arg(QDir::toNativeSeparators(folder)));
    if (!dir.mkpath(QStringLiteral(".")))
        throw db::Error(QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(folder)));
    try {
        for (const auto& def : schema::definitions())
            createSchemaFile(dir.filePath(schemaFileName(QString::fromLatin1(def.schema))), def.sql);
    } catch (...) {
        for (const QString& schema : schemaNames()) QFile::remove(dir.filePath(schemaFileName(schema)));
        throw;
    }
}

} // namespace erp
