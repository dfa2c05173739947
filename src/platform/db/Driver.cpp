// Process-wide driver registry (Driver.h). "ORACLE" and "SQLITE" resolve to the embedded
// SQLite driver until another driver registers under that name. Names ignore case.
#include "db/Driver.h"

#include "db/sqlite/SqliteDriver.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

using Factory = std::function<std::unique_ptr<Driver>()>;

QMutex& registryMutex() { static QMutex m; return m; }

QHash<QString, Factory>& registry() {
    static QHash<QString, Factory> r = [] {
        QHash<QString, Factory> defaults;
        const Factory embedded = [] { return std::unique_ptr<Driver>(new sqlite::SqliteDriver); };
        defaults.insert(QStringLiteral("ORACLE"), embedded);
        defaults.insert(QStringLiteral("SQLITE"), embedded);
        return defaults;
    }();
    return r;
}

} // namespace

void registerDriver(const QString& name, std::function<std::unique_ptr<Driver>()> factory) {
    QMutexLocker lock(&registryMutex());
    registry().insert(name.trimmed().toUpper(), std::move(factory));
}

std::unique_ptr<Driver> createDriver(const QString& name) {
    Factory factory;
    {
        QMutexLocker lock(&registryMutex());
        factory = registry().value(name.trimmed().toUpper());
    }
    if (!factory) throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (driver %1)").arg(name), 12154);
    return factory();
}

} // namespace db
