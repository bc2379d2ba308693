#include "finance/bank.h"

#include <cmath>

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "common/ownership.h"
#include "economy/owned_range.h"
#include "economy/pc_catalog.h"
#include "economy/property_catalog.h"
#include "engine/pref_store.h"
#include "platform/clock.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int32_t kDay = 86400;

// Seconds between two stamps without 32-bit overflow, saturated for the int fields.
std::int32_t elapsed(std::int32_t now, std::int32_t then) {
  return saturate_int32(static_cast<std::int64_t>(now) - then);
}

std::int32_t whole_days(std::int32_t seconds) {
  return static_cast<std::int32_t>(std::floor(static_cast<double>(seconds) / kDay));
}

// The stamp before GameSeconds rounds it, which the tick keeps beside the rounded one. Both come
// from the same clock reading so that they cannot straddle a second.
struct Stamp {
  double exact;
  std::int32_t rounded;
};
Stamp stamp_now(const Clock& clock) {
  const CivilTime local = clock.local_now();
  return Stamp{GameSecondsExact(local), GameSeconds(local)};
}

}  // namespace

void Bank::describe(Schema<Bank>& s) {
  s.field("money", &Bank::money)
      .field("cost_pay", &Bank::cost_pay)
      .field("house_time", &Bank::house_time)
      .field("house_time_int", &Bank::house_time_int)
      .field("time_new", &Bank::time_new)
      .field("timer", &Bank::timer)
      .field("house", &Bank::house)
      .field("PC", &Bank::PC)
      .field("PC_time_int", &Bank::PC_time_int)
      .field("PC_time", &Bank::PC_time)
      .field("time_new_pc", &Bank::time_new_pc)
      .field("profitold", &Bank::profitold)
      .field("pc", &Bank::pc)
      .field("Information", &Bank::Information)
      .field("Information_PC", &Bank::Information_PC)
      .field("Scene", &Bank::Scene)
      .field("Nothing", &Bank::Nothing)
      .field("PC_Button", &Bank::PC_Button)
      .field("House_Button", &Bank::House_Button)
      .field("Notice", &Bank::Notice)
      .field("Message", &Bank::Message)
      .field("Delta", &Bank::Delta);
  s.op("Plus", &Bank::Plus).op("PayForHouse", &Bank::PayForHouse).op("PayForPC", &Bank::PayForPC);
}

void Bank::frame(float dt) {
  const PrefStore& st = store();
  if (st.ReadInt(keys::house(1)) != 0 || st.ReadInt(keys::kCheckHouse) != 0) {
    scratch_ = int_text(st.ReadInt(keys::kDebitHouse));
    scratch_ += kDollarUnit;
    Information.set_text(scratch_);
  } else {
    Information.set_text("You haven't got house");
  }
  if (st.ReadInt(keys::pc(1)) != 0) {
    scratch_ = int_text(st.ReadInt(keys::kDebitPc));
    scratch_ += kDollarUnit;
    Information_PC.set_text(scratch_);
  } else {
    Information_PC.set_text("You haven't got PC");
  }
  // The same tests the payments make for "nothing owed".
  PC_Button.set_enabled(st.ReadInt(keys::kDebitPc) != 0);
  House_Button.set_enabled(st.ReadInt(keys::kCheckHouse) != 0);
  timer -= dt;
  Plus();
}

void Bank::Plus() {
  if (timer > 0.0f) return;
  timer = 1.0f;
  ticked_ = true;
  PrefStore& st = store();
  PC = current_pc_tier(st);
  pc = PC;
  const bool installed = st.ReadInt(keys::pc(1)) == 1;
  PC_time_int = st.ReadInt(keys::kPcTime);
  const Stamp pc_stamp = stamp_now(*ctx().clock);
  time_double_new_pc = pc_stamp.exact;
  time_new_pc = pc_stamp.rounded;
  PC_time = elapsed(time_new_pc, PC_time_int);
  charge_pc(installed);
  if (st.ReadInt(keys::kCheckPc) == kUnpaidLimit) st.WriteFloat(keys::kProfitSec, 0.0f);

  house = best_house_up_to(st, banked_houses());
  house_time_int = st.ReadInt(keys::kHouseTime);
  const Stamp house_stamp = stamp_now(*ctx().clock);
  time_double_new = house_stamp.exact;
  time_new = house_stamp.rounded;
  house_time = elapsed(time_new, house_time_int);
  charge_house();
  repossess();
}

void Bank::charge_pc(bool installed) {
  PrefStore& st = store();
  if (PC_time < kDay || st.ReadInt(keys::kCheckPc) > kUnpaidLimit - 1 || !installed) return;
  const std::int32_t days = whole_days(PC_time);
  for (std::int32_t day = 0; day < days; ++day) {
    if (st.ReadInt(keys::kCheckPc) >= kUnpaidLimit) break;
    // The stamp is the time of this charge: the part of a day beyond the whole days is dropped.
    st.WriteInt(keys::kPcTime, time_new_pc);
    money = st.ReadInt(keys::kBalanceDollars);
    cost_pay = add_dollars(st.ReadInt(keys::kDebitPc), daily_charge(pc));
    st.WriteInt(keys::kDebitPc, cost_pay);
    st.WriteInt(keys::kCheckPc, st.ReadInt(keys::kCheckPc) + 1);
  }
}

void Bank::charge_house() {
  PrefStore& st = store();
  // Only the first house's flag lets a house be charged, whichever house is the best one.
  if (house_time < kDay || st.ReadInt(keys::house(1)) != 1) return;
  const std::int32_t days = whole_days(house_time);
  for (std::int32_t day = 0; day < days; ++day) {
    const std::int32_t unpaid = st.ReadInt(keys::kCheckHouse);
    if (unpaid >= kUnpaidLimit) break;
    const std::int32_t count = unpaid + 1;
    st.WriteInt(keys::kCheckHouse, count);
    st.WriteInt(keys::kHouseTime, time_new);
    money = st.ReadInt(keys::kBalanceDollars);
    // Set, not added: the debt is the day count times the house's charge.
    const BankTerms* terms = bank_terms(house);
    cost_pay = saturate_int32(static_cast<std::int64_t>(count) * (terms ? terms->charge : 0));
    st.WriteInt(keys::kDebitHouse, cost_pay);
  }
}

void Bank::repossess() {
  PrefStore& st = store();
  const BankTerms* terms = bank_terms(house);
  if (st.ReadInt(keys::kCheckHouse) != kUnpaidLimit || !terms) return;
  // One house per tick: the next tick finds the next lower house still owned.
  st.WriteInt(keys::house(house), 0);
  for (int tier = terms->first_pc; tier <= terms->last_pc; ++tier) st.WriteInt(keys::pc(tier), 0);
  st.WriteInt(keys::kBalanceDollars, add_dollars(st.ReadInt(keys::kBalanceDollars), terms->payout));

  ++repossessed_;
  repossession_paid_ += terms->payout;
  std::string message = "The bank took back ";
  message += repossessed_ == 1 ? std::string("your house and the PCs in it")
                               : std::to_string(repossessed_) + " houses and the PCs in them";
  message += " for the unpaid bills, and paid you ";
  message += std::to_string(repossession_paid_);
  message += kDollarUnit;
  message += " for ";
  message += repossessed_ == 1 ? "it." : "them.";
  Message.set_text(message);
  Notice.show();
  delta_.show(Delta, dollar_change_text(terms->payout), *ctx().timers);
}

void Bank::refuse(bool nothing_owed) {
  open_screen(nothing_owed && Nothing >= 0 ? Nothing : Scene);
}

void Bank::before_first_tick() {
  if (ticked_) return;
  // A payment tapped before this opening's first tick has no tick stamps yet: stamping 0 would
  // charge three days at the next tick (and take the house), and tier 0 would restore no income.
  // It takes what that tick would have read.
  PC = current_pc_tier(store());
  pc = PC;
  const Stamp stamp = stamp_now(*ctx().clock);
  time_double_new_pc = time_double_new = stamp.exact;
  time_new_pc = time_new = stamp.rounded;
}

void Bank::PayForHouse() {
  before_first_tick();
  PrefStore& st = store();
  money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t debt = st.ReadInt(keys::kDebitHouse);
  const bool nothing_owed = st.ReadInt(keys::kCheckHouse) == 0;
  if (money < debt || nothing_owed) {
    refuse(nothing_owed);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(debt)));
  st.WriteInt(keys::kDebitHouse, 0);
  st.WriteInt(keys::kHouseTime, time_new);
  st.WriteInt(keys::kCheckHouse, 0);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(debt), *ctx().timers);
}

void Bank::PayForPC() {
  before_first_tick();
  PrefStore& st = store();
  money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t debt = st.ReadInt(keys::kDebitPc);
  if (debt == 0 || money < debt) {
    refuse(debt == 0);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(debt)));
  st.WriteInt(keys::kDebitPc, 0);
  st.WriteInt(keys::kPcTime, time_new_pc);
  st.WriteInt(keys::kCheckPc, 0);
  profitold = recompute_rate(PC, read_levels(st, PC), 0.0f, TermRule::kFloatProduct);
  st.WriteFloat(keys::kProfitSec, profitold);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(debt), *ctx().timers);
}

}  // namespace homerig
