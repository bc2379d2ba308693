#pragma once
// Shows the player code on the start screen, and what the server is doing about it: the code is
// what a friend or the operator needs to find the player, and the state tells a player whether
// the game can reach its server before Play.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Every frame: `Text` = "Your code: " and the code ("…" until one is drawn). `Status` follows
// the last request of this session to complete, whichever flow sent it: "Connecting to the
// server…" before any has, a no-connection line when it got no answer at all (for a player
// still without a name, that choosing one needs the server), and once the server answers
// "Online" when it has acknowledged the code ("TutorialEmail" 1), else "Waiting for the
// server…". When the screen opens, `Version` = "version " and the game's version, the one
// `--version` prints and the server's version check is told.
class Player_Code : public Component {
 public:
  static void describe(Schema<Player_Code>& s);
  void on_open() override;
  void frame(float dt) override;

  TextRef Text;
  TextRef Status;
  TextRef Version;

 private:
  std::string_view status_text() const;
  std::string scratch_;
};

}  // namespace homerig
