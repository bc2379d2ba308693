#include "economy/away.h"

#include <cstdint>

#include "common/game_seconds.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void Away_profit::on_open() {
  PrefStore& st = store();
  // Wraps like the income tick's subtraction of the same stamps instead of overflowing.
  const auto elapsed =
      static_cast<std::int32_t>(static_cast<std::uint32_t>(GameSeconds(*ctx().clock)) -
                                static_cast<std::uint32_t>(st.ReadInt(keys::kTime)));
  const std::int32_t fan = st.ReadInt(keys::kFanTimer);
  const std::int32_t span = fan < elapsed ? fan : elapsed;
  st.WriteFloat(keys::kMoneyWn, st.ReadFloat(keys::kProfitSec) * static_cast<float>(span));
}

void Starts::on_open() {
  PrefStore& st = store();
  if (st.ReadInt(keys::kFirstIncomeGiven) == 0) {
    st.WriteFloat(keys::kProfit, 0.001f);
    st.WriteInt(keys::kFirstIncomeGiven, 1);
  }
}

}  // namespace homerig
