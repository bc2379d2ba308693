#pragma once
// The mirror of the player's state: the uploads that write it and the downloads that read one
// value back, each described by a row of the endpoint table rather than a handler of its own.

#include <span>
#include <string_view>

#include "handlers/handler.h"
#include "handlers/values.h"

namespace homerig {

// Writes the mirrored fields of the form's endpoint (`fields` of its row). Checks every field
// first and writes only when all are good, so a bad value changes nothing. Returns the refusal,
// or nullopt when written. Remembers the decimal separator the device used.
std::optional<HandlerReply> write_fields(const RequestForm& form, Player& player, StorageTx& tx);

// The answers of the endpoint table's Upload and Download rows.
HandlerReply handle_upload(const RequestForm& form, const RequestContext& context, StorageTx& tx);
HandlerReply handle_download(const RequestForm& form, const RequestContext& context, StorageTx& tx);

// The mirrored value of a key in the reading the game expects; "0" when never sent.
std::string mirrored(StorageTx& tx, const Player& player, std::string_view key, ValueKind kind);

// The mirrored value of a key of the player with that code as an integer (read_int); 0 when never
// sent or not one.
std::int32_t mirrored_int(StorageTx& tx, std::int32_t code, std::string_view key);

// Records the lifetime mined bitcoin: the mirror key and the leaderboard value together, and
// `now` as the time the value was reached when it differs from the one held (a repeat of the
// same value keeps the earlier time, which decides ties on the leaderboard).
void store_profit(StorageTx& tx, Player& player, const CheckedValue& value, std::int64_t now);

}  // namespace homerig
