#pragma once
// The competition table: friend slot after friend slot, each friend's status, place, name and
// score in the running competition, kept in the store; the table shows them on request, and the
// player may stop the competition.

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

inline constexpr int kTableRows = 6;

// When the screen opens the component walks the slots one request at a time until the server
// answers "false" for one, writing what it learns into the store ("Friend_Status_" + n, ...)
// without touching the screen. A walk that ends at "false" for slot n clears rows n to 5, keys
// and texts alike, so a friend gone from the list leaves the table; a failed request ends the
// walk and clears nothing. `Set_Information` (on tap) fills the rows from the store: every row's
// name, and place and score only where the stored status is exactly "1".
class Friends_Show_Competion : public Component {
 public:
  static void describe(Schema<Friends_Show_Competion>& s);
  void on_open() override;
  void Set_Information();
  // Asks the server to end the running competition; the table changes at its next load.
  void Stop();

  // Row k's objects at index k, the fields "Text1" to "Text6", "Friend_Place1" ... of the file.
  std::array<TextRef, kTableRows> Text;
  std::array<TextRef, kTableRows> Friend_Place;
  std::array<TextRef, kTableRows> Friend_Score;
  std::array<ObjectRef, kTableRows> BackGround;
  std::array<ObjectRef, kTableRows> Avatar;

  std::int32_t check = 0;
  std::string code_player;
  std::int32_t code = 0;

 private:
  Flow load();
  Flow stop();
  void clear_from(int slot);
};

}  // namespace homerig
