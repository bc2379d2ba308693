#pragma once
// The "+100 $" a player sees where money moved: a text of the screen shows the change for a
// moment while it floats up and fades (the clip kMoneyDeltaClip), then hides again.

#include <memory>
#include <string_view>

#include "engine/object_ref.h"
#include "engine/timers.h"

namespace homerig {

inline constexpr std::string_view kMoneyDeltaClip = "money_delta";

// Held by a component that moves money, as a member: the hide it schedules dies with it, and so
// with its screen. Several components may show on the same text; the latest show wins and the
// earlier ones' hides leave it alone.
class MoneyDelta {
 public:
  // Seconds of game time the change stays up.
  static constexpr double kShownSeconds = 1.2;

  // Writes `text` on `target`, shows it and plays the clip; nothing when `target` is unbound.
  void show(const TextRef& target, std::string_view text, Timers& timers);

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace homerig
