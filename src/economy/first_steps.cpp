/*
 * Chooses what a player without a PC sees: the first steps, or the notice for someone who already
 * owns a house. Both are decided afresh from the store each frame, so they follow a purchase
 * without any event.
 */
#include "economy/first_steps.h"

#include "common/ownership.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void First_Steps::describe(Schema<First_Steps>& s) {
  s.field("Panel", &First_Steps::Panel)
      .field("Text", &First_Steps::Text)
      .field("Cost", &First_Steps::Cost)
      .field("Moved", &First_Steps::Moved);
}

void First_Steps::frame(float) {
  const PrefStore& st = store();
  const bool no_pc = current_pc_tier(st) == 0;
  const bool moved = no_pc && best_house(st) > 0;
  Moved.set_shown(moved);
  Panel.set_shown(no_pc && !moved);
  if (!no_pc || moved) return;
  // Exactly `Cost` dollars already counts as enough: with a cost of 300, 299 advises selling and
  // 300 advises buying.
  Text.set_text(st.ReadInt(keys::kBalanceDollars) < Cost
                    ? "First step: sell some of your bitcoin on Exchange for dollars."
                    : "Next step: buy your first PC in PCs 1–10. It mines bitcoin every second.");
}

}  // namespace homerig
