#pragma once
// The picture the desktop shows for the game's window (task bar, window switcher).

#include <SDL.h>

#include <string>

namespace homerig {

// Sets the PNG at `path` as the window's icon; a missing or unreadable file leaves SDL's default.
void set_window_icon(SDL_Window* window, const std::string& path);

}  // namespace homerig
