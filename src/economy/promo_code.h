#pragma once
// Promo code redemption: a configured code credits its bitcoin reward once per player; the codes
// that have paid are kept in the store.

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class CheckPomocode : public Component {
 public:
  static void describe(Schema<CheckPomocode>& s);
  void Exchange();

  InputRef Field;
  // Ours: what the redemption did ("Code accepted", "This code was already used", or that the
  // code is not valid), and the text that shows the bitcoin it paid.
  TextRef Status;
  TextRef Delta;

 private:
  MoneyDelta delta_;
};

}  // namespace homerig
