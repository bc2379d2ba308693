/*
 * Stamps are the difference of two naive calendar counts, so 2021-03-05 01:00:00 gives 86400 +
 * 3600 = 90000.
 */
#include "common/game_seconds.h"

#include <cmath>
#include <limits>

namespace homerig {

double GameSecondsExact(const CivilTime& local) {
  // Computed on the first call and kept.
  static const double kEpoch = naive_seconds(CivilTime{2021, 3, 4, 0, 0, 0, 0});
  return naive_seconds(local) - kEpoch;
}

std::int32_t GameSeconds(const CivilTime& local) {
  const double total = GameSecondsExact(local);
  // nearbyint rounds half to even under the default rounding mode.
  const double rounded = std::nearbyint(total);
  // Compared as doubles before the cast, because converting an out-of-range double to an integer
  // is undefined; both limits are exact in a double.
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

std::int32_t GameSeconds(const Clock& clock) { return GameSeconds(clock.local_now()); }

}  // namespace homerig
