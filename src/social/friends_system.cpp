#include "social/friends_system.h"

#include <array>

#include "platform/pref_store.h"
#include "platform/request_lines.h"
#include "social/social_messages.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Friends_System::describe(Schema<Friends_System>& s) {
  using F = Friends_System;
  s.field("scene", &F::scene).field("check_scene", &F::check_scene).field("button", &F::button);
  s.field("Text1", &F::Text1)
      .field("Text2", &F::Text2)
      .field("Text3", &F::Text3)
      .field("Text4", &F::Text4)
      .field("Text5", &F::Text5);
  s.field("BackGround1", &F::BackGround1)
      .field("BackGround2", &F::BackGround2)
      .field("BackGround3", &F::BackGround3)
      .field("BackGround4", &F::BackGround4)
      .field("BackGround5", &F::BackGround5);
  s.field("Avatar1", &F::Avatar1)
      .field("Avatar2", &F::Avatar2)
      .field("Avatar3", &F::Avatar3)
      .field("Avatar4", &F::Avatar4)
      .field("Avatar5", &F::Avatar5);
  s.field("Button1", &F::Button1)
      .field("Button2", &F::Button2)
      .field("Button3", &F::Button3)
      .field("Button4", &F::Button4)
      .field("Button5", &F::Button5);
  s.op("Open_Person", &F::Open_Person);
}

Friends_System::Row Friends_System::row(int k) const {
  switch (k) {
    case 0:
      return {Text1, BackGround1, Avatar1};
    case 1:
      return {Text2, BackGround2, Avatar2};
    case 2:
      return {Text3, BackGround3, Avatar3};
    case 3:
      return {Text4, BackGround4, Avatar4};
    default:
      return {Text5, BackGround5, Avatar5};
  }
}

void Friends_System::on_open() {
  code = store().ReadInt(keys::kCode);
  if (check_scene == 1) start(load());
}

void Friends_System::Open_Person() {
  store().WriteInt(keys::kPersonScene, button);
  open_screen(scene);
}

Flow Friends_System::load() {
  for (check = 0;; ++check) {
    Reply reply = co_await post(slot_lookup(code, check));
    if (!reply.ok()) {
      log(error_line(kRussianErrorPrefix, reply.error));
      co_return;
    }
    if (token_is(reply.text, "false")) {
      forget_from(check);
      Set_Information();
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
    const Row r = row(k);
    r.text.set_text(st.ReadString(keys::friend_name(k)));
    // The stored values pick the pictures; an empty slot shows neither.
    const bool filled = !st.ReadString(keys::friend_code(k)).empty();
    show_pictures(r.avatar, st.ReadString(keys::friend_avatar(k)), r.background,
                  st.ReadString(keys::friend_background(k)), filled);
  }
}

}  // namespace homerig
