#pragma once
// When a list on the friends screen loads again while the screen stays open: every `period`
// seconds (0: never by time), and at once when a friendship was made on this device (the store's
// "friends_changed" moved); never over a load still running, so the asking waits for it.

#include <cstdint>

#include "engine/pref_store.h"

namespace homerig {

class LoadAgain {
 public:
  // At the screen's opening, with the load of the opening started.
  void open(const PrefStore& store, float period);
  // Each frame: whether a new load is to start now.
  bool due(const PrefStore& store, float dt, bool loading);

 private:
  float period_ = 0.0f;
  float countdown_ = 0.0f;
  std::int32_t changes_seen_ = 0;
  bool asked_ = false;  // asked for while a load was running
};

}  // namespace homerig
