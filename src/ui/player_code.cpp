#include "ui/player_code.h"

#include "platform/pref_store.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Player_Code::describe(Schema<Player_Code>& s) {
  s.field("Text", &Player_Code::Text).field("Status", &Player_Code::Status);
}

void Player_Code::frame(float) {
  const PrefStore& st = store();
  const std::int32_t code = st.ReadInt(keys::kCode);
  scratch_ = "Your code: ";
  scratch_ += code == 0 ? std::string("…") : int_text(code);
  Text.set_text(scratch_);
  Status.set_text(st.ReadInt(keys::kTutorialEmail) == 1 ? "Online" : "Waiting for the server…");
}

}  // namespace homerig
