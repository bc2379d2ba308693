#pragma once
// The competition table: the player's own competition (its kind, the time left, the player's own
// place and score), then friend slot after friend slot, each friend's status, place, name and
// score in it, kept in the store and shown as they come; the player may stop the competition,
// once asked whether to.

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

inline constexpr int kTableRows = 6;

// When the screen opens the component asks for the player's own competition
// ("/Competition.php") and shows it in `Kind`, `Left`, `Own_Place` and `Own_Score` (`Own_Row`
// shown while there is one; `Left` counts down); then it walks the slots one request at a time
// until the server answers "false" for one, writing what it learns into the store
// ("Friend_Status_" + n, ...). A walk that ends at "false" for slot n clears rows n to 5, keys and
// texts alike, so a friend gone from the list leaves the table; a failed request ends the walk
// and clears nothing. The rows fill from the store as each slot is read, and again at the end of
// the walk (`Set_Information`, also on tap): every row's name, and place and score only where the
// stored status is exactly "1".
//
// `Ask_Stop` shows `Confirm`, the question; `Keep` hides it; `Stop` hides it and asks the server
// to end the competition, then says in `Status` what came of it and loads the table again.
class Friends_Show_Competion : public Component {
 public:
  static void describe(Schema<Friends_Show_Competion>& s);
  void on_open() override;
  void frame(float dt) override;
  void Set_Information();
  void Ask_Stop();
  void Keep();
  // Asks the server to end the running competition.
  void Stop();

  // Row k's objects at index k, the fields "Text1" to "Text6", "Friend_Place1" ... of the file.
  std::array<TextRef, kTableRows> Text;
  std::array<TextRef, kTableRows> Friend_Place;
  std::array<TextRef, kTableRows> Friend_Score;
  std::array<ObjectRef, kTableRows> BackGround;
  std::array<ObjectRef, kTableRows> Avatar;
  TextRef Kind;
  TextRef Left;
  TextRef Own_Place;
  TextRef Own_Score;
  ObjectRef Own_Row;
  TextRef Status;
  ObjectRef Confirm;

  std::int32_t check = 0;
  std::string code_player;
  std::int32_t code = 0;

 private:
  Flow load();
  Flow load_own();
  Flow stop();
  void clear_from(int slot);
  void show_left();
  float left_ = -1.0f;            // seconds until the competition ends; below 0 while none is known
  std::int64_t left_shown_ = -1;  // the whole minutes `Left` shows
};

}  // namespace homerig
