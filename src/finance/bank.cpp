/*
 * Keeps the bank screen's labels, buttons and debts current and takes the payments. Each frame
 * refreshes the texts from the store, then calls the tick, which about once a second lets
 * run_bank_days charge the store and copies its result into the fields. A payment reads the
 * balance and the debt from the store again, but writes back the stamp and uses the computer tier
 * held in the fields. So a tick or before_first_tick has to fill those fields before a payment
 * uses them.
 */
#include "finance/bank.h"

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "common/ownership.h"
#include "economy/pc_catalog.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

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
  s.op("Close", &Bank::Close);
}

void Bank::frame(float dt) {
  const PrefStore& st = store();
  // A standing unpaid count keeps the debt on show even when the first house's flag is 0.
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
  // Runs last, so what this tick charges reaches the labels in the next frame.
  Plus();
}

void Bank::Plus() {
  if (timer > 0.0f) return;
  timer = 1.0f;
  ticked_ = true;
  const BankDays d = run_bank_days(store(), *ctx().clock);
  PC = d.pc_tier;
  pc = PC;
  PC_time_int = d.pc_stamp;
  time_double_new_pc = d.pc_now.exact;
  time_new_pc = d.pc_now.rounded;
  PC_time = d.pc_elapsed;
  house = d.house_tier;
  house_time_int = d.house_stamp;
  time_double_new = d.house_now.exact;
  time_new = d.house_now.rounded;
  house_time = d.house_elapsed;
  // A pass without a charge leaves both fields at the values of the last charge.
  if (d.charged) {
    money = d.money;
    cost_pay = d.cost_pay;
  }
  if (d.houses_taken > 0) tell_repossession(d.houses_taken, d.paid_out);
}

// Adds to the totals of this opening, so a second call rewrites `Message` for all the houses so
// far: one house, then two more, reads "3 houses". `Delta` shows only what this pass paid.
void Bank::tell_repossession(int houses, std::int64_t paid) {
  repossessed_ += houses;
  repossession_paid_ += paid;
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
  delta_.show(Delta, dollar_change_text(paid), *ctx().timers);
}

void Bank::Close() { Notice.hide(); }

void Bank::refuse(bool nothing_owed) {
  // 0 counts as a screen number here, so only a negative `Nothing` falls back to `Scene`.
  open_screen(nothing_owed && Nothing >= 0 ? Nothing : Scene);
}

void Bank::before_first_tick() {
  if (ticked_) return;
  // A payment tapped before this opening's first tick has no tick stamps yet: stamping 0 would
  // charge three days at the next tick (and take the house), and tier 0 would restore no income.
  // It takes what that tick would have read.
  PC = current_pc_tier(store());
  pc = PC;
  const BankStamp stamp = bank_stamp_now(*ctx().clock);
  time_double_new_pc = time_double_new = stamp.exact;
  time_new_pc = time_new = stamp.rounded;
}

void Bank::PayForHouse() {
  before_first_tick();
  PrefStore& st = store();
  money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t debt = st.ReadInt(keys::kDebitHouse);
  // For the house the unpaid-day count decides whether anything is owed, not the amount.
  const bool nothing_owed = st.ReadInt(keys::kCheckHouse) == 0;
  if (money < debt || nothing_owed) {
    refuse(nothing_owed);
    return;
  }
  // The debt is widened to 64 bits before the minus sign, so negating it cannot overflow. `money`
  // keeps the balance from before the payment.
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(debt)));
  st.WriteInt(keys::kDebitHouse, 0);
  st.WriteInt(keys::kHouseTime, time_new);
  // charge_house sets the debt to the count times the charge. From 0 the next missed day bills one
  // charge; a count left at 2 would bill three.
  st.WriteInt(keys::kCheckHouse, 0);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(debt), *ctx().timers);
}

void Bank::PayForPC() {
  before_first_tick();
  PrefStore& st = store();
  money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t debt = st.ReadInt(keys::kDebitPc);
  // A balance equal to the debt is enough to pay it.
  if (debt == 0 || money < debt) {
    refuse(debt == 0);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(debt)));
  st.WriteInt(keys::kDebitPc, 0);
  st.WriteInt(keys::kPcTime, time_new_pc);
  st.WriteInt(keys::kCheckPc, 0);
  // The hold at three unpaid days wrote 0 over the rate, and clearing the count alone would leave
  // it there. The rate is therefore rebuilt from the owned tier and its levels.
  profitold = recompute_rate(PC, read_levels(st, PC), 0.0f, TermRule::kFloatProduct);
  st.WriteFloat(keys::kProfitSec, profitold);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(debt), *ctx().timers);
}

}  // namespace homerig
