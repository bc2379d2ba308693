#include "economy/goal.h"

#include <algorithm>
#include <cmath>

#include "common/amounts.h"
#include "common/game_seconds.h"
#include "common/ownership.h"
#include "economy/pc_catalog.h"
#include "economy/property_catalog.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int64_t kMinute = 60, kHour = 3600, kTwoDays = 48 * kHour, kDay = 24 * kHour;
// Past this a goal is out of sight at the present rate; the number itself would mean nothing.
constexpr std::int32_t kMaxDays = 999;

std::int64_t rounded_up(std::int64_t seconds, std::int64_t unit) {
  return (seconds + unit - 1) / unit;
}

// The next thing to buy on the way up the tiers: its name in the goal's line and its price.
struct NextStep {
  const char* what = nullptr;
  std::int32_t price = 0;
};

NextStep next_step(const PrefStore& st, int tier) {
  const int next = tier + 1;
  const int house = house_for_tier(next);
  if (house > 0 && st.ReadInt(keys::house(house)) != 1) return {"Next house: ", house_price(house)};
  return {"Next PC: ", pc_price(next)};
}

// The time a cooling run has left, as the home says it: "45 sec", "20 min", "1 h 20 min".
std::string duration_text(std::int64_t seconds) {
  if (seconds < kMinute) return int_text(static_cast<std::int32_t>(seconds)) + " sec";
  const auto minutes =
      static_cast<std::int32_t>(std::min<std::int64_t>(seconds / kMinute, 1 << 30));
  if (minutes < 60) return int_text(minutes) + " min";
  return int_text(minutes / 60) + " h " + int_text(minutes % 60) + " min";
}

}  // namespace

std::string about_text(std::int64_t seconds) {
  seconds = std::max<std::int64_t>(seconds, 1);
  if (const std::int64_t minutes = rounded_up(seconds, kMinute); minutes < 60)
    return int_text(static_cast<std::int32_t>(minutes)) + " min";
  if (const std::int64_t hours = rounded_up(seconds, kHour); hours <= kTwoDays / kHour)
    return int_text(static_cast<std::int32_t>(hours)) + " h";
  const std::int64_t days =
      rounded_up(std::min<std::int64_t>(seconds, kDay * (kMaxDays + 1)), kDay);
  return days > kMaxDays ? std::string("more than ") + int_text(kMaxDays) + " days"
                         : int_text(static_cast<std::int32_t>(days)) + " days";
}

void Goal::describe(Schema<Goal>& s) {
  s.field("Text", &Goal::Text).field("Cooler", &Goal::Cooler);
}

void Goal::frame(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  timer = 1.0f;
  show();
}

void Goal::show() {
  const PrefStore& st = store();
  const int tier = current_pc_tier(st);
  if (tier == 0) {
    Text.set_text("");
    Cooler.set_text("");
    return;
  }
  if (tier >= keys::kTierCount) {
    Text.set_text("Every PC tier is yours");
  } else {
    const NextStep step = next_step(st, tier);
    scratch_ = step.what;
    scratch_ += dollar_text(step.price);
    const std::int64_t short_of =
        static_cast<std::int64_t>(step.price) - st.ReadInt(keys::kBalanceDollars);
    const std::int32_t course = st.ReadInt(keys::kCourse);
    const double held = static_cast<double>(st.ReadFloat(keys::kBalance)) * course;
    const double per_second = static_cast<double>(st.ReadFloat(keys::kProfitSec)) * course;
    if (short_of <= 0) {
      scratch_ += ", yours to buy now";
    } else if (course > 0 && held >= static_cast<double>(short_of)) {
      scratch_ += ", sell bitcoin for it";
    } else if (course > 0 && per_second > 0.0) {
      scratch_ += ", about ";
      // A rate of a few millionths of a dollar a second needs more seconds than an integer holds;
      // the float rate's last bits (0.0002 is 0.000199999995) must not add an hour to 10 h.
      const double seconds =
          std::ceil((static_cast<double>(short_of) - std::max(0.0, held)) / per_second - 1e-3);
      scratch_ += about_text(static_cast<std::int64_t>(std::min(seconds, 1e15)));
    }
    Text.set_text(scratch_);
  }
  // The run as the cooler counts it: its length from the stamp of its start.
  const std::int64_t left =
      static_cast<std::int64_t>(st.ReadInt(keys::kFanTimer)) -
      (static_cast<std::int64_t>(GameSeconds(*ctx().clock)) - st.ReadInt(keys::kTime1));
  if (st.ReadInt(keys::kTime1) == 0 || left < 1)
    Cooler.set_text("The cooler has stopped");
  else
    Cooler.set_text("Cooler stops in " + duration_text(left));
}

}  // namespace homerig
