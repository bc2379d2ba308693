/*
 * Holds one text per setting in an array indexed by SettingId, filled with the table's defaults on
 * construction. Names are turned into ids by a search of the table, and writes by name or from a
 * config file end in the same store by id. Numbers are kept as text and read as integers only on
 * request.
 */
#include "engine/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "wire/assert.h"
#include "wire/value_text.h"

namespace homerig {

namespace {

// Ids must run from 0 without gaps or repeats, one row each, so that the constructor gives every
// slot of values_ its default. Swapping two rows stops the build.
constexpr bool defs_in_id_order() {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    if (static_cast<std::size_t>(kSettingDefs[i].id) != i) return false;
  }
  return true;
}
static_assert(defs_in_id_order(), "kSettingDefs lists the settings in the order of SettingId");

std::size_t index_of(SettingId id) {
  const auto i = static_cast<std::size_t>(id);
  HOMERIG_ASSERT(i < kSettingCount, "a setting id outside the table");
  return i;
}

}  // namespace

std::optional<SettingId> find_setting(std::string_view name) {
  for (const SettingDef& def : kSettingDefs) {
    if (def.name == name) return def.id;
  }
  return std::nullopt;
}

GameSettings::GameSettings() {
  for (const SettingDef& def : kSettingDefs) values_[index_of(def.id)] = def.default_value;
}

bool GameSettings::set(std::string_view name, std::string_view value) {
  const auto id = find_setting(name);
  if (!id) return false;
  set(*id, value);
  return true;
}

void GameSettings::set(SettingId id, std::string_view value) { values_[index_of(id)] = value; }

const std::string& GameSettings::get(SettingId id) const { return values_[index_of(id)]; }

// A caller cannot tell a stored "0" from a text that is not an integer.
int GameSettings::get_int(SettingId id) const { return read_int_text(get(id)).value_or(0); }

std::optional<std::string> GameSettings::load_file(const std::string& path) {
  std::ifstream in(path);
  if (!in) return path + ": cannot open the config file";
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(in);
  } catch (const nlohmann::json::exception& e) {  // 1e999 throws out_of_range, not parse_error
    return path + ": not valid JSON: " + e.what();
  }
  if (!doc.is_object()) return path + ": the config file must hold one JSON object";
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    std::string text;
    // The number 8080 is stored as "8080"; a fraction, a boolean, null or a nested value is
    // refused.
    if (it.value().is_string())
      text = it.value().get<std::string>();
    else if (it.value().is_number_integer())
      text = std::to_string(it.value().get<long long>());
    else
      return path + ": setting \"" + it.key() + "\" must be a text or an integer";
    // Values are stored as the loop goes, so those set before a refused field stay set.
    if (!set(it.key(), text)) return path + ": unknown setting \"" + it.key() + "\"";
  }
  return std::nullopt;
}

}  // namespace homerig
