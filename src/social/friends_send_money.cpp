#include "social/friends_send_money.h"

#include <cmath>

#include "common/amounts.h"
#include "common/dollar_delta.h"
#include "common/dollar_math.h"
#include "engine/pref_store.h"
#include "social/social_messages.h"
#include "wire/endpoints.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

void Friends_Send_Money::describe(Schema<Friends_Send_Money>& s) {
  s.field("Field", &Friends_Send_Money::Field)
      .field("Status", &Friends_Send_Money::Status)
      .field("ComeText", &Friends_Send_Money::ComeText)
      .field("scene", &Friends_Send_Money::scene)
      .field("Delta", &Friends_Send_Money::Delta);
  s.op("Exchange", &Friends_Send_Money::Exchange).op("Change", &Friends_Send_Money::Change);
}

void Friends_Send_Money::on_open() {
  button = store().ReadInt(keys::kPersonScene);
  code = store().ReadInt(keys::kCode);
  start(look_up_slot());
}

Flow Friends_Send_Money::look_up_slot() {
  Reply reply = co_await post(slot_lookup(code, button));
  if (!reply.ok()) {
    log(std::string(kRussianErrorPrefix) + reply.error);
    co_return;
  }
  if (token_is(reply.text, "false")) co_return;
  if (auto friend_code = read_int(reply.text)) {
    code_player = *friend_code;
    friend_known_ = true;
  }
}

void Friends_Send_Money::Exchange() {
  money = Field.text();
  if (auto n = read_int(money)) money_exchange = *n;
}

void Friends_Send_Money::frame(float) {
  const double tenth = static_cast<double>(static_cast<float>(money_exchange) * 0.1f);
  money_dollars = static_cast<std::int32_t>(std::nearbyint(tenth));
  scratch_ = int_text(money_dollars);
  scratch_ += kDollarUnit;
  ComeText.set_text(scratch_);
}

void Friends_Send_Money::Change() {
  // Until the lookup has named the friend there is nobody to send to: a transfer to code 0 would
  // only be refused, and the dollars would sit deducted until then.
  if (!friend_known_) return;
  PrefStore& st = store();
  const std::int32_t balance = st.ReadInt(keys::kBalanceDollars);
  if (balance < money_dollars || money_dollars < 0) {
    open_screen(scene);
    return;
  }
  st.WriteInt(keys::kBalanceDollars, balance - money_dollars);
  show_dollar_change(delta_, Delta, -static_cast<std::int64_t>(money_dollars), *ctx().timers);
  start(send(money_dollars, balance));
}

Flow Friends_Send_Money::send(std::int32_t amount, std::int32_t held) {
  // "balance": what the device held when it sent, so the server checks the amount against it
  // and not against a mirror whose last upload may still be on its way.
  ServerRequest request{
      std::string(paths::kSendMoney),
      HttpMethod::Post,
      {fields::kCode.with(int_text(code_player)), fields::kDollars.with(int_text(amount)),
       fields::kBalance.with(int_text(held))}};
  Reply reply = co_await post(std::move(request));
  if (reply.ok()) {
    Status.set_text("Transaction has been complited");
    co_return;
  }
  log(std::string(kRussianErrorPrefix) + reply.error);
  // The server answered with an error status: it refused the transfer and moved nothing, so the
  // dollars taken above go back. A transfer that never got an answer may have reached the
  // server, so its dollars stay taken rather than risk paying twice.
  if (reply.status >= 400) {
    store().WriteInt(keys::kBalanceDollars,
                     add_dollars(store().ReadInt(keys::kBalanceDollars), amount));
    show_dollar_change(delta_, Delta, amount, *ctx().timers);
  }
}

}  // namespace homerig
