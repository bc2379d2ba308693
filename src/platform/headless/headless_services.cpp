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

bool RecordingAnimator::enabled_on_this_screen(std::string_view object_id) const {
  return std::find(enabled_.begin() + static_cast<std::ptrdiff_t>(screen_start_), enabled_.end(),
                   object_id) != enabled_.end();
}

const std::string* RecordingAudio::take_unchecked(std::string_view source) {
  for (std::size_t i = 0; i < played_.size(); ++i) {
    if (!checked_[i] && played_[i].first == source) {
      checked_[i] = true;
      return &played_[i].second;
    }
  }
  return nullptr;
}

bool RecordingBrowser::is_iphone() const {
  return settings_ ? settings_->get_int("platform_is_iphone") == 1 : iphone_;
}

const std::string* RecordingBrowser::take_unchecked() {
  for (std::size_t i = 0; i < opened_.size(); ++i) {
    if (!checked_[i]) {
      checked_[i] = true;
      return &opened_[i];
    }
  }
  return nullptr;
}

}  // namespace homerig
