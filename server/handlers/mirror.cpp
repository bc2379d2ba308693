/*
 * Stores the values a device uploads as checked text under the player's code and reads them back
 * in the form the game expects, with the endpoint's row naming the fields and keys. Uploads pass
 * owner_write and then write_fields; downloads pass public_read or owner_read and then mirrored.
 * The two sides meet in player.decimal, which the writes update and mirrored hands to reply_value.
 */
#include "handlers/mirror.h"

#include <vector>

#include "handlers/access.h"
#include "wire/value_text.h"

namespace homerig {
std::optional<HandlerReply> write_fields(const RequestForm& form, Player& player, StorageTx& tx) {
  const std::span<const WireField> fields = form.endpoint().fields;
  // Filled in field order, so values[i] belongs to fields[i] in the write loop.
  std::vector<CheckedValue> values;
  values.reserve(fields.size());
  for (const auto& f : fields) {
    const auto text = form.mirrored(f);
    if (!text) return refuse(400, "missing field " + std::string(f.wire));
    auto value = check_value(f.kind, *text);
    if (!value) return refuse(400, "malformed field " + std::string(f.wire));
    values.push_back(std::move(*value));
  }
  char decimal = player.decimal;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    tx.set_mirror(player.code, fields[i].key, values[i].text);
    // A decimal of 0 means the value showed no separator, so the held one stays; if several fields
    // show one, the last wins.
    if (values[i].decimal != 0) decimal = values[i].decimal;
  }
  if (decimal != player.decimal) {
    player.decimal = decimal;
    tx.update_player(player);
  }
  return std::nullopt;
}

HandlerReply handle_upload(const RequestForm& form, const RequestContext& context, StorageTx& tx) {
  auto access = owner_write(form, context, tx);
  if (!access.ok()) return access.refusal;
  if (auto refusal = write_fields(form, *access.player, tx)) return *refusal;
  return reply_text("1");
}

std::string mirrored(StorageTx& tx, const Player& player, std::string_view key, ValueKind kind) {
  const auto stored = tx.mirror(player.code, key);
  return stored ? reply_value(kind, *stored, player.decimal) : "0";
}

std::int32_t mirrored_int(StorageTx& tx, std::int32_t code, std::string_view key) {
  const auto stored = tx.mirror(code, key);
  return stored ? read_int(*stored).value_or(0) : 0;
}

HandlerReply handle_download(const RequestForm& form, const RequestContext& context,
                             StorageTx& tx) {
  const Endpoint& endpoint = form.endpoint();
  auto access = endpoint.is_public ? public_read(form, context, tx) : owner_read(form, context, tx);
  if (!access.ok()) return access.refusal;
  // Only the first field is served, and the row must have one, since front() of an empty span is
  // undefined.
  const WireField& value = endpoint.fields.front();
  return reply_text(mirrored(tx, *access.player, value.key, value.kind));
}

void store_profit(StorageTx& tx, Player& player, const CheckedValue& value, std::int64_t now) {
  tx.set_mirror(player.code, keys::kProfitInformation, value.text);
  // Compare before the next line overwrites profit, or the time would never move.
  if (value.number != player.profit) player.profit_reached = now;
  player.profit = value.number;
  if (value.decimal != 0) player.decimal = value.decimal;
  tx.update_player(player);
}

}  // namespace homerig
