#pragma once
// The texts of the state report ("/Users/AddUser.php"), which carries every tier's ownership flag
// and every component level in one field each. The game writes them, the server reads them.
//
//   pc        "f1-f2-...-f20*-h1-h2-h3*"   the tier flags, then the first three house flags
//   upgrades  "CPU l1-...-l20 motherboard ... powersupply ... graphiccard ...*"
//   money     "<dollars>*"                 bitcoin  "<float text>*"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "wire/keys.h"

namespace homerig {

inline constexpr int kReportedHouses = 3;

using TierValues = std::array<std::int32_t, keys::kTierCount>;

struct PcFlags {
  TierValues tiers{};
  std::array<std::int32_t, kReportedHouses> houses{};
};

// The levels of the four parts, in the order of keys::kParts.
using PartLevels = std::array<TierValues, 4>;

// Values joined by '-'.
std::string dash_text(const TierValues& values);
std::string pc_flags_text(const PcFlags& flags);
// The upgrades text from the dash texts of the four parts (keys::kParts order).
std::string upgrades_text(const std::array<std::string, 4>& part_texts);
// A value of the report's amount fields: the text followed by '*'.
std::string starred(std::string_view text);

// Each reading gives nullopt unless the whole text has exactly that form, every integer in the
// form int_text writes.
std::optional<PcFlags> read_pc_flags(std::string_view text);
std::optional<PartLevels> read_upgrades(std::string_view text);
std::optional<std::string_view> read_starred(std::string_view text);

}  // namespace homerig
