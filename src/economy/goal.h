#pragma once
// The home's goal: what the next step costs and how long mining takes to pay for it, and when the
// cooling run stops mining. It reads the store and writes two texts; it changes nothing.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Once a second (and when the screen opens), for a player with a PC:
//   `Text`   the next step: the next tier's PC, or the house it goes into when that is missing,
//            with its price and the time mining takes to make the dollars still short, counting
//            the bitcoin held at the stored exchange rate ("Next PC: 9100 $, about 2 h"); "yours
//            to buy now" when the dollars are there, "sell bitcoin for it" when the bitcoin held
//            covers the rest, the price alone while no rate is known or nothing is mined.
//   `Cooler` "Cooler stops in 1 h 20 min" while a run goes on, "The cooler has stopped" after.
// Both are empty for a player with no PC (the first steps tell them what to do) and `Text` reads
// "Every PC tier is yours" at tier 20.
class Goal : public Component {
 public:
  static void describe(Schema<Goal>& s);
  void on_open() override { show(); }
  void frame(float dt) override;

  TextRef Text;
  TextRef Cooler;
  float timer = 1.0f;

 private:
  void show();
  std::string scratch_;
};

// A length of time as the goal says it: minutes below an hour (never "0 min"), whole hours up to
// two days, then days up to 999, each rounded up so a goal is never promised earlier than it comes.
std::string about_text(std::int64_t seconds);

}  // namespace homerig
