/*
 * Decodes an image file to four-channel pixels, wraps them in a temporary SDL surface and gives
 * that to the window as its icon.
 */
#include "window/window_icon.h"

#include <stb_image.h>

namespace homerig {

void set_window_icon(SDL_Window* window, const std::string& path) {
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
  if (!pixels) return;
  if (SDL_Surface* surface =
          SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
    SDL_FreeSurface(surface);
  }
  // Released after the surface, which borrows these pixels instead of copying them.
  stbi_image_free(pixels);
}

}  // namespace homerig
