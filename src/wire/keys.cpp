/*
 * Builds the names of numbered store keys from a prefix, a number and sometimes a suffix. The
 * tier, house, car and part names are made once per family and returned by reference, with a
 * per-thread spare string for numbers outside the family. The remaining functions build and return
 * a new string on each call. The spellings are the keys themselves, so changing one makes values
 * kept under the old name unreachable.
 */
#include "wire/keys.h"

#include <array>

#include "wire/index.h"

namespace homerig::keys {

namespace {

std::string_view part_level_prefix(Part part) {
  switch (part) {
    case Part::CPU:
      return "CPU_upgrade_PC";
    case Part::MotherBoard:
      return "Mother_Board_upgrade_PC";
    case Part::PowerSupply:
      return "Power_Supply_upgrade_PC";
    case Part::GraphicCard:
      return "Graphic_Card_upgrade_PC";
  }
  return "";
}

// The cost family spells "upgrade" with a lower-case u for the power supply only.
std::string_view part_cost_prefix(Part part) {
  switch (part) {
    case Part::CPU:
      return "CPU_Upgrade_PC";
    case Part::MotherBoard:
      return "Mother_Board_Upgrade_PC";
    case Part::PowerSupply:
      return "Power_Supply_upgrade_PC";
    case Part::GraphicCard:
      return "Graphic_Card_Upgrade_PC";
  }
  return "";
}

// Prebuilt names for the numbers 1 to N, so that a lookup in range allocates nothing. The array
// has N + 1 places so that a number is its own index.
template <int N>
struct Family {
  std::array<std::string, index_of(N) + 1> names;  // index 0 unused
  Family(std::string_view prefix, std::string_view suffix) {
    for (int i = 1; i <= N; ++i)
      names[index_of(i)] = std::string(prefix) + std::to_string(i) + std::string(suffix);
  }
  // The prefix and suffix must be those given to the constructor, or numbers out of range would be
  // spelled differently from those in range.
  const std::string& at(int n, std::string_view prefix, std::string_view suffix,
                        std::string& spare) const {
    if (n >= 1 && n <= N) return names[index_of(n)];
    // Overwrites the caller's spare, so a reference to an earlier out-of-range name then reads as
    // the new one. Copy the string if it must last beyond the next such call.
    spare = std::string(prefix) + std::to_string(n) + std::string(suffix);
    return spare;
  }
};

// The number is not checked against a range; a negative one keeps its minus sign.
std::string numbered(std::string_view prefix, int n) {
  return std::string(prefix) + std::to_string(n);
}

}  // namespace

// The family is built on the first call, which C++ guards against concurrent threads, and is only
// read afterwards. The spare is per thread because it is written to.
const std::string& pc(int tier) {
  static const Family<kTierCount> family("pc", "");
  thread_local std::string spare;
  return family.at(tier, "pc", "", spare);
}

const std::string& house(int n) {
  static const Family<kHouseCount> family("house", "");
  thread_local std::string spare;
  return family.at(n, "house", "", spare);
}

const std::string& car(int n) {
  static const Family<kCarCount> family("car", "");
  thread_local std::string spare;
  return family.at(n, "car", "", spare);
}

const std::string& part_level(Part part, int tier) {
  // Indexed by the numeric value of Part, so the order here must follow the enum. The four parts
  // share one spare. CPU and tier 2 give "CPU_upgrade_PC2".
  static const std::array<Family<kTierCount>, 4> families{
      Family<kTierCount>(part_level_prefix(Part::CPU), ""),
      Family<kTierCount>(part_level_prefix(Part::MotherBoard), ""),
      Family<kTierCount>(part_level_prefix(Part::PowerSupply), ""),
      Family<kTierCount>(part_level_prefix(Part::GraphicCard), "")};
  thread_local std::string spare;
  return families[static_cast<std::size_t>(part)].at(tier, part_level_prefix(part), "", spare);
}

const std::string& part_cost(Part part, int tier) {
  // Same order rule as in part_level. CPU and tier 2 give "CPU_Upgrade_PC2_Cost", whose capital U
  // sets it apart from the level key beyond the suffix.
  static const std::array<Family<kTierCount>, 4> families{
      Family<kTierCount>(part_cost_prefix(Part::CPU), "_Cost"),
      Family<kTierCount>(part_cost_prefix(Part::MotherBoard), "_Cost"),
      Family<kTierCount>(part_cost_prefix(Part::PowerSupply), "_Cost"),
      Family<kTierCount>(part_cost_prefix(Part::GraphicCard), "_Cost")};
  thread_local std::string spare;
  return families[static_cast<std::size_t>(part)].at(tier, part_cost_prefix(part), "_Cost", spare);
}

// Appends the reply's text as it stands, without reading it as a number: "3" gives "pc3", the same
// key as pc(3).
std::string pc_suffix(std::string_view reply) { return "pc" + std::string(reply); }
std::string house_suffix(std::string_view reply) { return "house" + std::string(reply); }

std::string friend_code(int slot) { return numbered("Code_", slot); }
std::string friend_name(int slot) { return numbered("Name_", slot); }
std::string friend_avatar(int slot) { return numbered("Ava_", slot); }
std::string friend_background(int slot) { return numbered("Back_", slot); }
// The extra "C_" keeps these apart from the friend codes: slot 1 is "Code_C_1" here and "Code_1"
// in friend_code.
std::string competition_code(int slot) { return numbered("Code_C_", slot); }
std::string table_player(int slot) { return numbered("Friend_Player_", slot); }
std::string table_status(int slot) { return numbered("Friend_Status_", slot); }
std::string table_place(int slot) { return numbered("Friend_Place_", slot); }
std::string table_name(int slot) { return numbered("Friend_Name_", slot); }
std::string table_background(int slot) { return numbered("Friend_Back_", slot); }
std::string table_avatar(int slot) { return numbered("Friend_Ava_", slot); }
std::string table_score(int slot) { return numbered("Friend_Score_", slot); }
std::string sequence_cell(int position) { return numbered("sq", position); }

std::string promo_used(std::string_view code) { return "promo_used_" + std::string(code); }

}  // namespace homerig::keys
