#pragma once
// What a command line names for the game to read before it starts: the settings and the screens.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/screen_loader.h"
#include "engine/settings.h"

namespace homerig {

// The config file (when named), then each NAME=VALUE over it; the first error's text.
std::optional<std::string> apply_settings(
    GameSettings& settings, const std::string& config_path,
    const std::vector<std::pair<std::string, std::string>>& overrides);

// The config file a played game reads: `given` (--config) when named, else the player's own
// default_config_path() when it exists, else none (empty). Scripts read only what they name.
std::string config_to_read(const std::string& given);

// Every screen of `dirs` (the built-in screens when empty) into `catalog`; the first error's
// text. With `skip_missing` a folder that does not exist is passed over instead.
std::optional<std::string> load_screens(ScreenCatalog& catalog, const Registry& registry,
                                        std::vector<std::string> dirs, bool skip_missing);

}  // namespace homerig
