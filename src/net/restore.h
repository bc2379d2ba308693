#pragma once
// The full restore: one message brings back the computer, its levels, balances, cooler, house,
// debts, score, work and lifetime mined amount from the server's mirror.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/component.h"
#include "engine/pref_store.h"
#include "engine/schema.h"
#include "wire/restore_codec.h"

namespace homerig {

// A restore reply read whole (later fields than the 24 are ignored). `tier_text` and `house_text`
// are the texts of positions 0 and 9, which name the flags they set exactly as received.
struct RestoreReply {
  std::array<std::variant<std::int32_t, float>, kRestoreFields> values{};
  std::string tier_text;
  std::string house_text;
};

// Reads every position, or gives nullopt when the reply has fewer than 24 fields, a field is not
// the number its position needs, or the tier or house is above its family.
std::optional<RestoreReply> read_restore(std::string_view reply, char decimal);
// Writes a reply read by read_restore, position by position.
void apply_restore(PrefStore& store, const RestoreReply& reply);

// Asks for the restore once per opening of its screen. `Status` (ours) reports what came of it:
// what was restored, or that nothing was changed and why.
class Get_All final : public Component {
 public:
  static void describe(Schema<Get_All>& s);
  void on_open() override;

  TextRef Status;

 private:
  Flow restore();
  void report_restored();
};

}  // namespace homerig
