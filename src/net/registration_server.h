#pragma once
// First-run set-up, the name choice and registration, and the player's leaderboard place.

#include <cstdint>
#include <string>

#include "platform/component.h"
#include "platform/schema.h"
#include "wire/endpoints.h"

namespace homerig {

// Placed on the screen shown at first launch, which also shows the player's place. Until a name
// is accepted every opening sets the bitcoin balance back to 100 and holds the ad countdown off.
class Server : public Component {
 public:
  static void describe(Schema<Server>& s);
  void on_open() override;

  // Bound to the name input's edits: copies the typed text into `name`.
  void CheckString();
  // Bound to the name panel's confirm control: asks the server whether `name` is free.
  void Check();

  std::string name;
  std::string answer;
  std::int32_t tutorial = 0;
  std::int32_t y = 0;
  std::string url = std::string(paths::kGetEmail);

  TextRef PlaceText;
  InputRef Inputfield;
  TextRef text;
  ObjectRef Panel;
  std::int32_t scene = 0;

 private:
  Flow update_place();
  Flow check_name();
  Flow register_player();
  void show_place();
};

}  // namespace homerig
