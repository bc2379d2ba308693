#pragma once
// The PC screen: the model of the current PC, coin pop-ups with the rate, and the typing animation
// whose every step also credits one second of mining.

#include <array>
#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Aimation_Manager_Text : public Component {
 public:
  static void describe(Schema<Aimation_Manager_Text>& s);
  void on_open() override;
  void frame(float dt) override;
  void Animation_Next();

  float timer_2 = 1.0f;
  float timer = 2.0f;
  std::int32_t animation_num = 1;
  std::int32_t check = 0;
  std::int32_t check_ = 0;

  // Scene objects of the five PC models (model k shows tiers k, k+5, k+10, k+15).
  std::array<RefList, 5> Models;
  ObjectRef Placeholder;
  TextRef CoinLeft;
  TextRef CoinRight;
  RefList Lines;  // the four typing lines
  // Ours: the text that shows what a typed line mined, and the control bound to
  // Animation_Next, which looks disabled while the rate is 0.
  TextRef Delta;
  ObjectRef Button;

 private:
  void show_model(int model);
  void play_line(std::size_t line, std::string_view base, int variant);
  std::string scratch_;
  MoneyDelta delta_;
};

}  // namespace homerig
