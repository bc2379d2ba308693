/*
 * Picks, each frame, which of two notices explains a stopped computer; `held` requires `stopped`,
 * so they never show together, and a rate other than 0 hides both.
 */
#include "finance/mining_stopped.h"

#include "engine/pref_store.h"
#include "finance/bank.h"
#include "wire/keys.h"

namespace homerig {

void Mining_Stopped::describe(Schema<Mining_Stopped>& s) {
  s.field("Cooler", &Mining_Stopped::Cooler).field("Bank", &Mining_Stopped::Bank);
}

void Mining_Stopped::frame(float) {
  const PrefStore& st = store();
  const bool stopped = st.ReadInt(keys::pc(1)) == 1 && st.ReadFloat(keys::kProfitSec) == 0.0f;
  const bool held = stopped && st.ReadInt(keys::kCheckPc) == kUnpaidLimit;
  Bank.set_shown(held);
  Cooler.set_shown(stopped && !held);
}

}  // namespace homerig
