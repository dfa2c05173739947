// Process-wide driver registry (Driver.h): the host's registrations over the built-in
// embedded driver, and a library's over both. Names ignore case.
#include "db/Driver.h"

#include "db/sqlite/SqliteDriver.h"

#include <QHash>
#include <QMutex>

namespace db {

namespace {

using Factory = std::function<std::unique_ptr<Driver>()>;
using Factories = QHash<QString, Factory>;

Factories builtIns() {
    const Factory embedded = [] { return std::unique_ptr<Driver>(new sqlite::SqliteDriver); };
    return {{QStringLiteral("ORACLE"), embedded}, {QStringLiteral("SQLITE"), embedded}};
}

struct Registry {
    QMutex mutex;
    Factories host = builtIns();
    Factories library;

    Factories& of(Owner owner) { return owner == Owner::Library ? library : host; }
};

Registry& registry() {
    static Registry r;
    return r;
}

QString key(const QString& name) { return name.trimmed().toUpper(); }

} // namespace

void registerDriver(const QString& name, std::function<std::unique_ptr<Driver>()> factory, Owner owner) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.of(owner).insert(key(name), std::move(factory));
}

void forgetDrivers(Owner owner) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.of(owner) = owner == Owner::Library ? Factories() : builtIns();
}

std::unique_ptr<Driver> createDriver(const QString& name) {
    Factory factory;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        factory = r.library.value(key(name));
        if (!factory) factory = r.host.value(key(name));
    }
    if (!factory) throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (driver %1)").arg(name), 12154);
    return factory();
}

} // namespace db
