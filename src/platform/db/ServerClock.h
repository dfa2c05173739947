// The clock that SYSDATE reads on every back end, as tests steer it: shifted by an
// offset, or stopped at a moment. Each setting has a host's value with a library's over
// it; db::shutdown forgets the library's.
#pragma once

#include "db/Owner.h"

#include <optional>

namespace db {

// Shifts the server clock, in days. Default 0.
void setClockOffsetDays(double days, Owner owner = Owner::Host);
double clockOffsetDays();

// Stops the server clock at a moment, in days since 1899-12-30 (tests that compare
// SYSDATE between runs use it); nullopt lets it run again. Set, it wins over the offset.
void setFixedClockDays(std::optional<double> days, Owner owner = Owner::Host);
std::optional<double> fixedClockDays();

// True when either setting moves the clock away from the server's own.
bool clockSteered();

void forgetClockSettings(Owner owner);

} // namespace db
