#pragma once
// The player's profile folder: where the store file and the install secret live.

#include <memory>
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

// $XDG_CONFIG_HOME/homerig/config.json, else $HOME/.config/homerig/config.json: the settings a
// played game reads when no --config names a file.
std::string default_config_path();

// $XDG_STATE_HOME/homerig, else $HOME/.local/state/homerig: where the debug log goes.
std::string default_state_dir();

// Held while a game plays the profile in a folder, so that a second game on the same profile
// stops instead of writing the same store: an exclusive flock on "<dir>/lock", which the system
// drops with the process however it ends.
class ProfileLock {
 public:
  // nullptr and `error` set when another game holds the profile or the lock file cannot open.
  static std::unique_ptr<ProfileLock> take(const std::string& dir, std::string& error);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

 private:
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace homerig
