/*
 * Holds two components that post the player code and may move the player to another screen. One
 * runs a countdown in frame() and starts a connection check each time it runs out. The other sends
 * a typed word: the text must reach checker through Email() before Check() posts it, and an "ok"
 * answer writes the ban key and opens the start screen, while Click() goes there without asking
 * the server.
 */
#include "net/registration_guards.h"

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {
constexpr float kWatchdogPeriod = 1.0f;
}  // namespace

void Check_Internet::describe(Schema<Check_Internet>& s) {
  s.field("timer", &Check_Internet::timer).field("Level", &Check_Internet::Level);
}

void Check_Internet::frame(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  // Set to a full period rather than increased by one, so a long frame starts a single check: with
  // 0.5 left and a frame of 3.5 s, the timer falls to -3.0 and restarts at 1.0.
  timer = kWatchdogPeriod;
  start(check());
}

Flow Check_Internet::check() {
  Reply reply = co_await post(code_request(paths::kCheckConnection, store().ReadInt(keys::kCode)));
  if (reply.ok()) co_return;
  log(error_line(kErrorPrefix, reply.error));
  // A first-run player is choosing a name on this screen: the name panel tells them when the
  // server cannot be reached, and taking the screen away would take the half-typed name with it.
  if (in_first_run(store())) co_return;
  open_screen(Level);
}

void Reenter::describe(Schema<Reenter>& s) {
  s.field("checker", &Reenter::checker)
      .field("Inputfield", &Reenter::Inputfield)
      .field("ScoresText", &Reenter::ScoresText);
  s.op("Email", &Reenter::Email).op("Check", &Reenter::Check).op("Click", &Reenter::Click);
}

void Reenter::Email() { checker = Inputfield.text(); }

void Reenter::Check() {
  start(reenter());
  log(checker);
}

void Reenter::Click() {
  // SendEmail returns at once while this key is nonzero, so it is cleared before the start screen
  // opens.
  store().WriteInt(keys::kTutorialEmail, 0);
  open_screen(kStartScreen);
}

Flow Reenter::reenter() {
  ServerRequest request{std::string(paths::kRegular),
                        HttpMethod::Post,
                        {fields::kCode.with(int_text(store().ReadInt(keys::kCode))),
                         fields::kReentryWord.with(checker)}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kRussianErrorPrefix, reply.error));
    co_return;
  }
  if (token_is(reply.text, "ok")) {
    store().WriteInt(keys::kBan, 1);
    open_screen(kStartScreen);
  } else {
    ScoresText.set_text("Try again");
  }
  log(reply.text);
}

}  // namespace homerig
