#include "economy/cooler.h"

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "common/ownership.h"
#include "economy/pc_catalog.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int32_t kFirstRun = 7200;
constexpr std::int32_t kUpgradeSeconds = 3600;

}  // namespace

void cooler_time_text(std::int32_t remaining, std::string& out) {
  if (remaining < 60) {
    out = int_text(remaining);
    out += " sec";
    return;
  }
  const std::int32_t minutes = remaining / 60;
  const double hours = minutes / 60.0;
  if (hours >= 1.0) {
    const auto whole = static_cast<std::int32_t>(hours);  // floor: hours is positive here
    out = int_text(whole);
    out += " h ";
    out += int_text(minutes - 60 * whole);
    out += " min ";
  } else {
    out = int_text(minutes);
    out += " min";
  }
}

void Cooler::describe(Schema<Cooler>& s) {
  s.field("timer", &Cooler::timer)
      .field("check", &Cooler::check)
      .field("PC", &Cooler::PC)
      .field("time_new", &Cooler::time_new)
      .field("profitold", &Cooler::profitold)
      .field("Scene", &Cooler::Scene)
      .field("bar", &Cooler::bar)
      .field("Text", &Cooler::Text)
      .field("Information", &Cooler::Information)
      .field("Delta", &Cooler::Delta);
  s.op("Plus", &Cooler::Plus).op("Click", &Cooler::Click).op("Buy", &Cooler::Buy);
}

void Cooler::on_open() {
  check = 0;
  PrefStore& st = store();
  const bool first_launch = st.ReadInt(keys::kFanTimer) == 0;
  if (first_launch) {
    st.WriteInt(keys::kFanTimer, kFirstRun);
    st.WriteInt(keys::kTutorialFan, 1);
  }
  // Mining with no run ever stamped (a PC bought before purchases stamped one) would read as a
  // run long over and stop at the first tick: opening the cooler never stops mining by itself,
  // so the run starts now.
  if (st.ReadInt(keys::kTime1) == 0 && st.ReadFloat(keys::kProfitSec) != 0.0f) {
    st.WriteInt(keys::kTime1, GameSeconds(*ctx().clock));
    return;
  }
  if (first_launch) {
    timer = 0.0f;
    // No tick has run: the first run is stamped 0 and therefore already over.
    restart(time_new);
  }
}

void Cooler::frame(float dt) {
  PrefStore& st = store();
  // A tier lost meanwhile (server, ban) must not be restarted: 0 recomputes to no rate.
  PC = current_pc_tier(st);
  if (PC != 0) {
    const std::int32_t upgrades = st.ReadInt(keys::kFanUpgrade);
    const std::int32_t cost = st.ReadInt(keys::kCostFanUpgrade);
    if (upgrades == 0 && cost != 0) st.WriteInt(keys::kCostFanUpgrade, 0);
    if (upgrades == 1 && cost != cooler_price(PC))
      st.WriteInt(keys::kCostFanUpgrade, cooler_price(PC));
  }
  if (st.ReadInt(keys::kCostFanUpgrade) == 0 && st.ReadInt(keys::kFanUpgrade) != 0)
    st.WriteInt(keys::kFanUpgrade, 0);
  scratch_ = int_text(st.ReadInt(keys::kCostFanUpgrade));
  scratch_ += kDollarUnit;
  Text.set_text(scratch_);
  timer -= dt;
  if (timer <= 0.0f) Plus();
}

void Cooler::Plus() {
  if (timer > 0.0f) return;
  PrefStore& st = store();
  const std::int32_t old = st.ReadInt(keys::kTime1);
  time_new = GameSeconds(*ctx().clock);
  const std::int32_t span = st.ReadInt(keys::kFanTimer);
  const std::int64_t remaining =
      static_cast<std::int64_t>(span) - (static_cast<std::int64_t>(time_new) - old);
  if (remaining < 1) {
    st.WriteFloat(keys::kProfitSec, 0.0f);
    Information.set_text("0 sec");
    timer = 0.0f;
    return;
  }
  timer = 1.0f;
  bar.set_fill(static_cast<float>(remaining) / static_cast<float>(span));
  st.WriteFloat(keys::kProfitOld, st.ReadFloat(keys::kProfitSec));
  cooler_time_text(saturate_int32(remaining), scratch_);
  Information.set_text(scratch_);
}

void Cooler::Click() {
  // Before the first tick of this opening there is no stamp and no tier yet; stamping the run 0
  // would end it at once and tier 0 would restore no rate, both spending the opening's only
  // restart, so the restart takes what that tick would have read.
  if (time_new == 0) {
    PC = current_pc_tier(store());
    restart(GameSeconds(*ctx().clock));
    return;
  }
  restart(time_new);
}

void Cooler::restart(std::int32_t stamp) {
  if (check != 0) return;
  PrefStore& st = store();
  profitold = recompute_rate(PC, read_levels(st, PC), profitold, TermRule::kRoundedDecimal);
  time_new = stamp;
  st.WriteInt(keys::kTime1, time_new);
  st.WriteFloat(keys::kProfitSec, profitold);
  check = 1;
}

void Cooler::Buy() {
  PrefStore& st = store();
  const std::int32_t money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t cost = st.ReadInt(keys::kCostFanUpgrade);
  if (money < cost) {
    open_screen(Scene);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(cost)));
  st.WriteInt(keys::kFanUpgrade, add_int32(st.ReadInt(keys::kFanUpgrade), 1));
  st.WriteInt(keys::kFanTimer, add_int32(st.ReadInt(keys::kFanTimer), kUpgradeSeconds));
  // Doubling wraps to a negative price (an upgrade that pays the player) past 2^31; it stops at
  // the largest price instead.
  st.WriteInt(keys::kCostFanUpgrade, add_dollars(cost, cost));
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(cost), *ctx().timers);
}

}  // namespace homerig
