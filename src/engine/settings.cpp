#include "engine/settings.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace homerig {

Settings::Settings() {
  for (const SettingDef& def : kSettingDefs)
    values_.emplace(std::string(def.name), std::string(def.default_value));
}

bool Settings::set(std::string_view name, std::string_view value) {
  auto it = values_.find(name);
  if (it == values_.end()) return false;
  it->second = std::string(value);
  return true;
}

const std::string& Settings::get(std::string_view name) const {
  static const std::string empty;
  auto it = values_.find(name);
  return it == values_.end() ? empty : it->second;
}

int Settings::get_int(std::string_view name) const {
  try {
    return std::stoi(get(name));
  } catch (...) {
    return 0;
  }
}

std::optional<std::string> Settings::load_file(const std::string& path) {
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
    if (it.value().is_string())
      text = it.value().get<std::string>();
    else if (it.value().is_number_integer())
      text = std::to_string(it.value().get<long long>());
    else
      return path + ": setting \"" + it.key() + "\" must be a text or an integer";
    if (!set(it.key(), text)) return path + ": unknown setting \"" + it.key() + "\"";
  }
  return std::nullopt;
}

}  // namespace homerig
