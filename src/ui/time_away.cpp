#include "ui/time_away.h"

#include "common/dollar_math.h"
#include "common/game_seconds.h"
#include "economy/away.h"
#include "economy/profit.h"
#include "finance/bank_days.h"
#include "finance/daily_reward.h"
#include "finance/work.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

std::string house_news(std::int32_t houses, std::int32_t paid) {
  std::string text = "While you were away, the bank took back ";
  text += houses == 1 ? std::string("your house and the PCs in it")
                      : int_text(houses) + " houses and the PCs in them";
  text += " for the unpaid bills, and paid you ";
  text += int_text(paid);
  text += " $.";
  return text;
}

}  // namespace

void Time_Away::describe(Schema<Time_Away>& s) { s.long_lived(); }

void Time_Away::on_open() {
  PrefStore& st = store();
  const std::int32_t now = GameSeconds(*ctx().clock);
  const std::int32_t last = st.ReadInt(keys::kTime);
  if (last == 0 || static_cast<std::int64_t>(now) - last < kReturnSeconds) {
    st.WriteInt(keys::kCheckpoint, 0);
    return;
  }
  st.WriteFloat(keys::kMoneyWn, mined_while_away(st, now));
  // The salary first: its cap is a day at the rate the PC mined at, before the end of the run
  // below stops it.
  pay_salary(st, st.ReadInt(keys::kSalary), now);
  const bool cooler_stopped = credit_mining(st, now);
  const bool held_before = st.ReadInt(keys::kCheckPc) == kUnpaidLimit;
  const BankDays days = run_bank_days(st, *ctx().clock);
  const bool held =
      !held_before && st.ReadInt(keys::kCheckPc) == kUnpaidLimit && st.ReadInt(keys::pc(1)) == 1;

  // Added to news not read yet, so two returns in a row lose nothing.
  if (days.houses_taken > 0) {
    st.WriteInt(keys::kAwayHouses, st.ReadInt(keys::kAwayHouses) + days.houses_taken);
    st.WriteInt(keys::kAwayPaid, add_dollars(st.ReadInt(keys::kAwayPaid), days.paid_out));
  }
  // Paying the bank restores the rate whatever the cooler says, so a hold is the news to act on.
  if (held)
    st.WriteInt(keys::kAwayMining, keys::kAwayMiningBank);
  else if (cooler_stopped)
    st.WriteInt(keys::kAwayMining, keys::kAwayMiningCooler);
  // A streak is told lost once: the claim it ended is remembered until a new claim.
  const StreakLoss loss = streak_loss(st, now);
  const std::int32_t claim = st.ReadInt(keys::kTimeOldD);
  if (loss.days > 0 && !loss.clock_back && st.ReadInt(keys::kAwayStreakClaim) != claim) {
    st.WriteInt(keys::kAwayStreak, loss.days);
    st.WriteInt(keys::kAwayStreakClaim, claim);
  }
  st.WriteInt(keys::kCheckpoint, 1);
}

void Away_Notice::describe(Schema<Away_Notice>& s) {
  s.field("Panel", &Away_Notice::Panel)
      .field("House", &Away_Notice::House)
      .field("Mining", &Away_Notice::Mining)
      .field("Streak", &Away_Notice::Streak);
  s.op("Close", &Away_Notice::Close);
}

void Away_Notice::on_open() {
  const PrefStore& st = store();
  const std::int32_t houses = st.ReadInt(keys::kAwayHouses);
  const std::int32_t mining = st.ReadInt(keys::kAwayMining);
  const std::int32_t streak = st.ReadInt(keys::kAwayStreak);
  if (houses <= 0 && mining == 0 && streak <= 0) return;
  Panel.show();
  House.set_shown(houses > 0);
  if (houses > 0) House.set_text(house_news(houses, st.ReadInt(keys::kAwayPaid)));
  Mining.set_shown(mining != 0);
  if (mining == keys::kAwayMiningBank)
    Mining.set_text(
        "Mining stopped while you were away: the bank holds it until the electricity bill is "
        "paid.");
  else if (mining != 0)
    Mining.set_text(
        "Mining stopped while you were away: the cooling run ended. Restart the cooler.");
  Streak.set_shown(streak > 0);
  if (streak > 0) Streak.set_text(streak_loss_text(StreakLoss{streak, false}));
}

void Away_Notice::Close() {
  PrefStore& st = store();
  st.WriteInt(keys::kAwayHouses, 0);
  st.WriteInt(keys::kAwayPaid, 0);
  st.WriteInt(keys::kAwayMining, 0);
  st.WriteInt(keys::kAwayStreak, 0);
  Panel.hide();
}

}  // namespace homerig
