/*
 * Scans flags from the top down, so the first one equal to 1 is the answer, and defers to the
 * whole-family rule once the limit covers the family.
 */
#include "economy/owned_range.h"

#include "common/ownership.h"
#include "wire/keys.h"

namespace homerig {

int highest_flag(const PrefStore& store, const std::string& (*flag)(int), int last) {
  for (int n = last; n >= 1; --n)
    if (store.ReadInt(flag(n)) == 1) return n;
  return 0;
}

int best_house_up_to(const PrefStore& store, int last) {
  return last >= keys::kHouseCount ? best_house(store) : highest_flag(store, &keys::house, last);
}

int pc_tier_up_to(const PrefStore& store, int last) {
  return last >= keys::kTierCount ? current_pc_tier(store) : highest_flag(store, &keys::pc, last);
}

}  // namespace homerig
