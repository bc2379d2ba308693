#include "engine/timers.h"

#include <vector>

namespace homerig {

void Timers::after(double seconds, std::weak_ptr<void> alive, std::function<void()> fire) {
  waits_.emplace(now_ + seconds, Wait{std::move(alive), std::move(fire)});
}

void Timers::advance(double dt) {
  now_ += dt;
  // Take the due waits out first: a fired wait may start new ones.
  std::vector<Wait> due;
  auto end = waits_.upper_bound(now_ + 1e-9);
  for (auto it = waits_.begin(); it != end; ++it) due.push_back(std::move(it->second));
  waits_.erase(waits_.begin(), end);
  for (Wait& w : due)
    if (!w.alive.expired()) w.fire();
}

}  // namespace homerig
