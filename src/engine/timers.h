#pragma once
// Game-time waits of flows (`co_await seconds(2)`), advanced by the frames' dt.

#include <functional>
#include <map>
#include <memory>

namespace homerig {

class Timers {
 public:
  // Calls `fire` once game time has moved on by `seconds` (at the first frame at or past it),
  // unless `alive` has expired by then.
  void after(double seconds, std::weak_ptr<void> alive, std::function<void()> fire);
  // Moves game time on and runs every wait that is due, in due order.
  void advance(double dt);
  double now() const { return now_; }
  std::size_t pending() const { return waits_.size(); }

 private:
  struct Wait {
    std::weak_ptr<void> alive;
    std::function<void()> fire;
  };
  double now_ = 0.0;
  std::multimap<double, Wait> waits_;
};

}  // namespace homerig
