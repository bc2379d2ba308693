#include "economy/first_steps.h"

#include "common/ownership.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void First_Steps::describe(Schema<First_Steps>& s) {
  s.field("Panel", &First_Steps::Panel)
      .field("Text", &First_Steps::Text)
      .field("Cost", &First_Steps::Cost);
}

void First_Steps::frame(float) {
  const PrefStore& st = store();
  if (current_pc_tier(st) > 0) {
    Panel.hide();
    return;
  }
  Panel.show();
  Text.set_text(st.ReadInt(keys::kBalanceDollars) < Cost
                    ? "First step: sell some of your bitcoin on Exchange for dollars."
                    : "Next step: buy your first PC in PCs 1–10. It mines bitcoin every second.");
}

}  // namespace homerig
