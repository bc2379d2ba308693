#pragma once
// Promo code redemption: a configured code credits its bitcoin reward, every time it is entered.

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class CheckPomocode : public Component {
 public:
  static void describe(Schema<CheckPomocode>& s);
  void Exchange();

  InputRef Field;
  // Ours: what the redemption did ("Code accepted", or that the code is not valid), and the
  // text that shows the bitcoin it paid.
  TextRef Status;
  TextRef Delta;

 private:
  MoneyDelta delta_;
};

}  // namespace homerig
