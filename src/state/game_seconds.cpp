/*
 * Turns a local calendar time into whole seconds counted from the start of 4 March 2021, negative
 * before it.
 */
#include "state/game_seconds.h"

#include <cmath>
#include <limits>

namespace homerig {

std::int32_t GameSeconds(const CivilTime& local) {
  static const double kEpoch = naive_seconds(CivilTime{2021, 3, 4, 0, 0, 0, 0});
  const double total = naive_seconds(local) - kEpoch;
  // nearbyint rounds half to even under the default rounding mode.
  const double rounded = std::nearbyint(total);
  // Both limits are tested before the cast, because converting a double outside the 32-bit range
  // is undefined behaviour.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

std::int32_t GameSeconds(const Clock& clock) { return GameSeconds(clock.local_now()); }

}  // namespace homerig
