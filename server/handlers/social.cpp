#include <algorithm>
#include <limits>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "handlers/mirror.h"
#include "handlers/standings.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

// With "num": the friend at that slot of the player's own list; with "score" = "1" as well, that
// friend's score in the competition it runs in ("0" when in none). Without "num": the player's
// competition status, which the competition table asks of each friend.
HandlerReply friends_list(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  if (const auto num = form.text(fields::kSlot)) {
    const auto slot = read_int_text(*num);
    if (!slot) return refuse(400, "malformed num");
    const auto score = form.text(fields::kWithScore);
    if (score && *score != "1") return refuse(400, "malformed score");
    auto access = owner_read(form, context, tx);
    if (!access.ok()) return access.refusal;
    const auto other = tx.friend_at(access.player->code, *slot);
    if (!other) return reply_text("false");
    if (!score) return reply_text(int_text(*other));
    const auto standing = competition_standing(tx, *other, context.now);
    return reply_text(standing ? score_text(*standing, access.player->decimal) : "0");
  }
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  const std::int32_t other = access.player->code;
  const auto running = tx.running_competition(other, context.now);
  if (!running) return reply_text("0");
  // The table shows a friend's place and score only at "1": for a friend in a competition the
  // asker is not in, they would come from someone else's competition. An asker the request does
  // not name (no install secret) gets the status as it was before.
  const auto asker = asker_code(context, tx);
  if (!asker || *asker == other) return reply_text("1");
  const bool shared = std::any_of(running->members.begin(), running->members.end(),
                                  [&](const CompetitionMember& m) { return m.code == *asker; });
  return reply_text(shared ? "1" : "0");
}

HandlerReply name(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = public_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(access.player->name);
}

HandlerReply delete_friend(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto other = form.code(fields::kFriendPlayer);
  if (!other) return refuse(400, "code_player missing or malformed");
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(tx.remove_friends(access.player->code, *other) ? "1" : "0");
}

// The message names only the receiver; the sender is whoever owns the request's install secret.
// The sender's mirrored dollars become the balance checked less the amount in the same
// transaction, so the same dollars cannot be sent twice before the device's next upload.
namespace {

// Dollars the receiver's game can still take in: the 32-bit top less its mirrored dollars and
// every transfer still waiting for it.
std::int64_t receiver_room(StorageTx& tx, std::int32_t receiver) {
  const std::int64_t held = std::int64_t{mirrored_int(tx, receiver, keys::kBalanceDollars)} +
                            tx.waiting_dollars(receiver);
  return std::int64_t{std::numeric_limits<std::int32_t>::max()} - held;
}

}  // namespace

HandlerReply send_money(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  const auto receiver = form.code();
  const auto amount = form.integer(fields::kDollars);
  if (!receiver || !amount) return refuse(400, "code or dollars missing or malformed");
  if (*amount < 0) return refuse(400, "negative amount");
  const auto held = form.integer(fields::kBalance);
  if (form.text(fields::kBalance) && !held) return refuse(400, "malformed balance");
  if (context.install.empty()) return refuse(403, "install secret missing");
  const auto sender = tx.code_of_install(context.install);
  if (!sender) return refuse(403, "unknown install");
  if (!tx.player(*receiver)) return refuse(404, "unknown receiver");
  if (*sender == *receiver || !tx.are_friends(*sender, *receiver)) {
    return refuse(403, "not friends");
  }
  // The dollars the device held when it sent this, if it says: an upload of its balance may
  // still be on its way, and the mirror behind it would refuse what the device can afford. A
  // device that does not say is held to its mirror.
  const std::int32_t balance = held ? *held : mirrored_int(tx, *sender, keys::kBalanceDollars);
  if (*amount > balance) return refuse(409, "amount over balance");
  // The receiver's game holds dollars in 32 bits: a transfer it could never take in is refused
  // now, in this transaction, rather than left waiting for good.
  if (*amount > 0 && *amount > receiver_room(tx, *receiver)) {
    return refuse(409, "receiver cannot hold the amount");
  }
  if (*amount > 0) {
    tx.set_mirror(*sender, keys::kBalanceDollars, int_text(balance - *amount));
    tx.add_transfer(*sender, *receiver, *amount, context.now, context.micros);
  }
  return reply_text("1");
}

}  // namespace homerig
