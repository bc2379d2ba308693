/*
 * Runs the job screen: a salary that builds up over time, its withdrawal, and raises bought with
 * dollars. Each frame copies the store into the fields and labels, then the tick, about once a
 * second, has pay_salary move the earned hours or days into the waiting sum. Withdraw moves that
 * sum to the balance, and Buy raises the salary and sets the next price. The store holds the
 * lasting state, so the two actions read it afresh instead of relying on the fields.
 */
#include "finance/work.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/game_seconds.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr std::int32_t kFirstSalary = 300;
constexpr std::int32_t kRaisePercent = 20;
constexpr std::int32_t kPrizePercent = 40;
constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;

std::int32_t clamp_int32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Half to even; an income too large for the 32-bit cap saturates instead of wrapping.
std::int32_t round_to_int32(double value) {
  const double rounded = std::nearbyint(value);
  // Both limits are tested before the cast, because converting a double outside the 32-bit range
  // is undefined.
  if (rounded >= std::numeric_limits<std::int32_t>::max())
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= std::numeric_limits<std::int32_t>::min())
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}

// One day of mining income taken as dollars; the saved income stands in while mining is stopped.
std::int32_t salary_cap(const PrefStore& st) {
  float rate = st.ReadFloat(keys::kProfitSec);
  if (rate == 0.0f) rate = st.ReadFloat(keys::kProfitOld);
  // The rate is per second: 0.5 gives a cap of 43200.
  const float day = rate * 60.0f * 60.0f * 24.0f;
  return round_to_int32(static_cast<double>(day));
}

}  // namespace

SalaryPay pay_salary(PrefStore& st, std::int32_t salary, std::int32_t now) {
  SalaryPay pay;
  const std::int32_t stored = st.ReadInt(keys::kTimeWork);
  // Set before the early return, so the caller gets the current cap even when nothing is due.
  pay.max_salary = salary_cap(st);
  const std::int64_t elapsed = static_cast<std::int64_t>(now) - stored;
  std::int64_t earned = 0;
  if (elapsed <= kDay) {
    // Less than an hour (or a clock set back): the stamp stays, so the hour keeps filling.
    if (elapsed < kHour) return pay;
    // Whole hours at a whole-dollar hourly wage: with a salary of 300, 9000 seconds are 2 hours at
    // 12, so 24.
    earned = (elapsed / kHour) * (salary / 24);
  } else {
    // Past one day only whole days count: 200000 seconds are 2 days, so a salary of 300 earns 600.
    earned = (elapsed / kDay) * salary;
  }
  pay.paid = true;
  pay.earned = clamp_int32(earned);
  const std::int64_t waiting = static_cast<std::int64_t>(st.ReadInt(keys::kSalaryMoney)) + earned;
  // The cap limits the whole waiting sum, not just the new part, so `pay.earned` can be more than
  // what was added.
  st.WriteInt(keys::kSalaryMoney, clamp_int32(std::min<std::int64_t>(waiting, pay.max_salary)));
  // The part of an hour or day beyond the whole units paid is dropped here.
  st.WriteInt(keys::kTimeWork, now);
  return pay;
}

void Work::describe(Schema<Work>& s) {
  s.field("Salary", &Work::Salary)
      .field("Withdraw_t", &Work::Withdraw_t)
      .field("Cost", &Work::Cost)
      .field("scene", &Work::scene)
      .field("Withdraw_Button", &Work::Withdraw_Button)
      .field("Delta", &Work::Delta);
  s.op("Withdraw", &Work::Withdraw).op("Buy", &Work::Buy).op("Plus", &Work::Plus);
}

void Work::show(const TextRef& text, std::int32_t dollars) {
  scratch_ = int_text(dollars);
  scratch_ += kDollarUnit;
  text.set_text(scratch_);
}

void Work::frame(float dt) {
  PrefStore& st = store();
  // Plus, at the end of this frame, pays by this field, so it must be read first.
  salary = st.ReadInt(keys::kSalary);
  show(Salary, salary);
  withdraw = st.ReadInt(keys::kSalaryMoney);
  show(Withdraw_t, withdraw);
  Withdraw_Button.set_enabled(withdraw > 0);
  cost = st.ReadInt(keys::kCostSalary);
  show(Cost, cost);
  // The product is formed in 64 bits before the division; a salary of 300 stores 120.
  st.WriteInt(keys::kSalaryGame,
              clamp_int32(static_cast<std::int64_t>(salary) * kPrizePercent / 100));
  timer -= dt;
  Plus();
}

void Work::Plus() {
  if (timer > 0.0f) return;
  timer = 1.0f;
  const SalaryPay pay = pay_salary(store(), salary, GameSeconds(*ctx().clock));
  max_salary = pay.max_salary;
  // Keeps the last amount earned through the ticks that pay nothing.
  if (pay.paid) salary_total = pay.earned;
}

void Work::Withdraw() {
  PrefStore& st = store();
  // Read again because a tick may have added pay after the frame filled `withdraw`.
  const std::int32_t waiting = st.ReadInt(keys::kSalaryMoney);
  if (waiting <= 0) return;
  withdraw = waiting;
  const std::int32_t balance = st.ReadInt(keys::kBalanceDollars);
  st.WriteInt(keys::kSalaryMoney, 0);
  st.WriteInt(keys::kBalanceDollars, clamp_int32(static_cast<std::int64_t>(balance) + withdraw));
  delta_.show(Delta, dollar_change_text(withdraw), *ctx().timers);
}

void Work::Buy() {
  PrefStore& st = store();
  cost = st.ReadInt(keys::kCostSalary);
  salary = st.ReadInt(keys::kSalary);
  // The first job starts even when the raise below cannot be paid.
  if (salary == 0) st.WriteInt(keys::kSalary, kFirstSalary);
  const std::int32_t balance = st.ReadInt(keys::kBalanceDollars);
  if (balance < cost) {
    open_screen(scene);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, clamp_int32(static_cast<std::int64_t>(balance) - cost));
  // Read again because `salary` still holds 0 when the first job was written just above.
  const std::int64_t current = st.ReadInt(keys::kSalary);
  const std::int32_t raised = clamp_int32(current + current * kRaisePercent / 100);
  st.WriteInt(keys::kSalary, raised);
  // The next price follows from the raised salary. A first job at 300 rises by 60 to 360, and 360
  // / 0.9 makes the next raise cost 400.
  const float price = static_cast<float>(raised) / 0.9f;
  // Saved before `cost` takes the next price, so `Delta` shows what this raise took.
  const std::int32_t paid = cost;
  cost = round_to_int32(static_cast<double>(price));
  st.WriteInt(keys::kCostSalary, cost);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(paid), *ctx().timers);
}

}  // namespace homerig
