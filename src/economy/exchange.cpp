#include "economy/exchange.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "common/amounts.h"
#include "common/fetch_int.h"
#include "engine/pref_store.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::string_view kCoursePath = paths::kOpenCourse;

// Half to even, or nullopt when the result does not fit a 32-bit integer.
std::optional<std::int32_t> round_to_int(double value) {
  const double rounded = std::nearbyint(value);
  if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
        rounded <= std::numeric_limits<std::int32_t>::max()))
    return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

bool fits_int32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

void Have::describe(Schema<Have>& s) {
  s.field("Field", &Have::Field)
      .field("CourseText", &Have::CourseText)
      .field("DollarsText", &Have::DollarsText)
      .field("scene", &Have::scene)
      .field("Delta", &Have::Delta)
      .field("Status", &Have::Status);
  s.op("Exchange", &Have::Exchange).op("Change", &Have::Change);
}

void Have::on_open() { start(PostCourse()); }

void Have::frame(float) { preview(); }

void Have::preview() {
  // The preview wraps as the 32-bit product it shows; Change() refuses what does not fit.
  money_dollars =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(store().ReadInt(keys::kCourse)) *
                                static_cast<std::uint32_t>(money_exchange));
  if (!amount_read_) {
    DollarsText.set_text("");
    return;
  }
  scratch_ = int_text(money_dollars);
  scratch_ += kDollarUnit;
  DollarsText.set_text(scratch_);
}

void Have::Exchange() {
  money = Field.text();
  // A message about the amount before belongs to that amount.
  Status.set_text("");
  const auto amount = read_double(money, decimal());
  // Text that is no number is no amount at all, never the last good one again.
  amount_read_ = amount.has_value();
  if (!amount) {
    Coin_Exchange = 0.0;
    money_exchange = 0;
    return;
  }
  Coin_Exchange = *amount;
  if (const auto rounded = round_to_int(Coin_Exchange)) money_exchange = *rounded;
}

void Have::Change() {
  PrefStore& st = store();
  balance_coin = st.ReadFloat(keys::kBalance);
  balance_dollars = st.ReadInt(keys::kBalanceDollars);
  // Taken afresh so the dollars credited always belong to the amount debited, even when the
  // amount was typed after the last frame.
  preview();
  if (!amount_read_) {
    Status.set_text("Type an amount");
    return;
  }

  const std::int32_t course = st.ReadInt(keys::kCourse);
  const auto coins = static_cast<float>(Coin_Exchange);
  const std::int64_t dollars = static_cast<std::int64_t>(course) * money_exchange;
  const bool allowed =
      // No rate ever received: the bitcoin would go for nothing.
      course > 0 &&
      // A negative amount rounding to 0 (-0.4) would add bitcoin for free.
      Coin_Exchange >= 0.0 &&
      // An amount too large for the rounding leaves a stale rounded amount behind.
      round_to_int(Coin_Exchange) == money_exchange && balance_coin >= coins &&
      money_exchange >= 0 && money_dollars >= 0 &&
      // A product or a balance past the 32-bit range would wrap into a wrong credit.
      fits_int32(dollars) && fits_int32(dollars + balance_dollars);
  if (!allowed) {
    open_screen(scene);
    return;
  }
  // Bitcoin taken for nothing (0.4 at any rate rounds to no dollars) is no sale.
  if (money_dollars == 0) {
    Status.set_text("That comes to 0 $: sell a larger amount");
    return;
  }
  Status.set_text("");
  st.WriteFloat(keys::kBalance, balance_coin - coins);
  st.WriteInt(keys::kBalanceDollars, money_dollars + balance_dollars);

  std::string change;
  if (coins != 0.0f) change = bitcoin_change_text(-coins, decimal()) + ' ';
  change += dollar_change_text(money_dollars);
  delta_.show(Delta, change, *ctx().timers);
}

Flow Have::PostCourse() {
  ServerRequest request{
      std::string(kCoursePath), HttpMethod::Post, {fields::kCourse.with("Course")}};
  const auto course = co_await fetch_int(ctx(), std::move(request), kRussianErrorPrefix);
  if (!course) co_return;
  PrefStore& st = store();
  st.WriteInt(keys::kCourse, *course);
  course_int = st.ReadInt(keys::kCourse);
  std::string line = "1 ₿ = ";
  line += int_text(course_int);
  line += kDollarUnit;
  CourseText.set_text(line);
}

}  // namespace homerig
