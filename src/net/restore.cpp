#include "net/restore.h"

#include <vector>

#include "common/amounts.h"
#include "common/ownership.h"
#include "net/account_lines.h"
#include "wire/keys.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// The houses the restore clears before flagging the restored one.
constexpr int kRestoredHouses = 3;
// The server's answer for a code it has never seen.
constexpr int kNoSuchPlayer = 404;

std::optional<std::variant<std::int32_t, float>> read_position(const RestorePosition& position,
                                                               const std::string& field,
                                                               char decimal) {
  switch (position.slot) {
    case RestoreSlot::Value:
      if (position.kind == ValueKind::Int) {
        if (auto v = read_int(field)) return *v;
      } else if (auto v = read_float(field, decimal)) {
        return *v;
      }
      return std::nullopt;
    case RestoreSlot::ProfitInformation:
      if (token_is(field, kNoProfitInformation)) return 0.0f;
      if (auto v = read_float(field, decimal)) return *v;
      return std::nullopt;
    case RestoreSlot::Tier:
    case RestoreSlot::House: {
      // The chain loops run up to the number read: one above the family would hang the frame
      // writing keys nobody reads. Zero or below flags nothing and names a stray key, as the
      // downloads do.
      const int top = position.slot == RestoreSlot::Tier ? keys::kTierCount : keys::kHouseCount;
      const auto v = read_int(field);
      if (!v || *v > top) return std::nullopt;
      return *v;
    }
    case RestoreSlot::Level:
      if (auto v = read_int(field)) return *v;
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::optional<RestoreReply> read_restore(std::string_view text, char decimal) {
  const std::vector<std::string> fields = split_list(text);
  if (fields.size() < kRestoreFields) return std::nullopt;
  RestoreReply reply;
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    auto value = read_position(kRestorePositions[i], fields[i], decimal);
    if (!value) return std::nullopt;
    reply.values[i] = *value;
  }
  reply.tier_text = fields[kRestoreTierPosition];
  reply.house_text = fields[kRestoreHousePosition];
  return reply;
}

void apply_restore(PrefStore& store, const RestoreReply& reply) {
  const std::int32_t tier = std::get<std::int32_t>(reply.values[kRestoreTierPosition]);
  for (int k = 1; k <= keys::kTierCount; ++k) store.WriteInt(keys::pc(k), 0);
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    const RestorePosition& position = kRestorePositions[i];
    const auto& value = reply.values[i];
    switch (position.slot) {
      case RestoreSlot::Tier:
        store.WriteInt(keys::pc_suffix(reply.tier_text), 1);
        for (int k = 1; k < tier; ++k) store.WriteInt(keys::pc(k), 1);
        break;
      case RestoreSlot::Level:
        store.WriteInt(keys::part_level(position.part, tier), std::get<std::int32_t>(value));
        break;
      case RestoreSlot::House: {
        const std::int32_t house = std::get<std::int32_t>(value);
        for (int n = 1; n <= kRestoredHouses; ++n) store.WriteInt(keys::house(n), 0);
        store.WriteInt(keys::house_suffix(reply.house_text), 1);
        for (int n = 1; n < house; ++n) store.WriteInt(keys::house(n), 1);
        break;
      }
      case RestoreSlot::Value:
        if (position.kind == ValueKind::Int)
          store.WriteInt(position.key, std::get<std::int32_t>(value));
        else
          store.WriteFloat(position.key, std::get<float>(value));
        break;
      case RestoreSlot::ProfitInformation:
        store.WriteFloat(keys::kProfitInformation, std::get<float>(value));
        break;
    }
  }
}

void Get_All::describe(Schema<Get_All>& s) { s.field("Status", &Get_All::Status); }

void Get_All::on_open() {
  Status.set_text("Asking the server for its copy…");
  start(restore());
}

void Get_All::report_restored() {
  const PrefStore& st = store();
  std::string line = "Restored from the server: ";
  const int tier = current_pc_tier(st);
  line += tier == 0 ? std::string("no PC") : "PC tier " + int_text(tier);
  const int house = best_house(st);
  line += house == 0 ? std::string(", no house") : ", house " + int_text(house);
  line += ", ";
  line += bitcoin_text(st.ReadFloat(keys::kBalance), decimal());
  line += kBitcoinUnit;
  line += " and ";
  line += dollar_text(st.ReadInt(keys::kBalanceDollars));
  line += ".";
  Status.set_text(line);
}

Flow Get_All::restore() {
  Reply reply = co_await post(code_request(paths::kGetAll, store().ReadInt(keys::kCode)));
  if (!reply.ok()) {
    log(error_line(kErrorPrefix, reply.error));
    Status.set_text(reply.status == 0 ? "The server could not be reached: nothing was changed."
                    : reply.status == kNoSuchPlayer
                        ? "The server keeps no copy for this player: nothing was changed."
                        : "The server refused the restore: nothing was changed.");
    co_return;
  }
  // The reply is read whole before the first write. Applied step by step, a short or garbled
  // reply would already have cleared every computer flag when a later field failed to read: a
  // half-applied restore corrupts the state. Such a reply is logged and changes nothing.
  const auto restored = read_restore(reply.text, decimal());
  if (!restored) {
    log(unreadable_line(paths::kGetAll, reply.text));
    Status.set_text("The server's copy could not be read: nothing was changed.");
    co_return;
  }
  PrefStore& st = store();
  apply_restore(st, *restored);
  log(float_text(st.ReadFloat(keys::kProfitInformation), decimal()));
  report_restored();
}

}  // namespace homerig
