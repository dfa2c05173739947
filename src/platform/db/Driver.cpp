// Process-wide driver registry (Driver.h): the host's registrations over the built-in
// embedded driver, and a library's over both. Names ignore case.
#include "db/Driver.h"

#include <QUrl>
#include <QUrlQuery>

#include <QHash>
#include <QMutex>

namespace db {

namespace {

using Factory = std::function<std::unique_ptr<Driver>()>;
using Factories = QHash<QString, Factory>;

std::vector<BackEnd>& backEnds() {
    static std::vector<BackEnd> all;
    return all;
}

Factories builtIns() {
    Factories f;
    for (const BackEnd& b : backEnds())
        for (const QString& name : b.names) f.insert(name.trimmed().toUpper(), b.factory);
    return f;
}

struct Registry {
    QMutex mutex;
    Factories host;
    Factories library;

    Factories& of(Owner owner) { return owner == Owner::Library ? library : host; }
};

Registry& registry() {
    static Registry r;
    return r;
}

QString key(const QString& name) { return name.trimmed().toUpper(); }

} // namespace

void registerBackEnd(BackEnd backEnd) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    backEnds().push_back(std::move(backEnd));
}

void forgetBackEndSettings(Owner owner) {
    std::vector<BackEnd> all;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        all = backEnds();
    }
    for (const BackEnd& b : all)
        if (b.forgetSettings) b.forgetSettings(owner);
}

void registerDriver(const QString& name, std::function<std::unique_ptr<Driver>()> factory, Owner owner) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.of(owner).insert(key(name), std::move(factory));
}

void forgetDrivers(Owner owner) {
    Registry& r = registry();
    QMutexLocker lock(&r.mutex);
    r.of(owner) = Factories();
}

std::unique_ptr<Driver> createDriver(const QString& name) {
    Factory factory;
    {
        Registry& r = registry();
        QMutexLocker lock(&r.mutex);
        factory = r.library.value(key(name));
        if (!factory) factory = r.host.value(key(name));
        if (!factory) factory = builtIns().value(key(name));
    }
    if (!factory) throw Error(QStringLiteral("ORA-12154: TNS:could not resolve the connect identifier specified (driver %1)").arg(name), 12154);
    return factory();
}

bool isServerLocation(const QString& location) {
    const QString l = location.trimmed();
    return l.startsWith(QLatin1String("postgresql://")) || l.startsWith(QLatin1String("postgres://"));
}

QString backEndFor(const QString& location) {
    return isServerLocation(location) ? QStringLiteral("POSTGRESQL") : QStringLiteral("SQLITE");
}

QString shownLocation(const QString& location) {
    if (!isServerLocation(location)) return location;
    QUrl url(location.trimmed());
    url.setPassword(QString());
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("password"));
    url.setQuery(query);
    return url.toString();
}

} // namespace db
