/*
 * Reports the client's version, the player code and the current time when its screen opens, and
 * moves the player to the outdated-version screen if the server's answer calls for it. A failed
 * request is only logged, so a player without a connection stays on the current screen.
 */
#include "net/registration_version.h"

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "platform/clock.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void System_Information::describe(Schema<System_Information>& s) { (void)s; }

void System_Information::on_open() { start(report()); }

Flow System_Information::report() {
  const Clock& clock = *ctx().clock;
  // Both times are taken from the clock at this opening, not from the store: the registration date
  // field carries UTC and the address field carries local time.
  ServerRequest request{std::string(paths::kSystemInf),
                        HttpMethod::Post,
                        {fields::kCode.with(int_text(store().ReadInt(keys::kCode))),
                         fields::kRegistrationDate.with(clock.utc_now_text()),
                         fields::kVersion.with(std::string(kClientVersion)),
                         fields::kAddress.with(clock.local_now_text())}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  // Exactly "True": "true" or "False" keep the player where they are.
  if (token_is(reply.text, "True")) open_screen(kOutdatedVersionScreen);
}

void Fail_Version::describe(Schema<Fail_Version>& s) { (void)s; }

}  // namespace homerig
