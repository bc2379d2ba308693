#include "net/registration_server.h"

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/names.h"
#include "wire/value_text.h"

namespace homerig {

namespace {
constexpr std::string_view kLeaderboardPath = paths::kLeaderboardUpdate;
constexpr std::string_view kFindUserPath = paths::kFindUser;
// The place shown when the server answers the leaderboard message with nothing.
constexpr std::int32_t kUnrankedPlace = 2890;
constexpr float kFirstRunBalance = 100.0f;
constexpr float kAdsHeldOff = 9999.0f;
constexpr float kFirstAdCountdown = 28.0f;

// The panel's text when a registration the server refused brought it back.
constexpr std::string_view kRefusedText = "The server refused this name: choose another";

// What the panel says when the name could not be checked: no answer at all, or an error status.
constexpr std::string_view kNoConnectionText =
    "No connection to the server: choosing a name needs it";
constexpr std::string_view kCheckFailedText = "Try again";

}  // namespace

void Server::describe(Schema<Server>& s) {
  s.field("name", &Server::name)
      .field("answer", &Server::answer)
      .field("tutorial", &Server::tutorial)
      .field("y", &Server::y)
      .field("url", &Server::url)
      .field("PlaceText", &Server::PlaceText)
      .field("Inputfield", &Server::Inputfield)
      .field("text", &Server::text)
      .field("Panel", &Server::Panel)
      .field("scene", &Server::scene);
  s.op("CheckString", &Server::CheckString).op("Check", &Server::Check);
}

void Server::on_open() {
  PrefStore& st = store();
  Inputfield.limit_bytes(kMaxNameBytes);
  show_place();
  if (st.ReadInt(keys::kPastFirstRun) == 1) start(update_place());
  // A player who already owns the first computer (after a restore, say) skips the name panel.
  if (!in_first_run(st)) {
    st.WriteInt(keys::kPastFirstRun, 1);
    return;
  }
  begin_first_run();
}

void Server::begin_first_run() {
  first_run_begun_ = true;
  PrefStore& st = store();
  st.WriteFloat(keys::kTimerAd, kAdsHeldOff);
  st.WriteFloat(keys::kBalance, kFirstRunBalance);
  Panel.show();
  st.WriteInt(keys::kCheckY, 0);
}

void Server::frame(float) {
  // A registration refused after this screen opened puts the player back in the first run.
  if (!first_run_begun_ && in_first_run(store())) {
    begin_first_run();
    refuse(kRefusedText);
  }
}

void Server::refuse(std::string_view why) {
  text.set_text(why);
  refusal_shown_ = true;
}

void Server::CheckString() {
  name = Inputfield.text();
  if (refusal_shown_) text.set_text("");
  refusal_shown_ = false;
}

void Server::Check() {
  // Neither can be registered: the server refuses both, and the player would stay nameless.
  if (name.empty()) {
    refuse("Type a name first");
    return;
  }
  if (name.size() > kMaxNameBytes) {
    refuse("That name is too long");
    return;
  }
  start(check_name());
}

void Server::show_place() { PlaceText.set_text(int_text(store().ReadInt(keys::kLeaderboard))); }

Flow Server::update_place() {
  PrefStore& st = store();
  tutorial = st.ReadInt(keys::kPastFirstRun);
  name = st.ReadString(keys::kName);
  ServerRequest request{
      std::string(kLeaderboardPath),
      HttpMethod::Post,
      {fields::kName.with(name),
       fields::kMoney.with(rounded_float_text(st.ReadFloat(keys::kProfitInformation), decimal())),
       fields::kPastFirstRun.with(int_text(tutorial))}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  answer = reply.text;
  st.WriteInt(keys::kPastFirstRun, 1);
  st.WriteString(keys::kName, name);
  std::int32_t place = kUnrankedPlace;
  if (!reply.text.empty()) {
    const auto read = read_int(reply.text);
    if (!read) {
      log(unreadable_line(kLeaderboardPath, reply.text));
      co_return;
    }
    place = *read;
  }
  st.WriteInt(keys::kLeaderboard, place);
  show_place();
}

Flow Server::check_name() {
  ServerRequest request{std::string(kFindUserPath), HttpMethod::Post, {fields::kName.with(name)}};
  text.set_text("Wait...");
  refusal_shown_ = false;
  Reply reply = co_await post(std::move(request));
  answer = reply.text;
  log(reply.text);
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    // "Wait..." would stay for good: the player could only guess that nothing is coming.
    refuse(reply.status == 0 ? kNoConnectionText : kCheckFailedText);
    co_return;
  }
  if (token_is(reply.text, "True")) {
    refuse("This name is already exsisted");
    co_return;
  }
  // Every other answer, "False" and the empty text included, accepts the name.
  text.set_text("Done");
  PrefStore& st = store();
  st.WriteFloat(keys::kTimerAd, kFirstAdCountdown);
  st.WriteInt(keys::kPastFirstRun, 1);
  st.WriteString(keys::kName, name);
  register_player();
  open_screen(scene);
}

void Server::register_player() {
  PrefStore& st = store();
  y = st.ReadInt(keys::kCheckY) + 1;
  st.WriteInt(keys::kCheckY, y);
  // Once per install: a second confirmed name finds "check_y" past 1.
  if (y != 1) return;
  ServerRequest request{
      url,
      HttpMethod::Post,
      {fields::kUsername.with(st.ReadString(keys::kName)), fields::kEmail.with("null"),
       fields::kCode.with(int_text(st.ReadInt(keys::kCode)))}};
  // The screen changes in this same step, so the outcome is taken whatever screen is open then.
  // A refusal (the name taken meanwhile, say) would leave the player named here and nameless on
  // the server for good: it puts the player back in the first run, and the next name registers.
  // No answer at all changes nothing: the registration may have arrived.
  post_for_session(request, [](PrefStore& store, const Reply& reply) {
    if (reply.ok() || reply.status < 400) return;
    store.WriteInt(keys::kPastFirstRun, 0);
    store.WriteString(keys::kName, "");
    store.WriteInt(keys::kCheckY, 0);
  });
}

}  // namespace homerig
