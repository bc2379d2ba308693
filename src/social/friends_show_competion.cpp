#include "social/friends_show_competion.h"

#include "platform/pref_store.h"
#include "platform/request_lines.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Friends_Show_Competion::describe(Schema<Friends_Show_Competion>& s) {
  using F = Friends_Show_Competion;
  s.field("Text1", &F::Text1)
      .field("Text2", &F::Text2)
      .field("Text3", &F::Text3)
      .field("Text4", &F::Text4)
      .field("Text5", &F::Text5)
      .field("Text6", &F::Text6);
  s.field("Friend_Place1", &F::Friend_Place1)
      .field("Friend_Place2", &F::Friend_Place2)
      .field("Friend_Place3", &F::Friend_Place3)
      .field("Friend_Place4", &F::Friend_Place4)
      .field("Friend_Place5", &F::Friend_Place5)
      .field("Friend_Place6", &F::Friend_Place6);
  s.field("Friend_Score1", &F::Friend_Score1)
      .field("Friend_Score2", &F::Friend_Score2)
      .field("Friend_Score3", &F::Friend_Score3)
      .field("Friend_Score4", &F::Friend_Score4)
      .field("Friend_Score5", &F::Friend_Score5)
      .field("Friend_Score6", &F::Friend_Score6);
  s.field("BackGround1", &F::BackGround1)
      .field("BackGround2", &F::BackGround2)
      .field("BackGround3", &F::BackGround3)
      .field("BackGround4", &F::BackGround4)
      .field("BackGround5", &F::BackGround5)
      .field("BackGround6", &F::BackGround6);
  s.field("Avatar1", &F::Avatar1)
      .field("Avatar2", &F::Avatar2)
      .field("Avatar3", &F::Avatar3)
      .field("Avatar4", &F::Avatar4)
      .field("Avatar5", &F::Avatar5)
      .field("Avatar6", &F::Avatar6);
  s.op("Set_Information", &F::Set_Information).op("Stop", &F::Stop);
}

Friends_Show_Competion::Row Friends_Show_Competion::row(int k) const {
  switch (k) {
    case 0:
      return {Text1, Friend_Place1, Friend_Score1, BackGround1, Avatar1};
    case 1:
      return {Text2, Friend_Place2, Friend_Score2, BackGround2, Avatar2};
    case 2:
      return {Text3, Friend_Place3, Friend_Score3, BackGround3, Avatar3};
    case 3:
      return {Text4, Friend_Place4, Friend_Score4, BackGround4, Avatar4};
    case 4:
      return {Text5, Friend_Place5, Friend_Score5, BackGround5, Avatar5};
    default:
      return {Text6, Friend_Place6, Friend_Score6, BackGround6, Avatar6};
  }
}

void Friends_Show_Competion::on_open() {
  code = store().ReadInt(keys::kCode);
  check = 0;
  start(load());
}

Flow Friends_Show_Competion::load() {
  for (check = 0;; ++check) {
    Reply slot = co_await post(slot_lookup(code, check));
    if (!slot.ok()) {
      log(error_line(kRussianErrorPrefix, slot.error));
      co_return;
    }
    if (token_is(slot.text, "false")) {
      clear_from(check);
      co_return;
    }
    code_player = slot.text;
    store().WriteString(keys::table_player(check), slot.text);
    // Each step a message of its own, its reply kept under its key, one after the other.
    struct Step {
      ServerRequest request;
      std::string key;
    };
    const Step steps[] = {
        {social_request(paths::kFriendsList, {{"code", code_player}}), keys::table_status(check)},
        {social_request(paths::kHisFriendsLead, {{"code", code_player}}), keys::table_place(check)},
        {name_request(code_player), keys::table_name(check)},
        {name_request(code_player), keys::table_background(check)},
        {name_request(code_player), keys::table_avatar(check)},
        // The slot lookup's fields with "score" after them, so the server answers the score.
        {social_request(paths::kFriendsList,
                        {{"code", int_text(code)}, {"num", int_text(check)}, {"score", "1"}}),
         keys::table_score(check)},
    };
    for (const Step& step : steps) {
      Reply reply = co_await post(step.request);
      if (!reply.ok()) {
        log(error_line(kRussianErrorPrefix, reply.error));
        co_return;
      }
      store().WriteString(step.key, reply.text);
    }
  }
}

void Friends_Show_Competion::clear_from(int slot) {
  PrefStore& st = store();
  for (int k = slot; k < kTableRows; ++k) {
    for (const auto& key :
         {keys::table_player(k), keys::table_status(k), keys::table_place(k), keys::table_name(k),
          keys::table_background(k), keys::table_avatar(k), keys::table_score(k)}) {
      if (!st.ReadString(key).empty()) st.WriteString(key, "");
    }
    const Row r = row(k);
    r.name.set_text("");
    r.place.set_text("");
    r.score.set_text("");
    show_pictures(r.avatar, "", r.background, "", false);
  }
}

void Friends_Show_Competion::Set_Information() {
  const PrefStore& st = store();
  for (int k = 0; k < kTableRows; ++k) {
    const Row r = row(k);
    r.name.set_text(st.ReadString(keys::table_name(k)));
    if (token_is(st.ReadString(keys::table_status(k)), "1")) {
      r.place.set_text(st.ReadString(keys::table_place(k)));
      r.score.set_text(st.ReadString(keys::table_score(k)));
    }
    show_pictures(r.avatar, st.ReadString(keys::table_avatar(k)), r.background,
                  st.ReadString(keys::table_background(k)),
                  !st.ReadString(keys::table_player(k)).empty());
  }
}

void Friends_Show_Competion::Stop() {
  code = store().ReadInt(keys::kCode);
  start(stop());
}

Flow Friends_Show_Competion::stop() {
  ServerRequest request = social_request(paths::kStopComp, {{"code", int_text(code)}});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

}  // namespace homerig
