/*
 * Fills the leaderboard texts and runs the timed step to the leaderboard screen. Rows and distance
 * are asked of the server at opening and written when the reply arrives; the player's own place
 * comes from the store without a request. In the flows that set a text, a failed request is logged
 * and the text stays as it was.
 */
#include "social/leaderboard_views.h"

#include "common/amounts.h"
#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr int kLeaderboardScreen = 8;

}  // namespace

void TopPlaceRow::on_open() { start(ask()); }

Flow TopPlaceRow::ask() {
  ServerRequest request =
      social_request(paths::kPlace, {fields::kPlaceWord.with(std::string(word_))});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  PlaceText.set_text(reply.text);
}

void YourPlace::describe(Schema<YourPlace>& s) {
  s.field("PlaceText", &YourPlace::PlaceText).field("check", &YourPlace::check);
}

void YourPlace::on_open() {
  name = store().ReadString(keys::kName);
  place = store().ReadInt(keys::kLeaderboard);
  line_ = int_text(place);
  if (check != 1) line_ += ". " + name;
}

void YourPlace::frame(float) { PlaceText.set_text(line_); }

void Next_Place::describe(Schema<Next_Place>& s) { s.field("ScoresText", &Next_Place::ScoresText); }

void Next_Place::on_open() { start(ask()); }

Flow Next_Place::ask() {
  Reply reply = co_await post(code_request(paths::kNextPlace, store().ReadInt(keys::kCode)));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  answer = reply.text;
  // The word is tested before a number is read, since "true" is no amount and would end in the
  // unreadable branch.
  if (token_is(reply.text, "true")) {
    ScoresText.set_text("You are on the first place");
    co_return;
  }
  const auto gap = read_float(reply.text, decimal());
  if (!gap) {
    log(unreadable_line(paths::kNextPlace, reply.text));
    co_return;
  }
  ScoresText.set_text("To the next place: " + rounded_float_text(*gap, decimal()) +
                      std::string(kBitcoinUnit));
}

void Open_date::describe(Schema<Open_date>& s) { s.field("timer", &Open_date::timer); }

void Open_date::frame(float dt) {
  // The timer stays at or below 0 once used up, so without this flag each later frame would send
  // the request again.
  if (sent_) return;
  timer -= dt;
  if (timer > 0.0f) return;
  sent_ = true;
  start(touch());
}

Flow Open_date::touch() {
  ServerRequest request = social_request(paths::kLeaderboardDate, {});
  Reply reply = co_await post(std::move(request));
  // A failure does not return here, so the screen still changes.
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
  store().WriteInt(keys::kSceneManager, 1);
  open_screen(kLeaderboardScreen);
}

}  // namespace homerig
