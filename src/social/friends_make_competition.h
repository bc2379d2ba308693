#pragma once
// The creation of a competition: its kind and duration, and the invitation of the friends marked
// on the friends list.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Kind 0 (the tap-sequence game, `Mini` shown) or 1 (mined bitcoin, `Bit` shown); duration 0, 1
// or 2 for "1 day", "3 days" and "7 day". A tap on create asks the server whether the player or
// one of the five stored friends already has a competition, and waits for the answer: exactly
// "1" holds the invitation back; any other answer, or a failed check, lets it go. The invitation
// carries the marks as they were at the tap. The screen file sets the starting looks (`Mini`
// shown, `Bit` hidden, `Day` "1 day"); nothing here changes them before a tap.
//
// Ours: `Mini_Chosen` and `Bit_Chosen` mark the control of the kind chosen (a frame around it),
// from the opening on: the kind in force always looks chosen.
class Friends_Make_Competition : public Component {
 public:
  static void describe(Schema<Friends_Make_Competition>& s);
  void on_open() override { show_chosen(); }
  void Type_Left();
  void Type_Right();
  // Duration one step up (to at most 2), one step down (to at least 0); each writes the label.
  void Text_Left();
  void Text_Right();
  void Create_Competion();

  ObjectRef Bit;
  ObjectRef Mini;
  ObjectRef Bit_Chosen;
  ObjectRef Mini_Chosen;
  TextRef Day;
  TextRef Info;
  ObjectRef Avatar;
  ObjectRef BackGround;
  TextRef Name;

  std::int32_t text_ = 0;
  std::int32_t type = 0;
  std::int32_t code = 0;

 private:
  void show_chosen();
  struct Invitation {
    Form check;   // the availability check
    Form invite;  // the invitation
  };
  Flow create(Invitation invitation);
  void show_type();
};

}  // namespace homerig
