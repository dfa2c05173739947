// Process-wide settings of the embedded driver: the installed ERP extension and the
// server clock's offset, each as the host's value with the library's over it (see
// SqliteExtension.h).
#include "db/sqlite/SqliteExtension.h"

#include <QMutex>
#include <optional>

namespace db::sqlite {

namespace {

// A setting whose library value, while there is one, hides the host's.
template <typename T>
struct Layered {
    T host{};
    std::optional<T> library;

    void set(T value, Owner owner) {
        if (owner == Owner::Library) library = std::move(value);
        else host = std::move(value);
    }
    const T& get() const { return library ? *library : host; }
    void reset(Owner owner) {
        if (owner == Owner::Library) library.reset();
        else host = T{};
    }
};

struct Settings {
    QMutex mutex;
    Layered<std::shared_ptr<SqliteExtension>> extension;
    Layered<double> clockOffset;
    Layered<std::optional<double>> fixedClock;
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

void setClockOffsetDays(double days, Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().clockOffset.set(days, owner);
}

double clockOffsetDays() {
    QMutexLocker lock(&settings().mutex);
    return settings().clockOffset.get();
}

void setFixedClockDays(std::optional<double> days, Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().fixedClock.set(days, owner);
}

std::optional<double> fixedClockDays() {
    QMutexLocker lock(&settings().mutex);
    return settings().fixedClock.get();
}

void resetSettings(Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().extension.reset(owner);
    settings().clockOffset.reset(owner);
    settings().fixedClock.reset(owner);
}

} // namespace db::sqlite
