// Process-wide settings of the embedded driver: the installed ERP extension, as the
// host's value with the library's over it (see SqliteExtension.h).
#include "db/sqlite/SqliteExtension.h"

#include "db/Layered.h"

#include <QMutex>

namespace db::sqlite {

namespace {

struct Settings {
    QMutex mutex;
    Layered<std::shared_ptr<SqliteExtension>> extension;
};

Settings& settings() {
    static Settings s;
    return s;
}

} // namespace

void setExtension(std::shared_ptr<SqliteExtension> extension, Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().extension.set(std::move(extension), owner);
}

std::shared_ptr<SqliteExtension> extension() {
    QMutexLocker lock(&settings().mutex);
    return settings().extension.get();
}

void resetSettings(Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().extension.reset(owner);
}

} // namespace db::sqlite
