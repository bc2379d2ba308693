#pragma once
// Pictures of image objects: <images_dir>/<name>.png, else <name>.bmp, loaded on first use into
// textures of one renderer and kept until the cache dies.

#include <SDL.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace homerig {

class ImageCache {
 public:
  // `renderer` must outlive the cache.
  ImageCache(SDL_Renderer* renderer, std::string images_dir)
      : renderer_(renderer), dir_(std::move(images_dir)) {}
  ~ImageCache();
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The texture of the named picture, nullptr when there is none (a missing file is remembered,
  // not retried every frame). Names with a path separator are refused.
  SDL_Texture* get(std::string_view name);

 private:
  SDL_Texture* load(const std::string& name);

  SDL_Renderer* renderer_;
  std::string dir_;
  std::unordered_map<std::string, SDL_Texture*> textures_;
};

}  // namespace homerig
