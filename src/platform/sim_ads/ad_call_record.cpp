/*
 * Keeps the game's ad calls in the order they were made and finds the oldest one of a kind that
 * has not been checked yet.
 */
#include "platform/sim_ads/ad_call_record.h"

namespace homerig {

void AdCallRecord::add(std::string kind, std::vector<std::string> values) {
  calls_.push_back({std::move(kind), std::move(values), false});
  // With a limit of 2, the third call pushes out the first, checked or not.
  if (limit_ != 0 && calls_.size() > limit_) calls_.pop_front();
}

AdCallRecord::Call* AdCallRecord::oldest_unchecked(std::string_view kind) {
  for (Call& c : calls_)
    if (!c.checked && c.kind == kind) return &c;
  return nullptr;
}

AdCallRecord::Call* AdCallRecord::oldest_unchecked(std::string_view kind,
                                                   std::string_view first_value) {
  for (Call& c : calls_)
    if (!c.checked && c.kind == kind && !c.values.empty() && c.values[0] == first_value) return &c;
  return nullptr;
}

}  // namespace homerig
