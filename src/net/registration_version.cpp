#include "net/registration_version.h"

#include <cstdio>

#include "net/account_lines.h"
#include "net/value_text.h"
#include "platform/clock.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace homerig {

void System_Information::describe(Schema<System_Information>& s) { (void)s; }

void System_Information::on_open() { start(report()); }

Flow System_Information::report() {
  const Clock& clock = *ctx().clock;
  ServerRequest request{"/System_inf.php",
                        HttpMethod::Post,
                        {{"code", int_text(store().ReadInt(keys::kCode))},
                         {"data_reg", default_date_time_text(clock.utc_now())},
                         {"version", std::string(kClientVersion)},
                         {"ip", clock.local_now_text()}}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    co_return;
  }
  // Exactly "True": "true" or "False" keep the player where they are.
  if (token_is(reply.text, "True")) open_screen(kOutdatedVersionScreen);
}

void Fail_Version::describe(Schema<Fail_Version>& s) { (void)s; }

std::string default_date_time_text(const CivilTime& t) {
  const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%d/%d/%04d %d:%02d:%02d %s", t.month, t.day, t.year, h12,
                t.minute, t.second, t.hour < 12 ? "AM" : "PM");
  return buf;
}

}  // namespace homerig
