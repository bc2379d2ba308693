#include "economy/property_offers.h"

#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "engine/pref_store.h"

namespace homerig {

namespace {

// Seconds of mining that Profit::Plus will credit before it stops the rate: two hours.
constexpr std::int32_t kFreshRun = 7200;

// Whether the dollar balance covers `cost`; if so, the balance once it is paid.
bool pay(PrefStore& st, std::int32_t cost, std::int32_t& balance_after) {
  // Nothing is written here: the caller must store balance_after itself, and it is left untouched
  // on refusal. A balance equal to the cost is enough. The cost is widened before the minus sign
  // so that negating it cannot overflow.
  const std::int32_t money = st.ReadInt(keys::kBalanceDollars);
  if (money < cost) return false;
  balance_after = add_dollars(money, -static_cast<std::int64_t>(cost));
  return true;
}

}  // namespace

void Buy::describe(Schema<Buy>& s) {
  s.field("Cost", &Buy::Cost)
      .field("PC", &Buy::PC)
      .field("PCProfitSecInt", &Buy::PCProfitSecInt)
      .field("OurPC", &Buy::OurPC)
      .field("scene", &Buy::scene)
      .field("Panel", &Buy::Panel)
      .field("Delta", &Buy::Delta);
  s.op("BuyComputer", &Buy::BuyComputer);
}

void Buy::BuyComputer() {
  PrefStore& st = store();
  st.WriteInt(keys::kPcAlwaysMet, 1);
  if (st.ReadInt(OurPC) != 1) {
    Panel.show();
    return;
  }
  std::int32_t balance = 0;
  if (!pay(st, Cost, balance)) {
    open_screen(scene);
    return;
  }
  // "pc1" marks a PC installed in the current home, whatever the tier bought.
  st.WriteInt(keys::pc(1), 1);
  st.WriteInt(PC, 1);
  st.WriteInt(keys::kBalanceDollars, balance);
  st.WriteFloat(rate_key_, PCProfitSecInt);
  st.WriteInt(keys::kCostFanUpgrade, 0);
  st.WriteInt(keys::kFanTimer, kFreshRun);
  st.WriteInt(keys::kFanUpgrade, 0);
  const std::int32_t now = GameSeconds(*ctx().clock);
  st.WriteInt(keys::kPcTime, now);
  // A run in progress goes on (it now ends 7200 seconds after its start); with none, the PC
  // would mine with no run at all (a first PC) or with one long over, and the cooler would stop
  // it the moment its screen opened. It gets a run from now.
  const std::int64_t run_age = static_cast<std::int64_t>(now) - st.ReadInt(keys::kTime1);
  if (st.ReadInt(keys::kTime1) == 0 || run_age >= kFreshRun) st.WriteInt(keys::kTime1, now);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(Cost), *ctx().timers);
}

void BuyHouse::describe(Schema<BuyHouse>& s) {
  s.field("Cost", &BuyHouse::Cost)
      .field("House", &BuyHouse::House)
      .field("Ourhouse", &BuyHouse::Ourhouse)
      .field("scene", &BuyHouse::scene)
      .field("Panel", &BuyHouse::Panel)
      .field("Max", &BuyHouse::Max)
      .field("Delta", &BuyHouse::Delta);
  s.op("BuySth", &BuyHouse::BuySth);
}

void BuyHouse::frame(float) {
  if (store().ReadInt(House) == 1) Max.show();
}

void BuyHouse::BuySth() {
  PrefStore& st = store();
  st.WriteInt(keys::kHouseAlwaysMet, 1);
  if (st.ReadInt(Ourhouse) != 1) {
    Panel.show();
    return;
  }
  std::int32_t balance = 0;
  if (!pay(st, Cost, balance)) {
    open_screen(scene);
    return;
  }
  st.WriteInt(House, 1);
  st.WriteInt(keys::kBalanceDollars, balance);
  st.WriteFloat(keys::kProfitSec, 0.0f);
  st.WriteInt(keys::kFanUpgrade, 0);
  st.WriteInt(keys::kCostFanUpgrade, 0);
  st.WriteInt(keys::kFanTimer, kFreshRun);
  st.WriteInt(keys::kCheckHouse, 0);
  // The PCs of the old home stay owned, but none is installed in the new one.
  st.WriteInt(keys::pc(1), 0);
  st.WriteInt(keys::kHouseTime, GameSeconds(*ctx().clock));
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(Cost), *ctx().timers);
}

void BuyCar::describe(Schema<BuyCar>& s) {
  s.field("Cost", &BuyCar::Cost)
      .field("Car", &BuyCar::Car)
      .field("scene", &BuyCar::scene)
      .field("Delta", &BuyCar::Delta);
  s.op("BuySth", &BuyCar::BuySth);
}

// A car needs no prerequisite flag and touches neither the mining rate nor the bank's stamps.
void BuyCar::BuySth() {
  PrefStore& st = store();
  std::int32_t balance = 0;
  if (!pay(st, Cost, balance)) {
    open_screen(scene);
    return;
  }
  st.WriteInt(Car, 1);
  st.WriteInt(keys::kBalanceDollars, balance);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(Cost), *ctx().timers);
}

}  // namespace homerig
