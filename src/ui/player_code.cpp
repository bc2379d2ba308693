/*
 * Turns stored values and the server link's state into three texts. The version is written once,
 * at opening; the code and the status are read afresh every frame, so a change in either shows
 * without a notification.
 */
#include "ui/player_code.h"

#include "engine/pref_store.h"
#include "engine/server_link.h"
#include "wire/keys.h"
#include "wire/value_text.h"
#include "wire/version.h"

namespace homerig {

void Player_Code::describe(Schema<Player_Code>& s) {
  s.field("Text", &Player_Code::Text)
      .field("Status", &Player_Code::Status)
      .field("Version", &Player_Code::Version);
}

void Player_Code::on_open() { Version.set_text("version " + std::string(kGameVersion)); }

// Every path returns a string literal, so the view stays valid after the call.
std::string_view Player_Code::status_text() const {
  const PrefStore& st = store();
  switch (ctx().server->reach()) {
    case ServerReach::Unknown:
      return "Connecting to the server…";
    case ServerReach::Unreachable:
      // A new player's name panel asks the server; say so before Play leads there.
      return st.ReadInt(keys::kPastFirstRun) == 0
                 ? "No connection to the server: choosing a name needs it"
                 : "No connection to the server";
    // An answer alone does not give "Online": the acknowledgement is tested below the switch.
    case ServerReach::Answered:
      break;
  }
  return st.ReadInt(keys::kTutorialEmail) == 1 ? "Online" : "Waiting for the server…";
}

void Player_Code::frame(float) {
  const std::int32_t code = store().ReadInt(keys::kCode);
  scratch_ = "Your code: ";
  scratch_ += code == 0 ? std::string("…") : int_text(code);
  Text.set_text(scratch_);
  Status.set_text(status_text());
}

}  // namespace homerig
