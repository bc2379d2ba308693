#pragma once
// The bank's rules for the days that pass, over the store alone: the whole days of electricity
// and of the house charged since their stamps (at most three unpaid each), mining held at zero
// at three unpaid electricity days, and every house of tiers 1 to 3 taken back at three unpaid
// house days. The bank screen runs them once a second; the return from a long absence runs them
// once, so the player hears of a house taken back wherever they land.

#include <cstdint>

#include "engine/pref_store.h"

namespace homerig {

class Clock;

// Unpaid days of either debt at which the bank acts: mining held at zero, the house taken back.
inline constexpr std::int32_t kUnpaidLimit = 3;

// A game time stamp and the unrounded value GameSeconds rounded it from, read from one clock
// reading so that the two cannot straddle a second.
struct BankStamp {
  double exact = 0.0;
  std::int32_t rounded = 0;
};
BankStamp bank_stamp_now(const Clock& clock);

// What one pass read and did; the bank screen keeps most of it in its fields.
struct BankDays {
  std::int32_t pc_tier = 0;      // the highest PC tier owned
  std::int32_t pc_stamp = 0;     // "pc_time" as read
  std::int32_t pc_elapsed = 0;   // seconds since it
  BankStamp pc_now;              // the stamp of the electricity step
  std::int32_t house_tier = 0;   // the best of houses 1 to 3 owned when the house step began
  std::int32_t house_stamp = 0;  // "house_time" as read
  std::int32_t house_elapsed = 0;
  BankStamp house_now;
  // The dollar balance read by the last charge, and the debt that charge wrote (0 if none).
  std::int32_t money = 0;
  std::int32_t cost_pay = 0;
  bool charged = false;
  // Houses taken back by this pass, and what they paid.
  int houses_taken = 0;
  std::int64_t paid_out = 0;
};

// One pass: charges, the mining hold, and the repossession. A repossession takes every house of
// tiers 1 to 3 at once, from the best down, with its PCs, and pays each house's sum; the payout
// settles the bill, so the house debt and its counter go back to 0 (a bill left by a house taken
// back earlier is settled the same way).
BankDays run_bank_days(PrefStore& store, const Clock& clock);

}  // namespace homerig
