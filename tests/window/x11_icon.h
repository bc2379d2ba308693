#pragma once
// The icon an X11 window shows its desktop, read back from the window (apart from the test file,
// since Xlib's macros clash with GoogleTest's names).

#include <SDL.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace homerig {

// _NET_WM_ICON of the window: width, height, then ARGB pixels row by row. nullopt when the
// window is not an X11 window; empty when it has no icon.
std::optional<std::vector<std::uint32_t>> x11_window_icon(SDL_Window* window);

}  // namespace homerig
