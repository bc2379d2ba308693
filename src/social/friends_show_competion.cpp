/*
 * Fills a table of six rows by way of the store: the walk over the friend slots writes each answer
 * under a key of its row, and a separate step copies the keys into the texts, so drawing needs no
 * request. The player's own competition is loaded by a second flow that runs beside the walk and
 * sets the time the frame counts down. Stopping the competition starts both flows again once the
 * server has answered.
 */
#include "social/friends_show_competion.h"

#include <algorithm>

#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/index.h"
#include "wire/keys.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {

void Friends_Show_Competion::describe(Schema<Friends_Show_Competion>& s) {
  using F = Friends_Show_Competion;
  // Kind after kind, rows 1 to 6 within a kind.
  const auto texts = [&s](const char* prefix, std::array<TextRef, kTableRows> F::*kind) {
    // The names count from 1 and the arrays from 0, so "Text1" is bound to index 0 and "Text6" to
    // index 5. The lambdas capture the array's member pointer and `n` by value, as both are gone
    // when `describe` returns.
    for (int n = 1; n <= kTableRows; ++n)
      s.text_at(prefix + std::to_string(n),
                [kind, n](F& c) -> TextRef& { return (c.*kind)[index_of(n - 1)]; });
  };
  const auto objects = [&s](const char* prefix, std::array<ObjectRef, kTableRows> F::*kind) {
    for (int n = 1; n <= kTableRows; ++n)
      s.object_at(prefix + std::to_string(n),
                  [kind, n](F& c) -> ObjectRef& { return (c.*kind)[index_of(n - 1)]; });
  };
  texts("Text", &F::Text);
  texts("Friend_Place", &F::Friend_Place);
  texts("Friend_Score", &F::Friend_Score);
  objects("BackGround", &F::BackGround);
  objects("Avatar", &F::Avatar);
  s.field("Kind", &F::Kind).field("Left", &F::Left).field("Own_Place", &F::Own_Place);
  s.field("Own_Score", &F::Own_Score).field("Own_Row", &F::Own_Row).field("Status", &F::Status);
  s.field("Confirm", &F::Confirm);
  s.op("Set_Information", &F::Set_Information).op("Stop", &F::Stop);
  s.op("Ask_Stop", &F::Ask_Stop).op("Keep", &F::Keep);
}

void Friends_Show_Competion::on_open() {
  // Both flows below put this code into their requests, so it is read before they start.
  code = store().ReadInt(keys::kCode);
  check = 0;
  start(load_own());
  start(load());
}

void Friends_Show_Competion::frame(float dt) {
  if (left_ < 0.0f) return;
  // Held at 0 when the time runs out, because a value below 0 means that no competition is known.
  left_ = std::max(0.0f, left_ - dt);
  show_left();
}

void Friends_Show_Competion::show_left() {
  // The text changes once a minute at most: no new text on every frame.
  const auto minutes = static_cast<std::int64_t>(left_) / 60;
  // With 125 seconds left `minutes` is 2, and the text is not written again until less than 120
  // are left.
  if (minutes == left_shown_) return;
  left_shown_ = minutes;
  Left.set_text("Ends in " + time_left_text(static_cast<std::int64_t>(left_)));
}

Flow Friends_Show_Competion::load_own() {
  Reply reply = co_await post(code_request(paths::kCompetition, code));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  const auto note = decode_competition(reply.text);
  // An unreadable answer leaves the display as it was; only a readable answer that names no
  // competition, handled next, clears it.
  if (!note) {
    log(unreadable_line(paths::kCompetition, reply.text));
    co_return;
  }
  if (!*note) {
    // Below 0 the frame stops counting; otherwise its next call would write a time over the text
    // emptied here.
    left_ = -1.0f;
    left_shown_ = -1;
    Kind.set_text("You are in no competition now");
    Left.set_text("");
    Own_Row.hide();
    co_return;
  }
  const CompetitionNote& c = **note;
  std::string kind = "What counts: ";
  kind += competition_kind_text(c.kind);
  kind += " since the start";
  Kind.set_text(kind);
  left_ = static_cast<float>(c.left);
  // Forgets the minutes last shown, so the time is written even when the new competition has as
  // many minutes left as the old text said.
  left_shown_ = -1;
  show_left();
  Own_Place.set_text(int_text(c.place));
  Own_Score.set_text(c.score);
  Own_Row.show();
}

Flow Friends_Show_Competion::load() {
  for (check = 0;; ++check) {
    Reply slot = co_await post(slot_lookup(code, check));
    if (!slot.ok()) {
      log(error_line(kRussianErrorPrefix, slot.error));
      co_return;
    }
    // Tested before the answer is stored: a player key that is not empty marks its row as filled,
    // so "false" must not get there.
    if (token_is(slot.text, "false")) {
      clear_from(check);
      Set_Information();
      co_return;
    }
    code_player = slot.text;
    store().WriteString(keys::table_player(check), slot.text);
    // Each step a message of its own, its reply kept under its key, one after the other.
    struct Step {
      ServerRequest request;
      std::string key;
    };
    // All six requests and their keys are built before the first is sent, so they speak of one
    // slot and one friend whatever happens to the members during the waits.
    const Step steps[] = {
        {social_request(paths::kFriendsList, {fields::kCode.with(code_player)}),
         keys::table_status(check)},
        {social_request(paths::kHisFriendsLead, {fields::kCode.with(code_player)}),
         keys::table_place(check)},
        {name_request(code_player), keys::table_name(check)},
        {name_request(code_player), keys::table_background(check)},
        {name_request(code_player), keys::table_avatar(check)},
        // The slot lookup's fields with "score" after them, so the server answers the score.
        {social_request(paths::kFriendsList,
                        {fields::kCode.with(int_text(code)), fields::kSlot.with(int_text(check)),
                         fields::kWithScore.with("1")}),
         keys::table_score(check)},
    };
    for (const Step& step : steps) {
      Reply reply = co_await post(step.request);
      if (!reply.ok()) {
        log(error_line(kRussianErrorPrefix, reply.error));
        co_return;
      }
      // Kept as each reply comes, so a later step that fails does not undo the earlier ones.
      store().WriteString(step.key, reply.text);
    }
    Set_Information();
  }
}

void Friends_Show_Competion::clear_from(int slot) {
  PrefStore& st = store();
  // For slot 2 this empties rows 2 to 5; from slot 6 on there is nothing to clear.
  for (int k = slot; k < kTableRows; ++k) {
    for (const auto& key :
         {keys::table_player(k), keys::table_status(k), keys::table_place(k), keys::table_name(k),
          keys::table_background(k), keys::table_avatar(k), keys::table_score(k)}) {
      // Keys already empty are not written again, which spares the store up to seven writes a row.
      if (!st.ReadString(key).empty()) st.WriteString(key, "");
    }
    Text[index_of(k)].set_text("");
    Friend_Place[index_of(k)].set_text("");
    Friend_Score[index_of(k)].set_text("");
    show_pictures(Avatar[index_of(k)], "", BackGround[index_of(k)], "", false);
  }
}

// Reads the store and sends nothing, so a tap may call it in the middle of a walk; rows not
// reached yet then show what an earlier walk stored.
void Friends_Show_Competion::Set_Information() {
  const PrefStore& st = store();
  for (int k = 0; k < kTableRows; ++k) {
    Text[index_of(k)].set_text(st.ReadString(keys::table_name(k)));
    // The name and pictures are written for every row, but with any status other than "1" the
    // place and score texts are left untouched, not emptied.
    if (token_is(st.ReadString(keys::table_status(k)), "1")) {
      Friend_Place[index_of(k)].set_text(st.ReadString(keys::table_place(k)));
      Friend_Score[index_of(k)].set_text(st.ReadString(keys::table_score(k)));
    }
    show_pictures(Avatar[index_of(k)], st.ReadString(keys::table_avatar(k)),
                  BackGround[index_of(k)], st.ReadString(keys::table_background(k)),
                  !st.ReadString(keys::table_player(k)).empty());
  }
}

// Only puts the question; the request goes out from `Stop` alone.
void Friends_Show_Competion::Ask_Stop() { Confirm.show(); }

void Friends_Show_Competion::Keep() { Confirm.hide(); }

void Friends_Show_Competion::Stop() {
  Confirm.hide();
  code = store().ReadInt(keys::kCode);
  start(stop());
}

Flow Friends_Show_Competion::stop() {
  Reply reply = co_await post(code_request(paths::kStopComp, code));
  // Without a good answer the competition may still be running, so the flow ends here and the
  // table keeps its places and scores.
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    Status.set_text("Not stopped: the server cannot be reached");
    co_return;
  }
  // Any answer but "1" is taken to mean that there was nothing to stop; either way the table is
  // loaded again below.
  Status.set_text(token_is(reply.text, "1") ? "The competition is stopped"
                                            : "You are in no competition now");
  // The table as it is now: nobody's place and score any more.
  for (int k = 0; k < kTableRows; ++k) {
    Friend_Place[index_of(k)].set_text("");
    Friend_Score[index_of(k)].set_text("");
  }
  // When the server now reports no competition, this flow also hides the player's own row and
  // halts the countdown.
  start(load_own());
  start(load());
}

}  // namespace homerig
