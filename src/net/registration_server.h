#pragma once
// First-run set-up, the name choice and registration, and the player's leaderboard place.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"
#include "wire/endpoints.h"

namespace homerig {

// Placed on the screen shown at first launch, which also shows the player's place. Until a name
// is accepted every opening sets the bitcoin balance back to 100 and holds the ad countdown off.
//
// The name input stops at kMaxNameBytes, the server's limit, and an empty name is refused on the
// spot. A registration the server refuses (with an HTTP error status) puts the player back in the
// first run, so the panel returns, at once when this screen is open, else at its next opening.
class Server : public Component {
 public:
  static void describe(Schema<Server>& s);
  void on_open() override;
  void frame(float dt) override;

  // Bound to the name input's edits: copies the typed text into `name`, and takes away a
  // refusal of the name the field held before.
  void CheckString();
  // Bound to the name panel's confirm control: asks the server whether `name` is free. An empty
  // name, or one over the limit, is refused on the spot and nothing is asked.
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
  void register_player();
  void begin_first_run();
  void show_place();

  // Shows a refusal in `text`, which the next edit of the field takes away.
  void refuse(std::string_view why);

  bool first_run_begun_ = false;  // the first-run set-up ran on this opening
  bool refusal_shown_ = false;
};

}  // namespace homerig
