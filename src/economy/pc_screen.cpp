/*
 * Runs the PC screen from the stored ownership flags and mining rate. Opening it picks the model
 * and restarts the typing steps, and each frame advances two countdowns that pop up the rate on
 * the coins. Every Animation_Next call credits income first and then plays one step of a staggered
 * text cycle. Steps 1 and 2 are a lead-in; after that, steps 3 to 6 repeat.
 */
#include "economy/pc_screen.h"

#include "common/amounts.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void Aimation_Manager_Text::describe(Schema<Aimation_Manager_Text>& s) {
  s.field("check_", &Aimation_Manager_Text::check_)
      .field("Placeholder", &Aimation_Manager_Text::Placeholder)
      .field("CoinLeft", &Aimation_Manager_Text::CoinLeft)
      .field("CoinRight", &Aimation_Manager_Text::CoinRight)
      .field("Lines", &Aimation_Manager_Text::Lines)
      .field("Delta", &Aimation_Manager_Text::Delta)
      .field("Button", &Aimation_Manager_Text::Button);
  // A member pointer can't name one element of an array, so each model list is bound through an
  // accessor.
  s.list_field("Model1", [](Aimation_Manager_Text& c) -> RefList& { return c.Models[0]; });
  s.list_field("Model2", [](Aimation_Manager_Text& c) -> RefList& { return c.Models[1]; });
  s.list_field("Model3", [](Aimation_Manager_Text& c) -> RefList& { return c.Models[2]; });
  s.list_field("Model4", [](Aimation_Manager_Text& c) -> RefList& { return c.Models[3]; });
  s.list_field("Model5", [](Aimation_Manager_Text& c) -> RefList& { return c.Models[4]; });
  s.op("Animation_Next", &Aimation_Manager_Text::Animation_Next);
}

// Models count from 1: tier 7 arrives as (7 - 1) % 5 + 1 = 2 and shows Models[1]. The other lists
// are hidden in the same pass, so a later call fully replaces an earlier one.
void Aimation_Manager_Text::show_model(int model) {
  for (std::size_t k = 0; k < Models.size(); ++k)
    for (const ObjectRef& o : Models[k]) o.set_shown(static_cast<int>(k) == model - 1);
  Placeholder.hide();
}

void Aimation_Manager_Text::on_open() {
  PrefStore& st = store();
  // Ascending, each owned tier overriding the last: the highest owned tier decides.
  for (int tier = 1; tier <= keys::kTierCount; ++tier)
    if (st.ReadInt(keys::pc(tier)) == 1) show_model((tier - 1) % 5 + 1);
  if (st.ReadInt(keys::pc(1)) != 0) {
    CoinLeft.show();
    CoinRight.show();
  } else {
    Placeholder.show();
    for (const RefList& model : Models)
      for (const ObjectRef& o : model) o.hide();
  }
  animation_num = 1;
}

void Aimation_Manager_Text::frame(float dt) {
  timer_2 -= dt;
  timer -= dt;
  const float rate = store().ReadFloat(keys::kProfitSec);
  Button.set_enabled(rate != 0.0f);
  // Both countdowns have already advanced above, so if they run out while the rate is 0, the coins
  // pop up on the first frame with a rate again.
  if (rate == 0.0f) return;
  if (timer_2 <= 0.0f) {
    scratch_ = bitcoin_text(rate, decimal());
    scratch_ += kBitcoinUnit;
    CoinLeft.set_text(scratch_);
    CoinLeft.play("Profit_left");
    timer_2 = 1.0f;
  }
  if (timer <= 0.0f) {
    scratch_ = bitcoin_text(rate, decimal());
    scratch_ += kBitcoinUnit;
    CoinRight.set_text(scratch_);
    CoinRight.play("Ptofit_right");
    timer = 1.0f;
  }
}

// Variant 1 is the bare name, such as "Text_2", and variant 3 is "Text_2.3". A line that the list
// doesn't have is skipped.
void Aimation_Manager_Text::play_line(std::size_t line, std::string_view base, int variant) {
  if (line >= Lines.size()) return;
  std::string clip(base);
  if (variant > 1) clip += "." + std::to_string(variant);
  Lines[line].play(clip);
}

void Aimation_Manager_Text::Animation_Next() {
  PrefStore& st = store();
  st.WriteFloat(keys::kBalance, st.ReadFloat(keys::kBalance) + st.ReadFloat(keys::kProfitSec));
  st.WriteFloat(keys::kProfitInformation,
                st.ReadFloat(keys::kProfitInformation) + st.ReadFloat(keys::kProfitSec));
  if (const float mined = st.ReadFloat(keys::kProfitSec); mined != 0.0f)
    delta_.show(Delta, bitcoin_change_text(mined, decimal()), *ctx().timers);
  // The fourth line plays "Text_1" clips when check_ is 0 and "Text_4" clips when it is 1.
  const std::string_view fourth = check_ == 1 ? "Text_4" : "Text_1";
  // Any other value of check_ leaves the fourth line still.
  const bool has_fourth = check_ == 0 || check_ == 1;
  switch (animation_num) {
    case 1:
      play_line(0, "Text_1", 1);
      break;
    case 2:
      play_line(0, "Text_1", 2);
      play_line(1, "Text_2", 1);
      break;
    case 3:
      play_line(0, "Text_1", 3);
      play_line(1, "Text_2", 2);
      play_line(2, "Text_3", 1);
      // check stays 0 until step 6 has run once, so on the first pass the fourth line starts at
      // step 4; variant 4 belongs to later passes.
      if (check == 1 && has_fourth) play_line(3, fourth, 4);
      break;
    case 4:
      play_line(0, "Text_1", 4);
      play_line(1, "Text_2", 3);
      play_line(2, "Text_3", 2);
      if (has_fourth) play_line(3, fourth, 1);
      break;
    case 5:
      play_line(0, "Text_1", 1);
      play_line(1, "Text_2", 4);
      play_line(2, "Text_3", 3);
      if (has_fourth) play_line(3, fourth, 2);
      break;
    case 6:
      play_line(0, "Text_1", 2);
      play_line(1, "Text_2", 1);
      play_line(2, "Text_3", 4);
      if (has_fourth) play_line(3, fourth, 3);
      break;
    default:
      break;
  }
  // Going back to 3 keeps every line in sequence: the first line goes from variant 2 at step 6 to
  // variant 3, and the third from 4 to 1.
  if (animation_num == 6) {
    animation_num = 3;
    check = 1;
  } else {
    ++animation_num;
  }
}

}  // namespace homerig
