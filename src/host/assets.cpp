#include "host/assets.h"

#include <filesystem>
#include <system_error>

namespace homerig {
namespace {

namespace fs = std::filesystem;

std::string find_assets_dir() {
  std::error_code ec;
  const fs::path executable = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // HOMERIG_INSTALLED_ASSETS: the install's data folder relative to its bin folder.
    const fs::path installed =
        (executable.parent_path() / HOMERIG_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_directory(installed / "screens", ec)) return installed.string();
  }
  return HOMERIG_ASSETS_DIR;
}

}  // namespace

const std::string& assets_dir() {
  static const std::string dir = find_assets_dir();
  return dir;
}

}  // namespace homerig
