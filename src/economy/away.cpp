#include "economy/away.h"

#include <cstdint>

#include "common/game_seconds.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

float mined_while_away(const PrefStore& st, std::int32_t now) {
  // Wraps like the income tick's subtraction of the same stamps instead of overflowing.
  const auto elapsed = static_cast<std::int32_t>(
      static_cast<std::uint32_t>(now) - static_cast<std::uint32_t>(st.ReadInt(keys::kTime)));
  const std::int32_t fan = st.ReadInt(keys::kFanTimer);
  // A clock set back is no time away: the income tick credits nothing for it either.
  const std::int32_t span = elapsed < 0 ? 0 : (fan < elapsed ? fan : elapsed);
  return st.ReadFloat(keys::kProfitSec) * static_cast<float>(span);
}

void Away_profit::on_open() {
  store().WriteFloat(keys::kMoneyWn, mined_while_away(store(), GameSeconds(*ctx().clock)));
}

void Starts::on_open() {
  PrefStore& st = store();
  if (st.ReadInt(keys::kFirstIncomeGiven) == 0) {
    st.WriteFloat(keys::kProfit, 0.001f);
    st.WriteInt(keys::kFirstIncomeGiven, 1);
  }
}

}  // namespace homerig
