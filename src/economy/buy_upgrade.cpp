/*
 * Sells levels of one PC component and raises the mining rate with each sale. Opening the screen
 * fixes the tier and looks up the component's entry in a static table; without both, the frame and
 * the purchase do nothing. Each frame keeps the stored price in step with the next level, and the
 * purchase charges that stored price, so frames have to run before a sale for the charge to be
 * current.
 */
#include "economy/buy_upgrade.h"

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "common/ownership.h"
#include "economy/pc_catalog.h"
#include "engine/pref_store.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

using keys::Part;

// Each count must match its list: unused slots still hold a valid enumerator value, so only the
// count keeps them out of the check.
constexpr UpgradeOrder kUpgradeOrder[] = {
    {"MotherBoard", Part::MotherBoard, 0, {}},
    {"Power_Supply", Part::PowerSupply, 1, {Part::MotherBoard}},
    {"Graphic_Card", Part::GraphicCard, 2, {Part::PowerSupply, Part::MotherBoard}},
    {"CPU", Part::CPU, 3, {Part::MotherBoard, Part::GraphicCard, Part::PowerSupply}},
};

}  // namespace

const UpgradeOrder* upgrade_order(std::string_view name) {
  for (const UpgradeOrder& order : kUpgradeOrder)
    if (order.name == name) return &order;
  return nullptr;
}

bool upgrade_allowed(const PrefStore& store, const UpgradeOrder& order, int tier) {
  // Equal levels pass, so a component can lead those it builds on by one level at most through
  // purchases. With the motherboard at 2 and the power supply at 1, a graphic card at 1 may be
  // bought, but one at 2 is refused.
  const std::int32_t level = store.ReadInt(keys::part_level(order.part, tier));
  if (level > kMaxLevel - 1) return false;
  for (int i = 0; i < order.builds_on_count; ++i)
    if (level > store.ReadInt(keys::part_level(order.builds_on[i], tier))) return false;
  return true;
}

void BuyUpgrade::describe(Schema<BuyUpgrade>& s) {
  s.field("Part", &BuyUpgrade::Part)
      .field("PC", &BuyUpgrade::PC)
      .field("scene", &BuyUpgrade::scene)
      .field("Panel", &BuyUpgrade::Panel)
      .field("CostText", &BuyUpgrade::CostText)
      .field("Main_Button", &BuyUpgrade::Main_Button)
      .field("Max_Button", &BuyUpgrade::Max_Button)
      .field("Delta", &BuyUpgrade::Delta);
  s.op("Buy", &BuyUpgrade::Buy);
}

void BuyUpgrade::on_open() {
  PC = current_pc_tier(store());
  // Points into the static table, so it needs no release; an unknown text gives null.
  order_ = upgrade_order(Part);
}

void BuyUpgrade::frame(float) {
  if (PC == 0 || !order_) return;
  PrefStore& st = store();
  const std::string& cost_key = keys::part_cost(order_->part, PC);
  const std::int32_t level = st.ReadInt(keys::part_level(order_->part, PC));
  if (level >= 0 && level < kMaxLevel) {
    if (const auto price = part_price(PC, order_->part, level + 1)) {
      // Rewritten only when it changes: the same value every frame would only refill the batch.
      if (st.ReadInt(cost_key) != *price) st.WriteInt(cost_key, *price);
    }
  } else if (level == kMaxLevel) {
    Max_Button.show();
    Main_Button.hide();
  }
  scratch_ = int_text(st.ReadInt(cost_key));
  scratch_ += kDollarUnit;
  CostText.set_text(scratch_);
}

void BuyUpgrade::Buy() {
  if (PC == 0 || !order_) return;
  PrefStore& st = store();
  if (!upgrade_allowed(st, *order_, PC)) {
    Panel.show();
    return;
  }
  // The order check comes first, so a blocked component shows the panel even when the dollars are
  // short too.
  const std::int32_t money = st.ReadInt(keys::kBalanceDollars);
  const std::int32_t cost = st.ReadInt(keys::part_cost(order_->part, PC));
  if (money < cost) {
    open_screen(scene);
    return;
  }
  const std::string& level_key = keys::part_level(order_->part, PC);
  // Widened before negating, since the lowest 32-bit value has no positive counterpart.
  st.WriteInt(keys::kBalanceDollars, add_dollars(money, -static_cast<std::int64_t>(cost)));
  st.WriteInt(level_key, st.ReadInt(level_key) + 1);
  st.WriteFloat(keys::kProfitSec,
                st.ReadFloat(keys::kProfitSec) + part_increment(PC, order_->part));
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(cost), *ctx().timers);
}

}  // namespace homerig
