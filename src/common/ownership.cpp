/*
 * Both scans run from the highest number down, so the first flag equal to 1 wins: pc1 and pc3
 * owned give 3.
 */
#include "common/ownership.h"

#include "wire/keys.h"

namespace homerig {

int current_pc_tier(const PrefStore& store) {
  for (int tier = keys::kTierCount; tier >= 1; --tier)
    if (store.ReadInt(keys::pc(tier)) == 1) return tier;
  return 0;
}

int best_house(const PrefStore& store) {
  for (int n = keys::kHouseCount; n >= 1; --n)
    if (store.ReadInt(keys::house(n)) == 1) return n;
  return 0;
}

}  // namespace homerig
