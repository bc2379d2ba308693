#pragma once
// The income tick, tap income and the periodic report of the lifetime mined amount.

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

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
