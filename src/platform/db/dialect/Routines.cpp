// A connection's set of package routines: see Routines.h.
#include "db/dialect/Routines.h"

namespace db::dialect {

namespace {

QString canonical(const QString& dottedName) { return dottedName.trimmed().toUpper(); }

} // namespace

void RoutineSet::add(const QString& dottedName) {
    const QString key = canonical(dottedName);
    if (m_names.contains(key)) return;
    m_names.insert(key);
    ++m_generation;
}

QString routineFunctionName(const QString& dottedName) {
    return canonical(dottedName).replace(u'.', QLatin1String("__"));
}

} // namespace db::dialect
