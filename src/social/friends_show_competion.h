#pragma once
// The competition table: friend slot after friend slot, each friend's status, place, name and
// score in the running competition, kept in the store; the table shows them on request, and the
// player may stop the competition.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/schema.h"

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

  TextRef Text1, Text2, Text3, Text4, Text5, Text6;
  TextRef Friend_Place1, Friend_Place2, Friend_Place3, Friend_Place4, Friend_Place5, Friend_Place6;
  TextRef Friend_Score1, Friend_Score2, Friend_Score3, Friend_Score4, Friend_Score5, Friend_Score6;
  ObjectRef BackGround1, BackGround2, BackGround3, BackGround4, BackGround5, BackGround6;
  ObjectRef Avatar1, Avatar2, Avatar3, Avatar4, Avatar5, Avatar6;

  std::int32_t check = 0;
  std::string code_player;
  std::int32_t code = 0;

 private:
  struct Row {
    const TextRef& name;
    const TextRef& place;
    const TextRef& score;
    const ObjectRef& background;
    const ObjectRef& avatar;
  };
  Row row(int k) const;
  Flow load();
  Flow stop();
  void clear_from(int slot);
};

}  // namespace homerig
