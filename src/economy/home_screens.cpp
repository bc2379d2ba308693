#include "economy/home_screens.h"

#include "economy/owned_range.h"
#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

namespace {

constexpr int kHomeHouses = 3;
constexpr int kShownPcs = 5;
constexpr int kShownHouses = 4;

// Shows picture `best` (1-based) alone; with best 0 the pictures stay as they are.
void show_only(const RefList& pictures, int best) {
  if (best == 0) return;
  for (std::size_t i = 0; i < pictures.size(); ++i)
    pictures[i].set_shown(static_cast<int>(i) == best - 1);
}

}  // namespace

void ChoosePC::describe(Schema<ChoosePC>& s) {
  s.field("timer", &ChoosePC::timer)
      .field("scene1", &ChoosePC::scene1)
      .field("scene2", &ChoosePC::scene2)
      .field("scene3", &ChoosePC::scene3)
      .field("scene4", &ChoosePC::scene4)
      .field("Animation", &ChoosePC::Animation);
  s.op("Change", &ChoosePC::Change);
}

void ChoosePC::Change() {
  Animation.show();
  timer = 1.0f;
}

void ChoosePC::frame(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  // The best of houses 1 to 3 picks the home. A "house1" that is neither 0 nor 1, with neither of
  // the next two owned, would request no screen at all and leave the control waiting forever
  // behind its transition, which keeps every tap off the screen: it gets the house-less home.
  const std::int32_t scenes[] = {scene1, scene2, scene3, scene4};
  open_screen(scenes[best_house_up_to(store(), kHomeHouses)]);
}

void Change_House::describe(Schema<Change_House>&) {}

void Change_House::on_open() {
  PrefStore& st = store();
  const int best = best_house_up_to(st, kHomeHouses);
  for (int n = 1; n <= kHomeHouses; ++n) st.WriteInt(keys::house(n), n <= best ? 1 : 0);
}

void Property::describe(Schema<Property>& s) {
  s.field("PCs", &Property::PCs)
      .field("Idle", &Property::Idle)
      .field("Houses", &Property::Houses)
      .field("Homeless", &Property::Homeless)
      .field("Cars", &Property::Cars)
      .field("Carless", &Property::Carless);
}

void Property::on_open() {
  const PrefStore& st = store();
  show_only(PCs, pc_tier_up_to(st, kShownPcs));
  if (st.ReadFloat(keys::kProfitSec) == 0.0f) Idle.show();
  const int house = best_house_up_to(st, kShownHouses);
  show_only(Houses, house);
  if (house == 0) Homeless.show();
  const int car = highest_flag(st, &keys::car, keys::kCarCount);
  show_only(Cars, car);
  if (car == 0) Carless.show();
}

}  // namespace homerig
