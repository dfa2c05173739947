// Driver-side queries of the routine registry declared in Routines.h.
#pragma once

#include <QString>

namespace db::oracle {

// True when the upper-case dotted name was registered.
bool isRoutine(const QString& upperDottedName);

// Changes whenever a routine is registered; translations remember the value they saw.
quint64 routineGeneration();

} // namespace db::oracle
