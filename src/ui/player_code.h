#pragma once
// Shows the player code on the start screen, and whether the server has acknowledged it: the code
// is what a friend or the operator needs to find the player.

#include <string>

#include "platform/component.h"
#include "platform/schema.h"

namespace homerig {

// Every frame: `Text` = "Your code: " and the code ("…" until one is drawn); `Status` = "Online"
// once the code is acknowledged ("TutorialEmail" 1), else "Waiting for the server…".
class Player_Code : public Component {
 public:
  static void describe(Schema<Player_Code>& s);
  void frame(float dt) override;

  TextRef Text;
  TextRef Status;

 private:
  std::string scratch_;
};

}  // namespace homerig
