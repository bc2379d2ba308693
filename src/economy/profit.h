#pragma once
// The income tick, tap income and the periodic report of the lifetime mined amount.

#include "platform/component.h"
#include "platform/schema.h"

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

 private:
  Flow report();
};

}  // namespace homerig
