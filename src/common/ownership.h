#pragma once
// The two ownership rules every subsystem shares.

#include "engine/pref_store.h"

namespace homerig {

// The current PC: the highest tier N whose flag "pc<N>" is 1; 0 when no tier is owned.
int current_pc_tier(const PrefStore& store);
// The best house: the highest N whose flag "house<N>" is 1; 0 when none is owned.
int best_house(const PrefStore& store);

}  // namespace homerig
