#pragma once
// The headless platform: a clock the caller moves, a fixed locale, a seeded random source, and
// services that record what the game asked of them instead of drawing or playing it.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/services.h"

namespace homerig {

class ManualClock final : public Clock {
 public:
  ManualClock();
  void set(const CivilTime& local) { seconds_ = naive_seconds(local); }
  void advance(double seconds) { seconds_ += seconds; }
  // The device's zone offset: UTC = local - offset.
  void set_utc_offset_minutes(int minutes) { offset_minutes_ = minutes; }
  // Chooses the default date-time text: true for "22.12.2026 20:25:38", false for
  // "12/22/2026 8:25:38 PM".
  void set_day_first_text(bool day_first) { day_first_ = day_first; }

  CivilTime local_now() const override { return civil_from_naive_seconds(seconds_); }
  CivilTime utc_now() const override {
    return civil_from_naive_seconds(seconds_ - offset_minutes_ * 60.0);
  }
  std::string local_now_text() const override;
  std::string utc_now_text() const override;

 private:
  double seconds_;
  int offset_minutes_ = 0;
  bool day_first_ = false;
};

class FixedLocale final : public Locale {
 public:
  explicit FixedLocale(char decimal = '.') : decimal_(decimal) {}
  void set(char decimal) { decimal_ = decimal; }
  char decimal_separator() const override { return decimal_; }

 private:
  char decimal_;
};

class SeededRandom final : public Random {
 public:
  explicit SeededRandom(std::uint32_t seed = 1) : engine_(seed) {}
  void seed(std::uint32_t seed) { engine_.seed(seed); }
  int range_int(int low, int high) override;
  float range_float(float low, float high) override;

  // The next draws give these values, in order, before the seeded engine draws again. A value
  // outside the range a draw asks for (or with a fraction, for an integer draw) is a failure,
  // kept for take_failure(); the draw then gives the range's low end.
  void script(const std::vector<double>& values);
  std::size_t scripted_left() const { return scripted_.size(); }
  // The first failure since the last call, if any.
  std::optional<std::string> take_failure();

 private:
  std::mt19937 engine_;
  std::deque<double> scripted_;
  std::optional<std::string> failure_;
};

class MemoryLog final : public DebugLog {
 public:
  void line(std::string_view text) override { lines_.emplace_back(text); }
  bool has(std::string_view text) const;
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

class RecordingAnimator final : public Animator {
 public:
  void play(std::string_view object_id, std::string_view clip) override {
    played_.emplace_back(std::string(object_id), std::string(clip));
  }
  void enable(std::string_view object_id) override { enabled_.emplace_back(object_id); }
  void screen_opened() override { screen_start_ = enabled_.size(); }
  // (object id, clip) in the order they were played.
  const std::vector<std::pair<std::string, std::string>>& played() const { return played_; }
  const std::vector<std::string>& enabled() const { return enabled_; }
  // Whether the object's animator was switched on since the last screen opened.
  bool enabled_on_this_screen(std::string_view object_id) const;
  void clear() {
    played_.clear();
    enabled_.clear();
    screen_start_ = 0;
  }

 private:
  std::vector<std::pair<std::string, std::string>> played_;
  std::vector<std::string> enabled_;
  std::size_t screen_start_ = 0;  // the first of enabled_ switched on by the open screen
};

class RecordingAudio final : public Audio {
 public:
  void play_once(std::string_view source, std::string_view clip) override {
    played_.emplace_back(std::string(source), std::string(clip));
    checked_.push_back(false);
  }
  // (source, clip) in the order they were played.
  const std::vector<std::pair<std::string, std::string>>& played() const { return played_; }
  // The clip of the oldest play on `source` not yet checked (an `expect sound`), which is then
  // checked; nullptr when there is none.
  const std::string* take_unchecked(std::string_view source);
  void screen_opened() override { openings_.push_back(played_.size()); }
  // For each screen opened, how many clips had been played when it finished opening.
  const std::vector<std::size_t>& openings() const { return openings_; }

 private:
  std::vector<std::pair<std::string, std::string>> played_;
  std::vector<bool> checked_;
  std::vector<std::size_t> openings_;
};

// Whether it is an iPhone follows the question bound by the host (the setting platform_is_iphone,
// as in the window); before one is bound, set_iphone() decides.
class RecordingBrowser final : public Browser {
 public:
  void open(std::string_view address) override {
    opened_.emplace_back(address);
    checked_.push_back(false);
  }
  bool is_iphone() const override;
  void set_iphone(bool iphone) { iphone_ = iphone; }
  // Whatever `is_iphone` reads must outlive the browser.
  void bind_iphone(std::function<bool()> is_iphone) { is_iphone_ = std::move(is_iphone); }
  const std::vector<std::string>& opened() const { return opened_; }
  // The oldest address not yet checked (an `expect opened`), which is then checked; nullptr when
  // there is none.
  const std::string* take_unchecked();

 private:
  std::vector<std::string> opened_;
  std::vector<bool> checked_;
  bool iphone_ = false;
  std::function<bool()> is_iphone_;
};

}  // namespace homerig
