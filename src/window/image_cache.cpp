/*
 * Maps picture names to textures that the cache owns and destroys with itself. A name not yet in
 * the map is resolved once and its outcome stored, null included, so later calls are a plain
 * lookup.
 */
#include "window/image_cache.h"

#include <stb_image.h>

#include <filesystem>

namespace homerig {

ImageCache::~ImageCache() {
  for (auto& [name, texture] : textures_)
    if (texture) SDL_DestroyTexture(texture);
}

SDL_Texture* ImageCache::get(std::string_view name) {
  if (name.empty()) return nullptr;
  const std::string key(name);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  SDL_Texture* texture = nullptr;
  // A name that is refused here still gets a null entry, just as a missing picture does.
  if (key.find('/') == std::string::npos && key != "..") texture = load(key);
  textures_.emplace(key, texture);
  return texture;
}

SDL_Texture* ImageCache::load(const std::string& name) {
  const std::string base = dir_ + "/" + name;
  SDL_Surface* surface = nullptr;
  unsigned char* pixels = nullptr;
  std::error_code ec;
  // The .bmp is tried only when no .png exists; a .png that fails to decode gives null.
  if (std::filesystem::exists(base + ".png", ec)) {
    int w = 0, h = 0, channels = 0;
    pixels = stbi_load((base + ".png").c_str(), &w, &h, &channels, 4);
    // The surface borrows these pixels without copying them, so they are freed only after the
    // surface is gone.
    if (pixels)
      surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  } else if (std::filesystem::exists(base + ".bmp", ec)) {
    surface = SDL_LoadBMP((base + ".bmp").c_str());
  }
  SDL_Texture* texture = nullptr;
  if (surface) {
    texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_FreeSurface(surface);
  }
  if (pixels) stbi_image_free(pixels);
  return texture;
}

}  // namespace homerig
