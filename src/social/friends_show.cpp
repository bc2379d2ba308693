/*
 * Fills the profile first from the store, which has the name and pictures at hand, then from the
 * server. Two independent flows start at opening: one asks for the place by name, the other looks
 * up the friend's code and only then starts three detail flows, which need it. Those run side by
 * side, so their texts may come in any order, and one that fails leaves its own text as it was.
 * The removal sends the code found by the same lookup.
 */
#include "social/friends_show.h"

#include "common/request_lines.h"
#include "engine/pref_store.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {
// Both sent to the server and compared in `detail` to recognise the house, so the two uses must
// keep the same value.
constexpr std::string_view kHouseCheck = "5";
}  // namespace

void Friends_Show::describe(Schema<Friends_Show>& s) {
  using F = Friends_Show;
  s.field("Text", &F::Text)
      .field("Code", &F::Code)
      .field("Profit", &F::Profit)
      .field("Pc", &F::Pc)
      .field("House", &F::House)
      .field("His_Place", &F::His_Place)
      .field("Friends_Place", &F::Friends_Place)
      .field("BackGround", &F::BackGround)
      .field("Avatar", &F::Avatar);
  s.op("Delete_From_Freinds", &F::Delete_From_Freinds);
}

void Friends_Show::on_open() {
  const PrefStore& st = store();
  button = st.ReadInt(keys::kPersonScene);
  ava = st.ReadString(keys::friend_avatar(button));
  name = st.ReadString(keys::friend_name(button));
  back = st.ReadString(keys::friend_background(button));
  Text.set_text(name);
  show_pictures(Avatar, ava, BackGround, back, true);
  // Must be read before `look_up` starts, which puts it into its request.
  code = st.ReadInt(keys::kCode);
  start(look_up());
  if (!name.empty()) start(place());
}

Flow Friends_Show::look_up() {
  Reply reply = co_await post(slot_lookup(code, button));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  // A slot without a friend is an ordinary answer; tested before the number is read, so it is not
  // logged as unreadable.
  if (token_is(reply.text, "false")) co_return;
  const auto friend_code = read_int(reply.text);
  if (!friend_code) {
    log(unreadable_line(paths::kFriendsList, reply.text));
    co_return;
  }
  code_player = *friend_code;
  // The answer's own text is shown, while the number read from it serves the later requests.
  Code.set_text(reply.text);
  start(detail(paths::kProfitsec, "1", Profit));
  start(detail(paths::kPc, "4", Pc));
  start(detail(paths::kHouse, kHouseCheck, House));
}

// One of the friend's downloads: "code" the friend's, then the download's "check".
Flow Friends_Show::detail(std::string_view path, std::string_view check, TextRef target) {
  // `path` and `check` are views, and `check` is read again after the wait, so callers must pass
  // text that outlives the call, as the constants and literals above do.
  ServerRequest request = social_request(
      path, {fields::kCode.with(int_text(code_player)), fields::kCheck.with(std::string(check))});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  // A house of 0 is none: "0" under the house's label reads as a house numbered 0.
  const auto number = read_int(reply.text);
  // All three conditions count: a house of "0" reads "No house", a profit of "0" stays "0", and a
  // house answer that is no number is shown as it came.
  target.set_text(check == kHouseCheck && number && *number <= 0 ? std::string("No house")
                                                                 : reply.text);
}

Flow Friends_Show::place() {
  ServerRequest request = social_request(paths::kHisPlace, {fields::kName.with(name)});
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  His_Place.set_text(reply.text);
}

void Friends_Show::Delete_From_Freinds() {
  code = store().ReadInt(keys::kCode);
  start(remove());
}

Flow Friends_Show::remove() {
  ServerRequest request = social_request(
      paths::kDeleteFriend,
      {fields::kCode.with(int_text(code)), fields::kFriendPlayer.with(int_text(code_player))});
  Reply reply = co_await post(std::move(request));
  // Success changes nothing here: the profile stays on the screen and the stored slot is left
  // alone.
  if (!reply.ok()) log(error_line(kRussianErrorPrefix, reply.error));
}

}  // namespace homerig
