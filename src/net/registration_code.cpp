#include "net/registration_code.h"

#include "net/account_lines.h"
#include "net/value_text.h"
#include "platform/services.h"
#include "state/keys.h"
#include "state/pref_store.h"

namespace homerig {

void SendEmail::describe(Schema<SendEmail>& s) { (void)s; }

void SendEmail::on_open() {
  PrefStore& st = store();
  if (st.ReadInt(keys::kTutorialEmail) != 0) return;
  // A code once made is never replaced, however often the server fails to acknowledge it.
  if (st.ReadInt(keys::kCode) == 0)
    st.WriteInt(keys::kCode, ctx().rng->range_int(kCodeLow, kCodeHighExclusive));
  start(acknowledge());
}

Flow SendEmail::acknowledge() {
  ServerRequest request{
      "/CheckEm.php", HttpMethod::Post, {{"code", int_text(store().ReadInt(keys::kCode))}}};
  Reply reply = co_await post(std::move(request));
  if (!reply.ok()) {
    log(error_line(kFixedErrorPrefix, reply.error));
    co_return;
  }
  if (token_is(reply.text, "1")) store().WriteInt(keys::kTutorialEmail, 1);
}

}  // namespace homerig
