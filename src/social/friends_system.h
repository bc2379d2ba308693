#pragma once
// The friends list: the slots the server gives, copied into the store and shown five to a screen,
// and the buttons that open a friend's profile.

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"
#include "social/load_again.h"

namespace homerig {

inline constexpr int kShownFriends = 5;

// With `check_scene` 1 the component loads the list when its screen opens: slot after slot,
// strictly one request after another, until the server answers "false", and then shows the
// names of slots 0 to 4. Any other `check_scene` only serves its `Open_Person` button, so a list
// screen holds one loading component and one more per row button.
//
// A load that ends at "false" for slot n forgets slots n to 4 (code, name, pictures and the
// competition mark), so a removed friend leaves the rows and new competitions; a load that fails
// on the way forgets nothing and shows nothing new.
//
// The loading component loads again, once the load before has ended, every `period` seconds
// while its screen stays open (0: only at opening), so a friendship the other player made shows,
// and at once when a friendship was made on this device ("friends_changed" moved).
class Friends_System : public Component {
 public:
  static void describe(Schema<Friends_System>& s);
  void on_open() override;
  // Opens the profile of slot `button`.
  void Open_Person();

  void frame(float dt) override;

  std::int32_t scene = 0;
  std::int32_t check_scene = 0;
  std::int32_t button = 0;
  float period = 0.0f;
  // Slot k's objects at index k, the fields "Text1" to "Text5", "BackGround1" ... of the file.
  std::array<TextRef, kShownFriends> Text;
  std::array<ObjectRef, kShownFriends> BackGround;
  std::array<ObjectRef, kShownFriends> Avatar;
  // Decorations the list leaves alone.
  std::array<ObjectRef, kShownFriends> Button;

  std::int32_t code = 0;
  std::string code_player;
  std::int32_t check = 0;

 private:
  Flow load();
  void forget_from(int slot);
  void Set_Information();
  bool loading_ = false;
  LoadAgain load_again_;
};

}  // namespace homerig
