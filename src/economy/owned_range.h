#pragma once
// "Highest owned" over part of a family. current_pc_tier() and best_house() decide over the whole
// family; some screens only know the first few houses or tiers and must not see the others.

#include <string>

#include "engine/pref_store.h"

namespace homerig {

// The highest n in 1..last whose flag(n) is 1; 0 when none is.
int highest_flag(const PrefStore& store, const std::string& (*flag)(int), int last);
// The same over "house<n>" and "pc<n>"; the whole family is decided by ownership.h.
int best_house_up_to(const PrefStore& store, int last);
int pc_tier_up_to(const PrefStore& store, int last);

}  // namespace homerig
