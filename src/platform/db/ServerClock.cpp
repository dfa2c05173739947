// The steered server clock: see ServerClock.h.
#include "db/ServerClock.h"

#include "db/Layered.h"

#include <QMutex>

namespace db {

namespace {

struct Settings {
    QMutex mutex;
    Layered<double> offset;
    Layered<std::optional<double>> fixed;
};

Settings& settings() {
    static Settings s;
    return s;
}

} // namespace

void setClockOffsetDays(double days, Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().offset.set(days, owner);
}

double clockOffsetDays() {
    QMutexLocker lock(&settings().mutex);
    return settings().offset.get();
}

void setFixedClockDays(std::optional<double> days, Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().fixed.set(days, owner);
}

std::optional<double> fixedClockDays() {
    QMutexLocker lock(&settings().mutex);
    return settings().fixed.get();
}

bool clockSteered() {
    QMutexLocker lock(&settings().mutex);
    return settings().fixed.get().has_value() || settings().offset.get() != 0;
}

void forgetClockSettings(Owner owner) {
    QMutexLocker lock(&settings().mutex);
    settings().offset.reset(owner);
    settings().fixed.reset(owner);
}

} // namespace db
