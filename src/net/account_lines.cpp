/*
 * Derives the first-run state and the highest owned PC and house from stored flags, writing
 * nothing back.
 */
#include "net/account_lines.h"

#include "common/ownership.h"
#include "wire/keys.h"
#include "wire/state_report.h"

namespace homerig {

bool in_first_run(const PrefStore& store) {
  return store.ReadInt(keys::kPastFirstRun) == 0 && store.ReadInt(keys::pc(1)) == 0;
}

std::int32_t reported_tier(const PrefStore& store, std::int32_t previous) {
  const int tier = current_pc_tier(store);
  return tier == 0 ? previous : tier;
}

std::int32_t reported_house(const PrefStore& store, std::int32_t previous) {
  // Counting down finds the highest first: houses 1 and 3 owned give 3.
  for (int n = kReportedHouses; n >= 1; --n)
    if (store.ReadInt(keys::house(n)) == 1) return n;
  return previous;
}

}  // namespace homerig
