#pragma once
// The game's font in a few sizes, with the glyphs its texts need: Latin with its first extension
// (Đ), Cyrillic and the currency signs (₿). The sizes are in canvas units; their glyphs are
// baked at the pixels per canvas unit the window shows, so text stays sharp at any window size.

#include <string>
#include <vector>

#include "window/font_lookup.h"
#include "window/imgui_backends.h"

namespace homerig {

class FontSet {
 public:
  // Chooses the first of `candidates` that ImGui can load and bakes it at one pixel per canvas
  // unit; with none, ImGui's built-in font (no Cyrillic) stands in and `used_file()` is empty.
  // Must run outside an ImGui frame, and the FontSet must outlive the ImGui context (the atlas
  // keeps a pointer to the glyph ranges).
  void load(const std::vector<FontFile>& candidates);

  // Bakes the glyphs again for `pixels_per_unit` when it differs from the baked scale by a step
  // (a quarter pixel; larger scales round up). True when the atlas changed: the renderer's font
  // texture must then be made anew. Outside an ImGui frame only; earlier ImFont pointers die.
  bool bake_for(float pixels_per_unit);
  float baked_scale() const { return scale_; }

  // The font closest to `size` canvas units; draw it at `size`. While pushed as the current font,
  // it shows `size` units at a window font scale of 1 / baked_scale().
  ImFont* nearest(float size) const;
  const std::string& used_file() const { return file_.path; }

  // The scale bake_for() bakes `pixels_per_unit` at.
  static float step_for(float pixels_per_unit);

 private:
  bool bake(const FontFile& file, float scale);

  ImVector<ImWchar> ranges_;
  std::vector<std::pair<float, ImFont*>> fonts_;  // (size in canvas units, font)
  FontFile file_;
  float scale_ = 0.0f;
};

}  // namespace homerig
