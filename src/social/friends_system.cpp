/*
 * Keeps the stored friends list in step with the server and shows its first five slots. A loading
 * component runs `load` at opening and again whenever `load_again_` says so in `frame`; the
 * coroutine writes codes, names and picture values into the store as replies arrive. Only the
 * answer "false" leads on to `forget_from` and then `Set_Information`, which draws from the store
 * alone. `loading_` spans the whole load and holds back the next one, so each way out of `load`
 * has to clear it.
 */
#include "social/friends_system.h"

#include <array>

#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/load_again.h"
#include "social/social_messages.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Friends_System::describe(Schema<Friends_System>& s) {
  using F = Friends_System;
  s.field("scene", &F::scene).field("check_scene", &F::check_scene).field("button", &F::button);
  s.field("period", &F::period);
  // Kind after kind, slots 1 to 5 within a kind.
  const auto objects = [&s](const char* prefix, std::array<ObjectRef, kShownFriends> F::*kind) {
    // With n = 3 and the prefix "Avatar" this registers "Avatar3" for element 2. `kind` and `n`
    // are captured by value, so each accessor keeps its own slot after the loop moves on.
    for (int n = 1; n <= kShownFriends; ++n)
      s.object_at(prefix + std::to_string(n),
                  [kind, n](F& c) -> ObjectRef& { return (c.*kind)[index_of(n - 1)]; });
  };
  for (int n = 1; n <= kShownFriends; ++n)
    s.text_at("Text" + std::to_string(n),
              [n](F& c) -> TextRef& { return c.Text[index_of(n - 1)]; });
  objects("BackGround", &F::BackGround);
  objects("Avatar", &F::Avatar);
  objects("Button", &F::Button);
  s.op("Open_Person", &F::Open_Person);
}

void Friends_System::on_open() {
  code = store().ReadInt(keys::kCode);
  // The change count is taken before the load starts, so a friendship made during the load still
  // counts as new.
  load_again_.open(store(), period);
  if (check_scene == 1) start(load());
}

void Friends_System::frame(float dt) {
  if (check_scene == 1 && load_again_.due(store(), dt, loading_)) start(load());
}

void Friends_System::Open_Person() {
  // `open_screen` is given only the screen number, so the slot travels through the store and is
  // written first.
  store().WriteInt(keys::kPersonScene, button);
  open_screen(scene);
}

Flow Friends_System::load() {
  loading_ = true;
  for (check = 0;; ++check) {
    Reply reply = co_await post(slot_lookup(code, check));
    if (!reply.ok()) {
      log(error_line(kRussianErrorPrefix, reply.error));
      loading_ = false;
      co_return;
    }
    if (token_is(reply.text, "false")) {
      // With "false" at slot 2, slots 2 to 4 are emptied; at slot 5 or later nothing is.
      forget_from(check);
      Set_Information();
      loading_ = false;
      co_return;
    }
    code_player = reply.text;
    store().WriteString(keys::friend_code(check), reply.text);
    // The same message three times: the name, then the background and avatar values.
    const std::array<std::string, 3> name_keys = {
        keys::friend_name(check), keys::friend_background(check), keys::friend_avatar(check)};
    for (const std::string& key : name_keys) {
      Reply name = co_await post(name_request(code_player));
      if (!name.ok()) {
        log(error_line(kRussianErrorPrefix, name.error));
        loading_ = false;
        co_return;
      }
      store().WriteString(key, name.text);
    }
  }
}

void Friends_System::forget_from(int slot) {
  PrefStore& st = store();
  for (int k = slot; k < kShownFriends; ++k) {
    for (const auto& key : {keys::friend_code(k), keys::friend_name(k), keys::friend_background(k),
                            keys::friend_avatar(k), keys::competition_code(k)}) {
      if (!st.ReadString(key).empty()) st.WriteString(key, "");
    }
  }
}

void Friends_System::Set_Information() {
  const PrefStore& st = store();
  for (int k = 0; k < kShownFriends; ++k) {
    Text[index_of(k)].set_text(st.ReadString(keys::friend_name(k)));
    // The stored values pick the pictures; an empty slot shows neither.
    const bool filled = !st.ReadString(keys::friend_code(k)).empty();
    show_pictures(Avatar[index_of(k)], st.ReadString(keys::friend_avatar(k)),
                  BackGround[index_of(k)], st.ReadString(keys::friend_background(k)), filled);
  }
}

}  // namespace homerig
