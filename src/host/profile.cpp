/*
 * Works out where the player's files live and keeps two games off one profile. Folders come from
 * an XDG variable, then HOME, then the relative .homerig. A session calls ensure_dir first,
 * because the lock and the secret are files inside that folder, and takes the ProfileLock before
 * it reads or makes the secret, so two games starting together do not both make one.
 */
#include "host/profile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

namespace homerig {

namespace {

// The folder an XDG base-directory variable names, else its default under the home folder.
std::string xdg_dir(const char* variable, const char* under_home) {
  // A variable set to an empty text counts as unset and falls through to the next choice.
  if (const char* xdg = std::getenv(variable); xdg && *xdg) return std::string(xdg) + "/homerig";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + under_home + "/homerig";
  return ".homerig";
}

}  // namespace

std::string default_data_dir() { return xdg_dir("XDG_DATA_HOME", "/.local/share"); }

std::optional<std::string> ensure_dir(const std::string& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return dir + ": cannot create the profile folder: " + ec.message();
  return std::nullopt;
}

std::string store_path(const std::string& dir) { return dir + "/profile.sqlite"; }

std::string default_config_path() {
  return xdg_dir("XDG_CONFIG_HOME", "/.config") + "/config.json";
}

std::string default_state_dir() { return xdg_dir("XDG_STATE_HOME", "/.local/state"); }

std::unique_ptr<ProfileLock> ProfileLock::take(const std::string& dir, std::string& error) {
  const std::string path = dir + "/lock";
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = path + ": cannot open the profile lock: " + std::strerror(errno);
    return nullptr;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // Kept before close, which may change errno, because the message below depends on it.
    const int cause = errno;
    ::close(fd);
    error = cause == EWOULDBLOCK
                ? dir + ": already running: another homerig is playing this profile"
                : path + ": cannot lock the profile: " + std::strerror(cause);
    return nullptr;
  }
  return std::unique_ptr<ProfileLock>(new ProfileLock(fd));
}

// Closing the descriptor drops the flock. The lock file stays behind, so its presence does not
// mean that a game is running.
ProfileLock::~ProfileLock() { ::close(fd_); }

std::optional<std::string> load_or_create_install_secret(const std::string& dir, std::string& out) {
  const std::string path = dir + "/install_secret";
  {
    std::ifstream in(path);
    std::string line;
    // A first line under 32 characters is not accepted, and a new secret then replaces the file.
    if (in && std::getline(in, line) && line.size() >= 32) {
      out = line;
      return std::nullopt;
    }
  }
  std::random_device device;
  static const char kHex[] = "0123456789abcdef";
  std::string secret;
  for (int i = 0; i < 16; ++i) {
    const unsigned v = device();
    // Lowest byte first, high digit before low: 0x12345678 gives 78563412. Sixteen rounds of eight
    // digits make 128 characters, well over the 32 that reading asks for.
    for (int b = 0; b < 4; ++b)
      secret += kHex[(v >> (b * 8 + 4)) & 0xF], secret += kHex[(v >> (b * 8)) & 0xF];
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd < 0) return path + ": cannot write the install secret: " + std::strerror(errno);
  const std::string line = secret + "\n";
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::fsync(fd);
  ::close(fd);
  if (!ok) return path + ": cannot write the install secret";
  out = secret;
  return std::nullopt;
}

}  // namespace homerig
