#pragma once
// The version of the game and its server: what `--version` prints, what the start screen shows
// and what the game reports to the server's version check. One number, set by the build
// (project(... VERSION) in CMakeLists.txt).

#include <string_view>

namespace homerig {

inline constexpr std::string_view kGameVersion = HOMERIG_VERSION;

}  // namespace homerig
