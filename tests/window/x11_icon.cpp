/*
 * Reads a window's icon property back from the X server, through the display and window handles
 * SDL exposes, and narrows each item to 32 bits.
 */
#include "x11_icon.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace homerig {

std::optional<std::vector<std::uint32_t>> x11_window_icon(SDL_Window* window) {
  SDL_SysWMinfo info;
  // SDL reads this version to learn which struct layout the caller has, so it must be set before
  // the query.
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
  Display* display = info.info.x11.display;
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, left = 0;
  unsigned char* data = nullptr;
  std::vector<std::uint32_t> icon;
  const Atom name = XInternAtom(display, "_NET_WM_ICON", False);
  if (XGetWindowProperty(display, info.info.x11.window, name, 0, 1L << 20, False, XA_CARDINAL,
                         &type, &format, &count, &left, &data) == Success &&
      data && format == 32) {
    // Xlib hands 32-bit items as longs.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) icon.push_back(static_cast<std::uint32_t>(values[i]));
  }
  // Freed whatever the format, since Xlib allocated it.
  if (data) XFree(data);
  return icon;
}

}  // namespace homerig
