#pragma once
// Markers that replace the buy controls of items already owned, every frame.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Marks a row of offers for the flags flag(1)..flag(count): where flag k is 1, offer k is hidden
// and bought marker k shown. Lists shorter than `count` mark what they have.
void mark_owned(const PrefStore& store, const std::string& (*flag)(int), int count,
                const RefList& offers, const RefList& bought);

// PC tiers 1 to 5.
class Checkbought : public Component {
 public:
  static void describe(Schema<Checkbought>& s);
  void frame(float dt) override;

  RefList Offers;
  RefList Bought;
};

// Houses 1 to 4 ("house5" has no offer here).
class CheckHouse : public Component {
 public:
  static void describe(Schema<CheckHouse>& s);
  void frame(float dt) override;

  RefList Offers;
  RefList Bought;
};

// Cars 1 to 4.
class CheckCar : public Component {
 public:
  static void describe(Schema<CheckCar>& s);
  void frame(float dt) override;

  RefList Offers;
  RefList Bought;
};

// One PC offer: `Max` shown and `Button` hidden once the flag `PC` is 1.
class CheckBought1 : public Component {
 public:
  static void describe(Schema<CheckBought1>& s);
  void frame(float dt) override;

  std::string PC;
  ObjectRef Max;
  ObjectRef Button;
};

}  // namespace homerig
