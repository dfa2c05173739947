#include "db/ZeroDivisor.h"

namespace db {

namespace {
thread_local bool active = false;
} // namespace

ZeroDivisorGivesNull::ZeroDivisorGivesNull() : m_outer(active) { active = true; }
ZeroDivisorGivesNull::~ZeroDivisorGivesNull() { active = m_outer; }

bool zeroDivisorGivesNull() { return active; }

} // namespace db
