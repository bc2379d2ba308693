#pragma once
// Uploads sent on demand that carry what the player owns: the house with the dollar balance, and
// the computer with its rate, balance and component levels.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Get_House_balance final : public Component {
 public:
  static void describe(Schema<Get_House_balance>& s);
  // Bound to a control of its screen: sends the message.
  void Click();

  // The highest of houses 1..3 owned; kept from the last send when none is owned.
  std::int32_t house = 0;

 private:
  Flow upload();
};

class Get_PC_Up_money_profit final : public Component {
 public:
  static void describe(Schema<Get_PC_Up_money_profit>& s);
  void on_open() override;
  // Bound to a control of its screen: sends the message again.
  void click();

  // The highest tier owned; kept from the last send when none is owned.
  std::int32_t pc = 0;

 private:
  Flow upload();
};

}  // namespace homerig
