#pragma once
// The game's time stamp: whole seconds from 2021-03-04 00:00:00 local time to the local clock now.

#include <cstdint>

#include "platform/clock.h"

namespace homerig {

// Both ends are local wall-clock times, counted as naive calendar seconds (a daylight-saving jump
// shows as a jump of the stamp). The double total, milliseconds included, is rounded half to even
// and saturated to the 32-bit range.
std::int32_t GameSeconds(const Clock& clock);
std::int32_t GameSeconds(const CivilTime& local);

// The same total before rounding, for the few places that keep the exact stamp beside it.
double GameSecondsExact(const CivilTime& local);

}  // namespace homerig
