#pragma once
// The shop offers: one component per PC, house or car on sale, configured in the screen file
// with the item's flag key, its price and (PCs and houses) the flag that must be 1 first.

#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"
#include "wire/keys.h"

namespace homerig {

// A PC for the current home: sets the rate to the offer's, resets the cooler, starts the bank's
// computer clock.
class Buy : public Component {
 public:
  static void describe(Schema<Buy>& s);
  void BuyComputer();

  std::int32_t Cost = 0;
  std::string PC;
  float PCProfitSecInt = 0.0f;
  std::string OurPC;
  std::int32_t scene = 0;
  ObjectRef Panel;
  // Ours: the text that shows the dollars a purchase took.
  TextRef Delta;

 private:
  const std::string_view rate_key_ = keys::kProfitSec;
  MoneyDelta delta_;
};

// A new home: drops the installed PC, stops mining, resets the cooler, starts the house clock.
class BuyHouse : public Component {
 public:
  static void describe(Schema<BuyHouse>& s);
  // Shows `Max` once the house is owned.
  void frame(float dt) override;
  void BuySth();

  std::int32_t Cost = 0;
  std::string House;
  std::string Ourhouse;
  std::int32_t scene = 0;
  ObjectRef Panel;
  ObjectRef Max;
  TextRef Delta;  // ours, as Buy's

 private:
  MoneyDelta delta_;
};

class BuyCar : public Component {
 public:
  static void describe(Schema<BuyCar>& s);
  void BuySth();

  std::int32_t Cost = 0;
  std::string Car;
  std::int32_t scene = 0;
  TextRef Delta;  // ours, as Buy's

 private:
  MoneyDelta delta_;
};

}  // namespace homerig
