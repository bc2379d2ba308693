#include "handlers/access.h"
#include "handlers/handlers.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

// With "num": the friend at that slot of the player's own list. Without: the player's competition
// status, which the competition table asks of each friend.
HandlerReply friends_list(const Form& form, const RequestContext& context, StorageTx& tx) {
  if (const auto num = field(form, "num")) {
    const auto slot = read_int_text(*num);
    if (!slot) return refuse(400, "malformed num");
    auto access = owner_read(form, context, tx);
    if (!access.ok()) return access.refusal;
    const auto other = tx.friend_at(access.player->code, *slot);
    return reply_text(other ? int_text(*other) : "false");
  }
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(tx.running_competition(access.player->code, context.now) ? "1" : "0");
}

HandlerReply name(const Form& form, const RequestContext& context, StorageTx& tx) {
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(access.player->name);
}

HandlerReply delete_friend(const Form& form, const RequestContext& context, StorageTx& tx) {
  const auto other = code_field(form, "code_player");
  if (!other) return refuse(400, "code_player missing or malformed");
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(tx.remove_friends(access.player->code, *other) ? "1" : "0");
}

// The message names only the receiver; the sender is whoever owns the request's install secret.
// The sender's mirrored dollars are debited in the same transaction, so the same dollars cannot
// be sent twice before the device's next upload.
HandlerReply send_money(const Form& form, const RequestContext& context, StorageTx& tx) {
  const auto receiver = code_field(form);
  // A missing field reads as the empty text, which is no integer.
  const auto amount = read_int_text(field(form, "dollars").value_or(std::string_view{}));
  if (!receiver || !amount) return refuse(400, "code or dollars missing or malformed");
  if (*amount < 0) return refuse(400, "negative amount");
  if (context.install.empty()) return refuse(403, "install secret missing");
  const auto sender = tx.code_of_install(context.install);
  if (!sender) return refuse(403, "unknown install");
  if (!tx.player(*receiver)) return refuse(404, "unknown receiver");
  if (*sender == *receiver || !tx.are_friends(*sender, *receiver)) {
    return refuse(403, "not friends");
  }
  const auto stored = tx.mirror(*sender, keys::kBalanceDollars);
  const std::int32_t balance = stored ? read_int(*stored).value_or(0) : 0;
  if (*amount > balance) return refuse(409, "amount over balance");
  if (*amount > 0) {
    tx.set_mirror(*sender, keys::kBalanceDollars, int_text(balance - *amount));
    tx.add_transfer(*sender, *receiver, *amount, context.now);
  }
  return reply_text("1");
}

}  // namespace homerig
