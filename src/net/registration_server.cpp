#include "net/registration_server.h"

#include "net/account_lines.h"
#include "platform/pref_store.h"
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
constexpr int kNameTaken = 409;

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Why the panel is still up after a registration that did not go through.
std::string_view refused_text(const Reply& reply) {
  // Taken between the check and the registration, by a player who was quicker.
  if (reply.status == kNameTaken) return "This name is already exsisted";
  if (reply.status >= 400) return "The server refused this name: try another";
  return "No connection to the server: try again";
}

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
  if (st.ReadInt(keys::kTutorial) == 1) start(update_place());
  // A player who already owns the first computer (after a restore, say) skips the name panel.
  if (st.ReadInt(keys::kTutorial) != 0 || st.ReadInt(keys::pc(1)) != 0) {
    st.WriteInt(keys::kTutorial, 1);
    return;
  }
  st.WriteFloat(keys::kTimerAd, kAdsHeldOff);
  st.WriteFloat(keys::kBalance, kFirstRunBalance);
  Panel.show();
  st.WriteInt(keys::kCheckY, 0);
}

void Server::CheckString() { name = Inputfield.text(); }

void Server::Check() {
  if (checking_) return;
  if (is_blank(name)) {
    text.set_text("Type a name first");
    return;
  }
  if (name.size() > kMaxNameBytes) {
    text.set_text("That name is too long");
    return;
  }
  checking_ = true;
  start(check_name());
}

void Server::show_place() { PlaceText.set_text(int_text(store().ReadInt(keys::kLeaderboard))); }

Flow Server::update_place() {
  PrefStore& st = store();
  tutorial = st.ReadInt(keys::kTutorial);
  name = st.ReadString(keys::kName);
  ServerRequest request{
      std::string(kLeaderboardPath),
      HttpMethod::Post,
      {{"name", name},
       {"money", rounded_float_text(st.ReadFloat(keys::kProfitInformation), decimal())},
       {"tutorial", int_text(tutorial)}}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  answer = reply.text;
  st.WriteInt(keys::kTutorial, 1);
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
  ServerRequest request{std::string(kFindUserPath), HttpMethod::Post, {{"name", name}}};
  text.set_text("Wait...");
  Reply reply = co_await post(std::move(request));
  answer = reply.text;
  log(reply.text);
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    checking_ = false;
    co_return;
  }
  if (token_is(reply.text, "True")) {
    text.set_text("This name is already exsisted");
    checking_ = false;
    co_return;
  }
  // Every other answer, "False" and the empty text included, accepts the name, once the server
  // has registered it.
  PrefStore& st = store();
  const std::string previous = st.ReadString(keys::kName);
  st.WriteString(keys::kName, name);
  y = st.ReadInt(keys::kCheckY) + 1;
  st.WriteInt(keys::kCheckY, y);
  // Once per install: a second confirmed name finds "check_y" past 1 and registers nothing.
  if (y == 1) {
    Reply registered = co_await post(registration());
    if (!registered.ok()) {
      log(error_line(kRussianErrorPrefix, registered.error));
      // As before the name was confirmed, so that the next one is registered in its turn.
      st.WriteString(keys::kName, previous);
      st.WriteInt(keys::kCheckY, 0);
      text.set_text(refused_text(registered));
      Panel.show();
      checking_ = false;
      co_return;
    }
  }
  text.set_text("Done");
  st.WriteFloat(keys::kTimerAd, kFirstAdCountdown);
  st.WriteInt(keys::kTutorial, 1);
  open_screen(scene);
}

ServerRequest Server::registration() const {
  const PrefStore& st = store();
  return ServerRequest{url,
                       HttpMethod::Post,
                       {{"username", st.ReadString(keys::kName)},
                        {"email", "null"},
                        {"code", int_text(st.ReadInt(keys::kCode))}}};
}

}  // namespace homerig
