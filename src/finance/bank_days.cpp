#include "finance/bank_days.h"

#include <cmath>

#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "common/ownership.h"
#include "common/saturate.h"
#include "economy/owned_range.h"
#include "economy/pc_catalog.h"
#include "economy/property_catalog.h"
#include "platform/clock.h"
#include "wire/keys.h"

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

void charge_pc(PrefStore& st, bool installed, BankDays& d) {
  if (d.pc_elapsed < kDay || st.ReadInt(keys::kCheckPc) > kUnpaidLimit - 1 || !installed) return;
  const std::int32_t days = whole_days(d.pc_elapsed);
  for (std::int32_t day = 0; day < days; ++day) {
    if (st.ReadInt(keys::kCheckPc) >= kUnpaidLimit) break;
    // The stamp is the time of this charge: the part of a day beyond the whole days is dropped.
    st.WriteInt(keys::kPcTime, d.pc_now.rounded);
    d.money = st.ReadInt(keys::kBalanceDollars);
    d.cost_pay = add_dollars(st.ReadInt(keys::kDebitPc), daily_charge(d.pc_tier));
    d.charged = true;
    st.WriteInt(keys::kDebitPc, d.cost_pay);
    st.WriteInt(keys::kCheckPc, st.ReadInt(keys::kCheckPc) + 1);
  }
}

void charge_house(PrefStore& st, BankDays& d) {
  // Only the first house's flag lets a house be charged, whichever house is the best one.
  if (d.house_elapsed < kDay || st.ReadInt(keys::house(1)) != 1) return;
  const std::int32_t days = whole_days(d.house_elapsed);
  for (std::int32_t day = 0; day < days; ++day) {
    const std::int32_t unpaid = st.ReadInt(keys::kCheckHouse);
    if (unpaid >= kUnpaidLimit) break;
    const std::int32_t count = unpaid + 1;
    st.WriteInt(keys::kCheckHouse, count);
    st.WriteInt(keys::kHouseTime, d.house_now.rounded);
    d.money = st.ReadInt(keys::kBalanceDollars);
    // Set, not added: the debt is the day count times the house's charge.
    const BankTerms* terms = bank_terms(d.house_tier);
    d.cost_pay = saturate_int32(static_cast<std::int64_t>(count) * (terms ? terms->charge : 0));
    d.charged = true;
    st.WriteInt(keys::kDebitHouse, d.cost_pay);
  }
}

void repossess(PrefStore& st, BankDays& d) {
  if (st.ReadInt(keys::kCheckHouse) != kUnpaidLimit) return;
  for (int house = d.house_tier; const BankTerms* terms = bank_terms(house);
       house = best_house_up_to(st, banked_houses())) {
    st.WriteInt(keys::house(house), 0);
    for (int tier = terms->first_pc; tier <= terms->last_pc; ++tier) st.WriteInt(keys::pc(tier), 0);
    st.WriteInt(keys::kBalanceDollars,
                add_dollars(st.ReadInt(keys::kBalanceDollars), terms->payout));
    ++d.houses_taken;
    d.paid_out += terms->payout;
  }
  // What the bank holds it no longer bills: a debt left standing would be paid a second time
  // for a house that is gone.
  st.WriteInt(keys::kDebitHouse, 0);
  st.WriteInt(keys::kCheckHouse, 0);
}

}  // namespace

BankStamp bank_stamp_now(const Clock& clock) {
  const CivilTime local = clock.local_now();
  return BankStamp{GameSecondsExact(local), GameSeconds(local)};
}

BankDays run_bank_days(PrefStore& st, const Clock& clock) {
  BankDays d;
  d.pc_tier = current_pc_tier(st);
  const bool installed = st.ReadInt(keys::pc(1)) == 1;
  d.pc_stamp = st.ReadInt(keys::kPcTime);
  d.pc_now = bank_stamp_now(clock);
  d.pc_elapsed = elapsed(d.pc_now.rounded, d.pc_stamp);
  charge_pc(st, installed, d);
  if (st.ReadInt(keys::kCheckPc) == kUnpaidLimit) st.WriteFloat(keys::kProfitSec, 0.0f);

  d.house_tier = best_house_up_to(st, banked_houses());
  d.house_stamp = st.ReadInt(keys::kHouseTime);
  d.house_now = bank_stamp_now(clock);
  d.house_elapsed = elapsed(d.house_now.rounded, d.house_stamp);
  charge_house(st, d);
  repossess(st, d);
  return d;
}

}  // namespace homerig
