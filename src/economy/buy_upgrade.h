#pragma once
// The upgrade screen's offer of one component of the current PC: shows the next level's price and
// sells it, in the order motherboard, power supply, graphic card, CPU.

#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"
#include "wire/keys.h"

namespace homerig {

// One upgrade order entry: a component may be bought while its level is below 5 and not above the
// level of any component it builds on.
struct UpgradeOrder {
  std::string_view name;  // the editor's `Part` text
  keys::Part part;
  int builds_on_count;
  keys::Part builds_on[3];
};

// The entry for a `Part` text, or nullptr for a text no component has.
const UpgradeOrder* upgrade_order(std::string_view name);
// Whether tier `tier` may take one more level of `order`'s component (fresh reads of the store).
bool upgrade_allowed(const PrefStore& store, const UpgradeOrder& order, int tier);

class BuyUpgrade : public Component {
 public:
  static void describe(Schema<BuyUpgrade>& s);
  void on_open() override;
  // Writes the next level's price into the price key and shows it.
  void frame(float dt) override;
  void Buy();

  std::string Part;
  std::int32_t PC = 0;  // the tier upgraded, chosen when the screen opens; 0 does nothing at all
  std::int32_t scene = 0;
  ObjectRef Panel;
  TextRef CostText;
  ObjectRef Main_Button;
  ObjectRef Max_Button;
  // Ours: the text that shows the dollars a level took.
  TextRef Delta;

 private:
  const UpgradeOrder* order_ = nullptr;
  std::string scratch_;
  MoneyDelta delta_;
};

}  // namespace homerig
