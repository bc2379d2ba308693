#pragma once
// The game's font in a few baked sizes, with the glyphs its texts need: Latin with its first
// extension (Đ), Cyrillic and the currency signs (₿).

#include <string>
#include <vector>

#include "platform/sdl/imgui_backends.h"

namespace homerig {

class FontSet {
 public:
  // Adds the fonts to the current ImGui context's atlas. The first readable file of `candidates`
  // is used; with none, ImGui's built-in font (no Cyrillic) stands in and `used_file()` is empty.
  // Must run before the renderer backend builds the atlas texture, and the FontSet must outlive
  // the ImGui context (the atlas keeps a pointer to the glyph ranges).
  void load(const std::vector<std::string>& candidates);

  // The baked font closest to `size` pixels; draw it at `size`.
  ImFont* nearest(float size) const;
  const std::string& used_file() const { return file_; }

 private:
  ImVector<ImWchar> ranges_;
  std::vector<std::pair<float, ImFont*>> fonts_;
  std::string file_;
};

}  // namespace homerig
