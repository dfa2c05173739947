// Process-wide set of the package routines that the translator maps to SQLite functions.
// A change of the set bumps a generation number so that cached translations made before
// the routine was known are dropped (see TranslationCache.cpp).
#include "db/oracle/Routines.h"
#include "db/oracle/RoutineRegistry.h"

#include <QMutex>
#include <QSet>
#include <atomic>

namespace db::oracle {

namespace {

QMutex& registryMutex() { static QMutex m; return m; }
QSet<QString>& registry() { static QSet<QString> s; return s; }
std::atomic<quint64> g_generation{1};

QString canonical(const QString& dottedName) { return dottedName.trimmed().toUpper(); }

} // namespace

void registerRoutine(const QString& dottedName) {
    const QString key = canonical(dottedName);
    QMutexLocker lock(&registryMutex());
    if (!registry().contains(key)) {
        registry().insert(key);
        ++g_generation;
    }
}

QString routineFunctionName(const QString& dottedName) {
    return canonical(dottedName).replace(u'.', QLatin1String("__"));
}

bool isRoutine(const QString& upperDottedName) {
    QMutexLocker lock(&registryMutex());
    return registry().contains(upperDottedName);
}

quint64 routineGeneration() { return g_generation.load(); }

} // namespace db::oracle
