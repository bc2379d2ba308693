#pragma once
// What the friends side has to tell the player where the player is: that a friend request was
// declined, that a player asks to be a friend, that a friend started a competition with the
// player.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When the screen opens, and every `period` seconds while it stays open (0: only at opening), the
// component asks for the declines of the player's requests ("/Friend_Declines.php", each told once
// by the server), and, where `Requests` and `Competitions` are 1, for the requests waiting and the
// player's running competition. It writes a line for each thing not told before into `Text` and
// shows `Panel`. What it has told of is kept in the store ("noticed_requests",
// "noticed_competition"), so the same request or competition is told once, however often the
// screen opens; a competition the player started is recorded without a word.
class Friends_Notice : public Component {
 public:
  static void describe(Schema<Friends_Notice>& s);
  void on_open() override;
  void frame(float dt) override;
  // Hides `Panel` (bound to its close control).
  void Close();

  TextRef Text;
  ObjectRef Panel;
  float period = 0.0f;
  std::int32_t Requests = 0;
  std::int32_t Competitions = 0;

 private:
  Flow look();
  bool looking_ = false;
  float countdown_ = 0.0f;
};

}  // namespace homerig
