/*
 * Keeps the mark of one slot as text in the store and draws it from there, so a cancel pressed on
 * one row unmarks the others at their next frame. The key is built at opening and both the frame
 * and the choice rely on it.
 */
#include "social/friends_people_choose.h"

#include "engine/pref_store.h"
#include "social/friends_system.h"
#include "wire/keys.h"

namespace homerig {

void Friends_People_Choose::describe(Schema<Friends_People_Choose>& s) {
  s.field("Button", &Friends_People_Choose::Button)
      .field("Chosen", &Friends_People_Choose::Chosen)
      .field("NotChosen", &Friends_People_Choose::NotChosen);
  s.op("Choose", &Friends_People_Choose::Choose).op("Cancel", &Friends_People_Choose::Cancel);
}

void Friends_People_Choose::on_open() { mark_key_ = keys::competition_code(Button); }

void Friends_People_Choose::frame(float) {
  const bool chosen = !store().ReadString(mark_key_).empty();
  Chosen.set_shown(chosen);
  NotChosen.set_shown(!chosen);
}

void Friends_People_Choose::Choose() {
  code = store().ReadString(keys::friend_code(Button));
  store().WriteString(mark_key_, code);
  // Shown at once, without waiting for a frame; for an empty slot the next frame turns the looks
  // back, as an empty mark counts as not chosen.
  Chosen.show();
  NotChosen.hide();
}

void Friends_People_Choose::Cancel() {
  for (int k = 0; k < kShownFriends; ++k) store().WriteString(keys::competition_code(k), "");
}

}  // namespace homerig
