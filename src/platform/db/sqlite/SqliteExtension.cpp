// Process-wide settings of the embedded driver: the installed ERP extension and the
// server clock's offset (see SqliteExtension.h).
#include "db/sqlite/SqliteExtension.h"

#include <QMutex>
#include <atomic>

namespace db::sqlite {

namespace {

QMutex& extensionMutex() { static QMutex m; return m; }
std::shared_ptr<SqliteExtension>& installed() { static std::shared_ptr<SqliteExtension> e; return e; }
std::atomic<double> g_clockOffset{0.0};

} // namespace

void setExtension(std::shared_ptr<SqliteExtension> extension) {
    QMutexLocker lock(&extensionMutex());
    installed() = std::move(extension);
}

std::shared_ptr<SqliteExtension> extension() {
    QMutexLocker lock(&extensionMutex());
    return installed();
}

void setClockOffsetDays(double days) { g_clockOffset.store(days); }
double clockOffsetDays() { return g_clockOffset.load(); }

} // namespace db::sqlite
