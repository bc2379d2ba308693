#pragma once
// The receipt of dollars sent by friends: what the server holds for the player is added to the
// player's own dollars, each transfer exactly once, and the player is told from whom.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When the screen opens, and every `period` seconds while it stays open (0: only at opening), the
// component asks for the transfers waiting ("/Transfers_Waiting.php"). It adds the dollars of
// every listed transfer numbered above the highest one the store records ("transfer_mark", or
// an older game's "transfer_received") and records the new highest, both in the same frame, so
// the two reach the disk together or not at all; it shows who sent what in `Text` and shows
// `Panel`. One second of game time later, once that frame is sure to be on disk, it acknowledges
// the recorded number; the server lists a transfer until then. A lost reply, a lost acknowledgement
// or a game closed in between lists the same transfers again, and they are acknowledged again but
// added nothing. The server numbers transfers by its clock, so the ones sent after it was restored
// from a backup are numbered above the mark, whatever the backup held, and those the backup brings
// back are below it.
class Friends_Get_Money : public Component {
 public:
  static void describe(Schema<Friends_Get_Money>& s);
  void on_open() override;
  void frame(float dt) override;
  // Hides `Panel` (bound to its close control).
  void Close();

  TextRef Text;
  ObjectRef Panel;
  float period = 0.0f;

 private:
  Flow collect();
  float countdown_ = 0.0f;
};

}  // namespace homerig
