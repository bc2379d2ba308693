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
//
// A name counts as accepted only once the server has registered it: the player moves on to
// `scene` when the registration answers, and a registration the server refuses (or that gets no
// answer) leaves the panel up with the reason, so that no player is left named on the device
// and nameless on the server. The name input stops at kMaxNameBytes, the server's limit.
class Server : public Component {
 public:
  static void describe(Schema<Server>& s);
  void on_open() override;

  // Bound to the name input's edits: copies the typed text into `name`.
  void CheckString();
  // Bound to the name panel's confirm control: asks the server whether `name` is free. An empty
  // (or all blank) name, or one over the limit, is refused on the spot and nothing is asked;
  // so is a second tap while a check is under way.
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
  ServerRequest registration() const;
  void show_place();

  bool checking_ = false;  // a name check or registration is under way
};

}  // namespace homerig
