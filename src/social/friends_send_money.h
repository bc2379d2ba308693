#pragma once
// The transfer screen: a typed number, a tenth of it rounded half to even, leaves the dollar
// balance and goes to the friend of the open profile.

#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Friends_Send_Money : public Component {
 public:
  static void describe(Schema<Friends_Send_Money>& s);
  void on_open() override;
  void frame(float dt) override;
  // Takes the typed text as the new number (bound to the number input).
  void Exchange();
  // Checks the balance and sends the transfer (bound to the send control); does nothing while
  // the friend's code is unknown (lookup unanswered, failed, "false" or not a number).
  void Change();

  InputRef Field;
  TextRef Status;
  TextRef ComeText;
  std::int32_t scene = 0;
  // Ours: the text that shows the dollars a transfer took (and gave back when it was refused).
  TextRef Delta;

  std::string money;
  std::int32_t money_exchange = 0;
  std::int32_t money_dollars = 0;
  std::int32_t code_player = 0;
  std::int32_t button = 0;
  std::int32_t code = 0;

 private:
  Flow look_up_slot();
  Flow send(std::int32_t amount, std::int32_t held);
  std::string scratch_;
  MoneyDelta delta_;
  bool friend_known_ = false;  // the slot lookup answered with a friend code
};

}  // namespace homerig
