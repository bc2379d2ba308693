// Dollars received from friends. "/Send_money.php" (social.cpp) records a transfer; the receiver's
// game collects it here: it asks for the transfers waiting, adds their dollars to its own balance,
// records the highest number it added, and acknowledges that number. A transfer stays waiting
// until acknowledged, so a lost reply or a game killed before its acknowledgement gets the same
// transfers listed again, and the game, which never adds a number it has recorded, adds nothing
// twice. Numbers follow the server's clock (storage.h, add_transfer), so after a restore from an
// older backup the transfers sent since are numbered above what the game recorded before: they
// arrive, and the ones the backup brings back as waiting, which the game added already, do not
// arrive twice.

#include <limits>

#include "handlers/access.h"
#include "handlers/handlers.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {

HandlerReply transfers_waiting(const RequestForm& form, const RequestContext& context,
                               StorageTx& tx) {
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  std::vector<TransferNote> notes;
  for (const Transfer& t :
       tx.waiting_transfers(access.player->code, static_cast<std::int32_t>(kMaxTransferNotes))) {
    // The game counts dollars in 32 bits: no amount past them is listed (none is made, since a
    // transfer is at most a 32-bit balance).
    if (t.amount > std::numeric_limits<std::int32_t>::max()) break;
    const auto sender = tx.player(t.from);
    notes.push_back({t.number, t.from, sender ? sender->name : std::string(),
                     static_cast<std::int32_t>(t.amount)});
  }
  return reply_text(encode_transfers(notes));
}

// "id": the highest transfer number the game has added; every transfer up to it is received.
// The reply is how many were still waiting.
HandlerReply transfers_received(const RequestForm& form, const RequestContext& context,
                                StorageTx& tx) {
  const auto id = form.integer64(fields::kTransferNumber);
  if (!id || *id < 0) return refuse(400, "id missing or malformed");
  auto access = owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  return reply_text(int_text(tx.receive_transfers(access.player->code, *id)));
}

}  // namespace homerig
