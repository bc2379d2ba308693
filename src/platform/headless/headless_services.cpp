/*
 * Gives runs without a window repeatable random draws, and lets their recorded sounds and opened
 * addresses be ticked off one by one. A draw uses up scripted values before it touches the seeded
 * engine, so a script does not shift the engine's own sequence. A bad scripted value is used up
 * too, and only the first failure is kept until taken.
 */
#include "platform/headless/headless_services.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace homerig {

ManualClock::ManualClock() : seconds_(naive_seconds(CivilTime{2026, 1, 1, 12, 0, 0, 0})) {}

std::string ManualClock::local_now_text() const { return date_time_text(local_now(), day_first_); }

std::string ManualClock::utc_now_text() const { return date_time_text(utc_now(), day_first_); }

namespace {

std::string number_text(double v) {
  std::string text = std::to_string(v);
  // "3.500000" -> "3.5", "4.000000" -> "4"
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

void SeededRandom::script(const std::vector<double>& values) {
  scripted_.insert(scripted_.end(), values.begin(), values.end());
}

std::optional<std::string> SeededRandom::take_failure() {
  auto f = std::move(failure_);
  // Moving out leaves the optional engaged, so without this the next call would report a failure
  // again.
  failure_.reset();
  return f;
}

int SeededRandom::range_int(int low, int high) {
  if (!scripted_.empty()) {
    const double v = scripted_.front();
    scripted_.pop_front();
    // `high` is exclusive, as in the engine draw below: 1 to 4 accepts 1, 2 or 3. An empty range
    // such as 5 to 5 still accepts 5.
    const int top = std::max(low, high - 1);
    if (v != std::floor(v) || v < low || v > top) {
      if (!failure_)
        failure_ = "random value " + number_text(v) + " is not a whole number from " +
                   std::to_string(low) + " to " + std::to_string(top);
      return low;
    }
    return static_cast<int>(v);
  }
  if (high <= low) return low;
  std::uniform_int_distribution<int> d(low, high - 1);
  return d(engine_);
}

float SeededRandom::range_float(float low, float high) {
  if (!scripted_.empty()) {
    const float v = static_cast<float>(scripted_.front());
    scripted_.pop_front();
    // Written as a negation so that NaN, which fails both comparisons, is refused too.
    if (!(v >= low && v <= high)) {
      if (!failure_)
        failure_ = "random value " + number_text(v) + " is not from " + number_text(low) + " to " +
                   number_text(high);
      return low;
    }
    return v;
  }
  if (high <= low) return low;
  // The distribution excludes its upper bound, so the bound is nudged up to let `high` itself come
  // out; the `min` below caps the result.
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
      // The pointer leads into `played_`; a later play may reallocate the vector and leave it
      // dangling.
      return &played_[i].second;
    }
  }
  return nullptr;
}

bool RecordingBrowser::is_iphone() const { return is_iphone_ ? is_iphone_() : iphone_; }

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
