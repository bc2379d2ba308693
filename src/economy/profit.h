#pragma once
// The income tick, tap income and the periodic report of the lifetime mined amount.

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The income tick's credit, on the store alone: the seconds since the last tick's stamp "time"
// (at most one cooling run, "fan_timer") at the rate, added to "balance" and
// "profit_information", and the stamp moved on to `now`. An absence longer than the run stops
// mining; a clock set back credits nothing. Returns whether this credit stopped mining.
bool credit_mining(PrefStore& store, std::int32_t now);

class Profit : public Component {
 public:
  static void describe(Schema<Profit>& s);

  void frame(float dt) override;
  // Extra income on a tap: half a second of mining.
  void Tap();
  // One income tick (runs when `timer` runs out).
  void Plus();
  // Reports "profit_information" to the server.
  void PostCourse();

  float timer = 1.0f;
  std::int32_t y = 0;
  // Ours: the text that shows what a tap mined, and the tap control, which looks disabled while
  // the rate is 0 (no PC in this home, or mining stopped) since a tap then mines nothing.
  TextRef Delta;
  ObjectRef Button;

 private:
  Flow report();
  MoneyDelta delta_;
};

}  // namespace homerig
