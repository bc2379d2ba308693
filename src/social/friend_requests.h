#pragma once
// Friendships the players make themselves: a request by name or code, and the answer to the
// requests other players have sent. The server keeps the requests and makes the friendship
// (docs/server.md, "Friend requests and transfer receipts").

#include <array>
#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"
#include "social/load_again.h"

namespace homerig {

// Sends a friend request to the player named (or coded) in `Field` and writes what came of it
// into `Status`, in words a player understands. A request that makes the friendship at once (the
// other had asked first) raises "friends_changed", so the list and the requests load again.
class Friends_Add : public Component {
 public:
  static void describe(Schema<Friends_Add>& s);
  void Send();

  InputRef Field;
  TextRef Status;

 private:
  Flow send(std::string typed);
};

inline constexpr int kIncomingRows = 3;

// The requests waiting for the player, the oldest three in rows of a name (or "Player " and the
// code) with Accept and Decline, loaded when the screen opens, again every `period` seconds while
// it stays open (0: only at opening), and at once when "friends_changed" moves. An accepted
// request reopens `scene`, the friends list, so the new friend shows at once; a declined one says
// so in `Status` and reloads the rows; a refusal (five friends on a side) is written into
// `Status`. `Empty` (a line saying no one is asking) is shown while the last load found no
// request, hidden while one is shown or before any load has answered.
class Friends_Incoming : public Component {
 public:
  static void describe(Schema<Friends_Incoming>& s);
  void on_open() override;
  void frame(float dt) override;
  void Accept1();
  void Accept2();
  void Accept3();
  void Decline1();
  void Decline2();
  void Decline3();

  TextRef Text1, Text2, Text3;
  ObjectRef Row1, Row2, Row3;  // each shown while a request fills it
  ObjectRef Empty;
  TextRef Status;
  std::int32_t scene = 0;
  float period = 0.0f;

 private:
  Flow load();
  Flow answer(int row, bool accept);
  void answer_row(int row, bool accept);
  std::array<std::int32_t, kIncomingRows> askers_{};  // 0 for an empty row
  std::array<std::string, kIncomingRows> names_;
  bool loading_ = false;
  LoadAgain load_again_;
};

}  // namespace homerig
