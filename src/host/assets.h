#pragma once
// Where the game's assets (screens, images, sounds) are at run time.

#include <string>

namespace homerig {

// The installed assets beside the executable (PREFIX/share/homerig for PREFIX/bin/homerig, as the
// install rules lay them out) when they are there; otherwise the source tree's assets folder, so a
// build runs from its build folder without being installed. Looked up on the first call.
const std::string& assets_dir();

}  // namespace homerig
