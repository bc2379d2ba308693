/*
 * Merges two reasons to reload, a moved change count and a run-out countdown, into one pending
 * flag.
 */
#include "social/load_again.h"

#include "wire/keys.h"

namespace homerig {

void LoadAgain::open(const PrefStore& store, float period) {
  period_ = period;
  countdown_ = period;
  changes_seen_ = store.ReadInt(keys::kFriendsChanged);
  asked_ = false;
}

bool LoadAgain::due(const PrefStore& store, float dt, bool loading) {
  const std::int32_t changes = store.ReadInt(keys::kFriendsChanged);
  if (changes != changes_seen_) {
    changes_seen_ = changes;
    asked_ = true;
  }
  if (period_ > 0.0f && (countdown_ -= dt) <= 0.0f) {
    countdown_ = period_;
    asked_ = true;
  }
  // The flag outlives a running load, and several askings meanwhile give one reload.
  if (!asked_ || loading) return false;
  asked_ = false;
  return true;
}

}  // namespace homerig
