#pragma once
// The bank screen: daily computer and house debts charged for the whole days that passed, the
// penalties of three unpaid days (mining held at zero, the house repossessed), and the payments.
// The houses' charges and payouts are in the property catalogue (economy/property_catalog.h).

#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"
#include "finance/bank_days.h"

namespace homerig {

class Bank : public Component {
 public:
  static void describe(Schema<Bank>& s);
  // Refreshes both labels, then runs the tick when it is due.
  void frame(float dt) override;
  // The tick: charges the missed days and applies the penalties; nothing while `timer` > 0.
  void Plus();
  void PayForHouse();
  void PayForPC();
  // Ours: puts the repossession notice away; the screen stays as it is.
  void Close();

  // Set by the screen file.
  // Seconds until the next tick; counts down every frame, and each tick sets it to 1 again.
  float timer = 0.0f;
  // The debts of the house and of the computers, in dollars, or "You haven't got ..." for each.
  TextRef Information;
  TextRef Information_PC;
  // The screen a payment the balance does not cover opens.
  std::int32_t Scene = 0;

  // Tick state: in the schema under the game's names, but every tick (or a payment before the
  // first tick of an opening) writes each of these before it reads it, so a value from the screen
  // file is never seen. `PC` and `pc` are the highest owned computer tier, `house` the best house
  // the bank charges for; the *_int fields are the stamps read from the store, the *_time fields
  // the seconds since them, time_new(_pc) the stamp of this tick (rounded) and time_double_new(_pc)
  // the same before rounding; `money` and `cost_pay` the balance and the debt of the last charge;
  // `profitold` the rate a computer payment restores.
  std::int32_t money = 0;
  std::int32_t cost_pay = 0;
  std::int32_t house_time = 0;
  std::int32_t house_time_int = 0;
  double time_double_new = 0.0;
  std::int32_t time_new = 0;
  std::int32_t house = 0;
  std::int32_t PC = 0;
  std::int32_t PC_time_int = 0;
  std::int32_t PC_time = 0;
  double time_double_new_pc = 0.0;
  std::int32_t time_new_pc = 0;
  float profitold = 0.0f;
  std::int32_t pc = 0;

  // Ours, set by the screen file. The screen a payment with nothing owed opens ("Nothing to pay");
  // -1, the default, opens `Scene` as a payment the balance does not cover does.
  std::int32_t Nothing = -1;
  // The two payment controls, which look disabled while nothing is owed.
  ObjectRef PC_Button;
  ObjectRef House_Button;
  // Shown when the bank takes a house back, with `Message` saying what it paid.
  ObjectRef Notice;
  TextRef Message;
  // The text that shows the dollars a payment took or a repossession paid.
  TextRef Delta;

 private:
  // Shows the notice of houses taken back while this screen is open, and what they paid.
  void tell_repossession(int houses, std::int64_t paid);
  void before_first_tick();
  void refuse(bool nothing_owed);
  bool ticked_ = false;  // a tick has run since the screen opened
  std::string scratch_;
  MoneyDelta delta_;
  // Houses taken back while this screen is open, and what they paid, for `Message`.
  int repossessed_ = 0;
  std::int64_t repossession_paid_ = 0;
};

}  // namespace homerig
