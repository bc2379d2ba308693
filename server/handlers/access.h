#pragma once
// Who may touch which player. A code alone proves nothing: the install secret the game sends is
// bound to a code the first time the server sees that code, and from then on only that secret
// may change the player or read its private values.

#include <optional>

#include "handlers/handler.h"

namespace homerig {

// A player found (or created) for a request, or the refusal to send instead.
struct Access {
  std::optional<Player> player;
  HandlerReply refusal;
  bool ok() const { return player.has_value(); }
};

// The player named by the "code" field, for a request that changes it. An unknown code is
// created and bound to the request's secret; a code bound to another secret, a request without a
// secret, or a secret already bound to another code is refused with 403.
Access owner_write(const RequestForm& form, const RequestContext& context, StorageTx& tx);

// For a read of the player's private values: the player must exist (404) and the secret match.
Access owner_read(const RequestForm& form, const RequestContext& context, StorageTx& tx);

// For a read of public values (name, profit, computer, house, place): the player must exist.
Access public_read(const RequestForm& form, const RequestContext& context, StorageTx& tx);

// The player whose install secret came with the request: the one who asks, whatever code the
// form names. nullopt without a secret or for a secret bound to no player.
std::optional<std::int32_t> asker_code(const RequestContext& context, StorageTx& tx);
// Whether `holder` is the asking install's own player.
bool held_by_asker(std::int32_t holder, const RequestContext& context, StorageTx& tx);

// The "code" field of a form not yet routed to an endpoint, as a player code: nullopt when missing
// or not a positive integer in its wire form (read_int_text).
std::optional<std::int32_t> code_field(const Form& form);

}  // namespace homerig
