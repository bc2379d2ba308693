/*
 * Settles which config file to read, applies it with the command line's overrides, and loads the
 * screen folders. Success is nullopt and a failure is its text; a failure ends the work at once
 * and nothing already applied or loaded is undone.
 */
#include "host/game_files.h"

#include <filesystem>

#include "host/assets.h"
#include "host/profile.h"

namespace homerig {

std::optional<std::string> apply_settings(
    GameSettings& settings, const std::string& config_path,
    const std::vector<std::pair<std::string, std::string>>& overrides) {
  if (!config_path.empty()) {
    if (auto e = settings.load_file(config_path)) return e;
  }
  // Set in list order, so when a name is given twice the later value is the last one handed to
  // set.
  for (const auto& [name, value] : overrides) {
    if (!settings.set(name, value)) return "unknown setting \"" + name + "\"";
  }
  return std::nullopt;
}

std::string config_to_read(const std::string& given) {
  if (!given.empty()) return given;
  std::string path = default_config_path();
  std::error_code ec;
  // A folder or a file it cannot stat is still named, so that reading it says what is wrong.
  if (std::filesystem::exists(path, ec) || ec) return path;
  return {};
}

std::optional<std::string> load_screens(ScreenCatalog& catalog, const Registry& registry,
                                        std::vector<std::string> dirs, bool skip_missing) {
  // dirs is passed by value, so adding the default folder leaves the caller's list as it was.
  if (dirs.empty()) dirs.push_back(assets_dir() + "/screens");
  for (const std::string& dir : dirs) {
    if (skip_missing && !std::filesystem::exists(dir)) continue;
    if (auto e = catalog.load_dir(dir, registry)) return e;
  }
  return std::nullopt;
}

}  // namespace homerig
