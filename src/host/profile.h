#pragma once
// The player's profile folder: where the store file and the install secret live.

#include <optional>
#include <string>

namespace homerig {

// $XDG_DATA_HOME/homerig, else $HOME/.local/share/homerig.
std::string default_data_dir();

// Creates the folder (and parents) with owner-only access; an error text on failure.
std::optional<std::string> ensure_dir(const std::string& dir);

// The per-install secret sent with every request: made once from the system's random source and
// kept in "<dir>/install_secret" readable by the owner only. Never logged.
std::optional<std::string> load_or_create_install_secret(const std::string& dir, std::string& out);

std::string store_path(const std::string& dir);

}  // namespace homerig
