/*
 * Passes a non-zero change on as signed text; for 0 the delta is not called at all.
 */
#include "common/dollar_delta.h"

#include "common/amounts.h"

namespace homerig {

void show_dollar_change(MoneyDelta& delta, const TextRef& target, std::int64_t change,
                        Timers& timers) {
  if (change != 0) delta.show(target, dollar_change_text(change), timers);
}

}  // namespace homerig
