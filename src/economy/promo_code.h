#pragma once
// Promo code redemption: a configured code credits its bitcoin reward, every time it is entered.

#include "platform/component.h"
#include "platform/schema.h"

namespace homerig {

class CheckPomocode : public Component {
 public:
  static void describe(Schema<CheckPomocode>& s);
  void Exchange();

  InputRef Field;
};

}  // namespace homerig
