#include "platform/headless/headless_services.h"

#include <algorithm>
#include <cstdio>

namespace homerig {

ManualClock::ManualClock() : seconds_(naive_seconds(CivilTime{2026, 1, 1, 12, 0, 0, 0})) {}

std::string ManualClock::local_now_text() const { return date_time_text(local_now(), day_first_); }

std::string ManualClock::utc_now_text() const { return date_time_text(utc_now(), day_first_); }

int SeededRandom::range_int(int low, int high) {
  if (high <= low) return low;
  std::uniform_int_distribution<int> d(low, high - 1);
  return d(engine_);
}

float SeededRandom::range_float(float low, float high) {
  if (high <= low) return low;
  std::uniform_real_distribution<float> d(low, std::nextafter(high, high + 1.0f));
  return std::min(d(engine_), high);
}

bool MemoryLog::has(std::string_view text) const {
  return std::find(lines_.begin(), lines_.end(), text) != lines_.end();
}

}  // namespace homerig
