/*
 * Rebuilds the line from the store on every frame, so a new level shows without a signal from
 * whatever stored it.
 */
#include "ui/part_level.h"

#include "common/ownership.h"
#include "economy/buy_upgrade.h"
#include "economy/pc_catalog.h"
#include "engine/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Part_Level::describe(Schema<Part_Level>& s) {
  s.field("Part", &Part_Level::Part).field("Text", &Part_Level::Text);
}

void Part_Level::frame(float) {
  const PrefStore& st = store();
  const UpgradeOrder* order = upgrade_order(Part);
  const int tier = current_pc_tier(st);
  // Leaving here also keeps `order->part` below from going through a null pointer.
  if (!order || tier == 0) {
    Text.set_text("");
    return;
  }
  scratch_ = "Level ";
  scratch_ += int_text(st.ReadInt(keys::part_level(order->part, tier)));
  scratch_ += " of ";
  scratch_ += int_text(kMaxLevel);
  Text.set_text(scratch_);
}

}  // namespace homerig
