#include "platform/headless/headless_services.h"

#include <algorithm>
#include <cstdio>

namespace homerig {

ManualClock::ManualClock() : seconds_(naive_seconds(CivilTime{2026, 1, 1, 12, 0, 0, 0})) {}

std::string ManualClock::local_now_text() const {
  const CivilTime t = local_now();
  char buf[64];
  if (day_first_) {
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                  t.minute, t.second);
  } else {
    const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12,
                  t.minute, t.second, t.hour < 12 ? "AM" : "PM");
  }
  return buf;
}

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
