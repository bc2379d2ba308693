#pragma once
// The "+100 $" of the dollar balance: what the screens that take or give dollars show where the
// balance moved.

#include <cstdint>

#include "common/money_delta.h"
#include "engine/object_ref.h"
#include "engine/timers.h"

namespace homerig {

// Shows `change` (signed: a payment is negative) on `target` through `delta`; a change of 0
// moved nothing and shows nothing.
void show_dollar_change(MoneyDelta& delta, const TextRef& target, std::int64_t change,
                        Timers& timers);

}  // namespace homerig
