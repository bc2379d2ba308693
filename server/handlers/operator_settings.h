#pragma once
// The server-wide values the operator sets, kept in the database (StorageTx::setting): one table
// of key, default, accepted values, the admin verb that writes them and what they mean. Handlers
// read the values and their defaults through it; the admin verbs are made from it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "storage/storage.h"

namespace homerig {

// The rows of the table, in its order.
enum class OperatorSetting {
  Course,
  CourseDrift,
  CourseDriftHours,
  AdsNetwork,
  MinVersion,
  BanReal,
  LeaderboardPeriod,
};

struct OperatorSettingRow {
  OperatorSetting id;
  std::string_view key;            // in the database's settings
  std::string_view default_value;  // what handlers read while the operator set nothing
  bool whole;                      // a whole number in [min, max]; false: any text
  std::int32_t min;
  std::int32_t max;
  std::string_view form;  // the accepted values in words, for the verb's usage
  // The admin verb. Rows that share a verb are next to each other and take one argument each, in
  // table order; the first of them describes the verb.
  std::string_view verb;
  std::string_view argument;  // the argument's name in the verb's usage
  std::string_view description;
};

std::span<const OperatorSettingRow> operator_settings();
const OperatorSettingRow& operator_setting(OperatorSetting id);

// An integer argument of an admin verb (a setting's value, a player code, a ban state), written
// exactly as the server writes integers ("5", "-5"; not "+5", "007" or " 5"). nullopt when none.
std::optional<std::int32_t> admin_int(std::string_view text);

// Whether the operator may set the row to this text.
bool accepts(const OperatorSettingRow& row, std::string_view value);

// The text the operator set, or the row's default when nothing was set.
std::string setting_text(StorageTx& tx, OperatorSetting id);
// The same read as a whole number; the row's default when the text is none.
std::int32_t setting_int(StorageTx& tx, OperatorSetting id);

}  // namespace homerig
