/*
 * Runs events from a swapped-out batch, so handlers may post more.
 */
#include "platform/sim_ads/ad_event_queue.h"

namespace homerig {

void AdEventQueue::deliver() {
  std::vector<std::function<void()>> due;
  due.swap(events_);
  for (auto& event : due) event();
}

}  // namespace homerig
