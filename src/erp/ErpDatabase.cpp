// Creation of the stand-in's database folder; see ErpDatabase.h.
#include "erp/ErpDatabase.h"
#include "erp/ErpSchemaSql.h"
#include "erp/NativeDb.h"

#include "db/Error.h"
#include "db/sqlite/SessionTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

namespace erp {
namespace {

// A database is built in a folder of this name inside its folder, then its files are
// moved into place, velso.db last: until the end the folder holds no complete set of
// schema files, and a build whose process died is recognised by the process number.
const QString kBuildPrefix = QStringLiteral(".velso-init-");

void createSchemaFile(const QString& path, const schema::SchemaSql& def) {
    sqlite3* handle = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &handle,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const QString text = QString::fromUtf8(sqlite3_errmsg(handle));
        sqlite3_close(handle);
        throw db::Error(QStringLiteral("Cannot create %1: %2").arg(path, text));
    }
    try {
        db::sqlite::registerSessionTables(handle);
        native::exec(handle, QStringLiteral("BEGIN"));
        native::exec(handle, QString::fromUtf8(def.sql));
        for (const schema::SessionTable& table : def.sessionTables)
            native::exec(handle, db::sqlite::sessionTableStatement(QLatin1String(table.name), QLatin1String(table.columns)));
        native::exec(handle, QStringLiteral("COMMIT"));
    } catch (...) {
        sqlite3_close(handle);
        throw;
    }
    sqlite3_close(handle);
}

bool processAlive(qint64 pid) { return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH); }

// The process number of a build folder's name; 0 for any other name.
qint64 builder(const QString& name) {
    if (!name.startsWith(kBuildPrefix)) return 0;
    bool ok = false;
    const qint64 pid = name.mid(kBuildPrefix.size()).toLongLong(&ok);
    return ok ? pid : 0;
}

bool isSchemaFileName(const QString& name) {
    for (const QString& schema : schemaNames()) {
        const QString file = schemaFileName(schema);
        if (name == file || name == file + QStringLiteral("-wal") || name == file + QStringLiteral("-shm")
            || name == file + QStringLiteral("-journal"))
            return true;
    }
    return false;
}

QString shown(const QString& folder) { return QDir::toNativeSeparators(folder); }

// Makes way for a new database in an existing folder: an empty folder will do, and so
// does what a build that died left behind (its build folder and the schema files it had
// moved); anything else is refused.
void clearForBuild(const QDir& dir) {
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    if (entries.isEmpty()) return;
    bool deadBuild = false;
    for (const QFileInfo& entry : entries) {
        const qint64 pid = builder(entry.fileName());
        if (pid && entry.isDir() && processAlive(pid))
            throw db::Error(QStringLiteral("A database is being created in the folder %1 by another process (%2).")
                                .arg(shown(dir.path())).arg(pid));
        deadBuild = deadBuild || (pid && entry.isDir());
    }
    const bool onlyBuildLeftovers = std::all_of(entries.begin(), entries.end(), [](const QFileInfo& entry) {
        return (builder(entry.fileName()) && entry.isDir()) || isSchemaFileName(entry.fileName());
    });
    if (!deadBuild || !onlyBuildLeftovers || isDatabaseFolder(dir.path()))
        throw db::Error(QStringLiteral("The folder %1 is not empty; a database is created only in an empty or new folder.")
                            .arg(shown(dir.path())));
    for (const QFileInfo& entry : entries) {
        const bool removed = entry.isDir() ? QDir(entry.filePath()).removeRecursively() : QFile::remove(entry.filePath());
        if (!removed)
            throw db::Error(QStringLiteral("Cannot remove %1, left by a database creation that did not finish.")
                                .arg(shown(entry.filePath())));
    }
}

void moveIntoPlace(const QDir& build, const QDir& dir) {
    QStringList names = schemaNames();
    std::reverse(names.begin(), names.end());          // velso.db last: only then is the set complete
    for (const QString& schema : names) {
        const QString file = schemaFileName(schema);
        if (::rename(QFile::encodeName(build.filePath(file)).constData(), QFile::encodeName(dir.filePath(file)).constData()) != 0)
            throw db::Error(QStringLiteral("Cannot move %1 into %2: %3")
                                .arg(file, shown(dir.path()), QString::fromLocal8Bit(std::strerror(errno))));
    }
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

void createDatabase(const QString& folder, const std::function<void(const QString&)>& fill) {
    QDir dir(folder);
    if (dir.exists()) clearForBuild(dir);
    if (!dir.mkpath(QStringLiteral(".")))
        throw db::Error(QStringLiteral("Cannot create the folder %1.").arg(shown(folder)));
    const QDir build(dir.filePath(kBuildPrefix + QString::number(QCoreApplication::applicationPid())));
    if (!dir.mkdir(build.dirName()))
        throw db::Error(QStringLiteral("Cannot create files in the folder %1.").arg(shown(folder)));
    try {
        for (const auto& def : schema::definitions())
            createSchemaFile(build.filePath(schemaFileName(QString::fromLatin1(def.schema))), def);
        if (fill) fill(build.path());
        moveIntoPlace(build, dir);
        QDir(build).removeRecursively();
    } catch (...) {
        QDir(build).removeRecursively();
        for (const QString& schema : schemaNames()) QFile::remove(dir.filePath(schemaFileName(schema)));
        throw;
    }
}

} // namespace erp
