#pragma once
// First-launch income values and the figure of what was earned while the game was closed.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// What the next income tick will credit for the time since its last stamp "time": the rate for
// at most one cooling run, nothing for a clock set back.
float mined_while_away(const PrefStore& store, std::int32_t now);

// Works out "money_wn" when its screen opens; credits nothing (the income tick does).
class Away_profit : public Component {
 public:
  static void describe(Schema<Away_profit>&) {}
  void on_open() override;
};

// Gives the per-tap figure its first value on the first launch.
class Starts : public Component {
 public:
  static void describe(Schema<Starts>&) {}
  void on_open() override;
};

}  // namespace homerig
