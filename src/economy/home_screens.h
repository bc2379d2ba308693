#pragma once
// The home control, the house flag repair and the possessions screen.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Opens the home screen that fits the best of houses 1 to 3, one second after `Change`.
class ChoosePC : public Component {
 public:
  static void describe(Schema<ChoosePC>& s);
  void frame(float dt) override;
  void Change();

  float timer = 99999.0f;
  std::int32_t scene1 = 0;  // no house
  std::int32_t scene2 = 0;  // house 1
  std::int32_t scene3 = 0;  // house 2
  std::int32_t scene4 = 0;  // house 3
  ObjectRef Animation;
};

// When its screen opens: owning house H of 1..3 means owning every house below it, and none above.
class Change_House : public Component {
 public:
  static void describe(Schema<Change_House>& s);
  void on_open() override;
};

// Shows the best PC of tiers 1 to 5, house of 1 to 4 and car of 1 to 4, or the pictures for none.
class Property : public Component {
 public:
  static void describe(Schema<Property>& s);
  void on_open() override;

  RefList PCs;     // five pictures, tier k at k - 1
  ObjectRef Idle;  // shown as well while nothing is mined
  RefList Houses;  // four
  ObjectRef Homeless;
  RefList Cars;  // four
  ObjectRef Carless;
};

}  // namespace homerig
