#pragma once
// The full restore reply ("/GetAll.php"): 24 values joined by "_", one per position below. The
// server writes it from its mirror; the game reads it whole before it writes a key.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "wire/endpoints.h"
#include "wire/keys.h"

namespace homerig {

inline constexpr std::size_t kRestoreFields = 24;
// The last position while the player has never reported a mined total.
inline constexpr std::string_view kNoProfitInformation = "false";

enum class RestoreSlot {
  Value,              // the value of `key`
  Tier,               // the current tier: the flags "pc1".."pcN" of the chain
  Level,              // the current tier's level of `part`
  House,              // the best house: the flags of its chain
  ProfitInformation,  // the lifetime mined total, or kNoProfitInformation
};

struct RestorePosition {
  std::string_view key;  // the mirror key the server reads, the store key the game writes
  ValueKind kind;
  RestoreSlot slot = RestoreSlot::Value;
  keys::Part part = keys::Part::CPU;  // Level positions only
};

inline constexpr std::size_t kRestoreTierPosition = 0;
inline constexpr std::size_t kRestoreHousePosition = 9;

// clang-format off
inline constexpr std::array<RestorePosition, kRestoreFields> kRestorePositions{{
    {keys::mirror::kPc, ValueKind::Int, RestoreSlot::Tier},
    {keys::mirror::kGraphic, ValueKind::Int, RestoreSlot::Level, keys::Part::GraphicCard},
    {keys::mirror::kCpu, ValueKind::Int, RestoreSlot::Level, keys::Part::CPU},
    {keys::mirror::kMotherboard, ValueKind::Int, RestoreSlot::Level, keys::Part::MotherBoard},
    {keys::mirror::kPower, ValueKind::Int, RestoreSlot::Level, keys::Part::PowerSupply},
    {keys::kBalance, ValueKind::Float},
    {keys::kBalanceDollars, ValueKind::Int},
    {keys::kFanTimer, ValueKind::Int},
    {keys::kFanUpgrade, ValueKind::Int},
    {keys::mirror::kHouse, ValueKind::Int, RestoreSlot::House},
    {keys::kProfitOld, ValueKind::Float},
    {keys::kProfitSec, ValueKind::Float},
    {keys::kDebitHouse, ValueKind::Int},
    {keys::kCheckHouse, ValueKind::Int},
    {keys::kHouseTime, ValueKind::Int},
    {keys::kDebitPc, ValueKind::Int},
    {keys::kCheckPc, ValueKind::Int},
    {keys::kPcTime, ValueKind::Int},
    {keys::kBestScore, ValueKind::Int},
    {keys::kSalary, ValueKind::Int},
    {keys::kSalaryMoney, ValueKind::Int},
    {keys::kCostSalary, ValueKind::Int},
    {keys::kTimeWork, ValueKind::Int},
    {keys::kProfitInformation, ValueKind::Float, RestoreSlot::ProfitInformation},
}};
// clang-format on
static_assert(kRestorePositions[kRestoreTierPosition].slot == RestoreSlot::Tier);
static_assert(kRestorePositions[kRestoreHousePosition].slot == RestoreSlot::House);

// The reply of the texts of every position, in order.
std::string restore_reply_text(const std::array<std::string, kRestoreFields>& values);

}  // namespace homerig
