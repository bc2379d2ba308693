// The full restore reply of "/GetAll.php": 24 fields from the server that overwrite most of the
// player's state. A reply is read whole or not at all, and applying it touches only the keys the
// restore owns.
//
// Input: the first byte picks the decimal separator (odd: ',', even: '.'); the rest is the reply.

#include <bit>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/pref_store.h"
#include "fuzz_check.h"
#include "net/restore.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// The restore's positions written out here on purpose, apart from the code's own table: keys by
// position, five a row, empty for the tier (0), the four levels (1 to 4) and the house (9).
// clang-format off
constexpr std::string_view kKeys[kRestoreFields] = {
    "",             "",               "",            "",                   "",
    "balance",      "balancedollars", "fan_timer",   "fanupgrade",         "",
    "profitold",    "profitsec",      "debit_house", "Check_House",        "house_time",
    "debit_pc",     "Check_PC",       "pc_time",     "best_score",         "salary",
    "salary_money", "cost_salary",    "time_work",   "profit_information"};
// clang-format on
constexpr std::string_view kLevelPrefixes[] = {"Graphic_Card_upgrade_PC", "CPU_upgrade_PC",
                                               "Mother_Board_upgrade_PC",
                                               "Power_Supply_upgrade_PC"};
constexpr std::size_t kTier = 0, kHouse = 9, kProfitInformation = 23;

bool same_bits(float a, float b) {
  return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

bool is_float_position(std::size_t i) { return i == 5 || i == 10 || i == 11 || i == 23; }

// Rows the profile holds before the restore; the restore must leave the ones it does not own.
// Levels are seeded for tiers 0 to 21, the game's twenty and one past each end. A restore may
// name any tier up to 20, below 0 too: whichever it names, every other seeded tier keeps its own.
constexpr std::int32_t kSentinel = 777;
constexpr int kFirstSeededTier = 0, kLastSeededTier = 21;

class RecordingBackend final : public StoreBackend {
 public:
  explicit RecordingBackend(std::vector<std::string>& written) : written_(written) {}
  std::vector<StoreWrite> load_all() override {
    std::vector<StoreWrite> rows = {{"code", kSentinel},
                                    {"name", std::string("sentinel")},
                                    {"pc", kSentinel},
                                    {"house4", kSentinel},
                                    {"house5", kSentinel}};
    for (const auto prefix : kLevelPrefixes)
      for (int tier = kFirstSeededTier; tier <= kLastSeededTier; ++tier)
        rows.push_back({std::string(prefix) + std::to_string(tier), kSentinel});
    return rows;
  }
  void commit(std::vector<StoreWrite> batch) override {
    for (auto& w : batch) written_.push_back(std::move(w.key));
  }
  void flush() override {}
  std::string last_error() const override { return {}; }

 private:
  std::vector<std::string>& written_;
};

bool position_reads(std::size_t i, const std::string& field, char decimal) {
  if (i == kProfitInformation && field == "false") return true;
  if (is_float_position(i)) return read_float(field, decimal).has_value();
  const auto v = read_int(field);
  if (i == kTier) return v && *v <= 20;
  if (i == kHouse) return v && *v <= 5;
  return v.has_value();
}

void check(std::string_view text, char decimal) {
  const auto reply = read_restore(text, decimal);
  const std::vector<std::string> fields = split_list(text);
  bool readable = fields.size() >= kRestoreFields;
  for (std::size_t i = 0; readable && i < kRestoreFields; ++i)
    readable = position_reads(i, fields[i], decimal);
  FUZZ_CHECK(reply.has_value() == readable, fuzz::quoted(text));
  if (!reply) return;

  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    const auto& v = reply->values[i];
    FUZZ_CHECK(std::holds_alternative<float>(v) == is_float_position(i),
               "position " + std::to_string(i) + " of " + fuzz::quoted(text));
  }
  FUZZ_CHECK(reply->tier_text == fields[kTier] && reply->house_text == fields[kHouse],
             fuzz::quoted(text));
  const std::int32_t tier = std::get<std::int32_t>(reply->values[kTier]);
  const std::int32_t house = std::get<std::int32_t>(reply->values[kHouse]);

  std::vector<std::string> written;
  PrefStore store(std::make_unique<RecordingBackend>(written));
  apply_restore(store, *reply);
  store.end_frame();

  // Only the restore's own keys, plus the two keys named by the texts of positions 0 and 9.
  std::set<std::string> allowed = {"pc" + fields[kTier], "house" + fields[kHouse]};
  for (int k = 1; k <= 20; ++k) allowed.insert("pc" + std::to_string(k));
  for (int k = 1; k <= 5; ++k) allowed.insert("house" + std::to_string(k));
  for (const auto prefix : kLevelPrefixes)
    allowed.insert(std::string(prefix) + std::to_string(tier));
  for (const auto key : kKeys)
    if (!key.empty()) allowed.insert(std::string(key));
  for (const std::string& key : written)
    FUZZ_CHECK(allowed.count(key), "wrote " + fuzz::quoted(key) + " for " + fuzz::quoted(text));

  FUZZ_CHECK(store.ReadInt("code") == kSentinel && store.ReadString("name") == "sentinel" &&
                 store.ReadInt("pc") == kSentinel,
             fuzz::quoted(text));
  for (int k = 1; k <= 20; ++k) {
    const bool owned = k < tier || fields[kTier] == std::to_string(k);
    FUZZ_CHECK(store.ReadInt("pc" + std::to_string(k)) == (owned ? 1 : 0),
               "pc" + std::to_string(k) + " after " + fuzz::quoted(text));
  }
  for (int k = 1; k <= 5; ++k) {
    const bool owned = k < house || fields[kHouse] == std::to_string(k);
    const std::int32_t expected = owned ? 1 : (k <= 3 ? 0 : kSentinel);
    FUZZ_CHECK(store.ReadInt("house" + std::to_string(k)) == expected,
               "house" + std::to_string(k) + " after " + fuzz::quoted(text));
  }
  // The restored tier's four levels take the reply's; every other seeded tier keeps its own.
  for (std::size_t p = 0; p < 4; ++p) {
    const std::string key = std::string(kLevelPrefixes[p]) + std::to_string(tier);
    FUZZ_CHECK(store.ReadInt(key) == std::get<std::int32_t>(reply->values[p + 1]),
               key + " after " + fuzz::quoted(text));
    for (int other = kFirstSeededTier; other <= kLastSeededTier; ++other) {
      if (other == tier) continue;
      const std::string kept = std::string(kLevelPrefixes[p]) + std::to_string(other);
      FUZZ_CHECK(store.ReadInt(kept) == kSentinel, kept + " after " + fuzz::quoted(text));
    }
  }
  for (std::size_t i = 0; i < kRestoreFields; ++i) {
    if (kKeys[i].empty()) continue;
    const auto& v = reply->values[i];
    const bool same = is_float_position(i)
                          ? same_bits(store.ReadFloat(kKeys[i]), std::get<float>(v))
                          : store.ReadInt(kKeys[i]) == std::get<std::int32_t>(v);
    FUZZ_CHECK(same, std::string(kKeys[i]) + " after " + fuzz::quoted(text));
  }
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char decimal = (data[0] & 1) ? ',' : '.';
  homerig::check(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), decimal);
  return 0;
}
