/*
 * Shows or hides each row by whether its stored code is empty, using keys built at opening and
 * matched by index, so the list of rows must not grow afterwards.
 */
#include "social/friends_rows.h"

#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void Friends_Rows::describe(Schema<Friends_Rows>& s) {
  s.field("Rows", &Friends_Rows::Rows).field("Empty", &Friends_Rows::Empty);
}

void Friends_Rows::on_open() {
  // Opening again would otherwise append a second set of keys.
  code_keys_.clear();
  for (std::size_t k = 0; k < Rows.size(); ++k)
    code_keys_.push_back(keys::friend_code(static_cast<int>(k)));
}

void Friends_Rows::frame(float) {
  bool any = false;
  for (std::size_t k = 0; k < Rows.size(); ++k) {
    const bool filled = !store().ReadString(code_keys_[k]).empty();
    Rows[k].set_shown(filled);
    any = any || filled;
  }
  Empty.set_shown(!any);
}

}  // namespace homerig
