#pragma once
// What the simulated networks have to tell the game at the next delivery step, in the order it
// happened.

#include <functional>
#include <vector>

namespace homerig {

class AdEventQueue {
 public:
  // `event` runs at the next deliver(); it checks itself whether whoever it calls still lives.
  void post(std::function<void()> event) { events_.push_back(std::move(event)); }
  // Runs every event posted before the call, in order; those posted meanwhile (a handler that
  // shows an ad) wait for the next call.
  void deliver();
  void clear() { events_.clear(); }
  bool empty() const { return events_.empty(); }

 private:
  std::vector<std::function<void()>> events_;
};

}  // namespace homerig
