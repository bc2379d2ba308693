#pragma once
// A friend's profile: the name stored for the slot, then the code, profit, computer, house and
// leaderboard place the server gives for that friend, and the removal of the friend.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Shows the slot held in "person_scene". When the screen opens it writes the stored name into
// `Text` and looks the slot up; a friend code in the answer brings the three detail downloads at
// once, each reply shown verbatim but a house of 0, which reads "No house". The friend's place on
// the leaderboard is asked by the stored name (when there is one) and shown in `His_Place`.
class Friends_Show : public Component {
 public:
  static void describe(Schema<Friends_Show>& s);
  void on_open() override;
  // Asks the server to end the friendship; the list drops the slot at its next load.
  void Delete_From_Freinds();

  TextRef Text;
  TextRef Code;
  TextRef Profit;
  TextRef Pc;
  TextRef House;
  TextRef His_Place;
  TextRef Friends_Place;
  ObjectRef BackGround;
  ObjectRef Avatar;

  std::int32_t button = 0;
  std::int32_t code = 0;
  std::int32_t code_player = 0;  // 0 until the slot lookup has answered with a code
  std::string name;
  std::string back;
  std::string ava;

 private:
  Flow look_up();
  Flow detail(std::string_view path, std::string_view check, TextRef target);
  Flow place();
  Flow remove();
};

}  // namespace homerig
