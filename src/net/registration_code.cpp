#include "net/registration_code.h"

#include "engine/pref_store.h"
#include "net/account_lines.h"
#include "platform/services.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

constexpr int kCodeHeldElsewhere = 403;

}  // namespace

void SendEmail::describe(Schema<SendEmail>& s) { (void)s; }

void SendEmail::on_open() {
  PrefStore& st = store();
  if (st.ReadInt(keys::kTutorialEmail) != 0) return;
  // A code once made is kept however often the server fails to acknowledge it; only a refusal
  // of the code itself (below) replaces it.
  if (st.ReadInt(keys::kCode) == 0)
    st.WriteInt(keys::kCode, ctx().rng->range_int(kCodeLow, kCodeHighExclusive));
  start(acknowledge());
}

Flow SendEmail::acknowledge() {
  Reply reply = co_await post(code_request(paths::kCheckEm, store().ReadInt(keys::kCode)));
  if (!reply.ok()) {
    log(error_line(kFixedErrorPrefix, reply.error));
    // The server binds a code to the install that first named it and refuses it to any other:
    // a drawn code that another install already holds would lock this one out for good. Until
    // the code is acknowledged nothing else rests on it, so the next opening asks with a new one.
    if (reply.status == kCodeHeldElsewhere) store().WriteInt(keys::kCode, 0);
    co_return;
  }
  if (token_is(reply.text, "1")) store().WriteInt(keys::kTutorialEmail, 1);
}

}  // namespace homerig
