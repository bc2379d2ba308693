#pragma once
// Where the 540 x 960 canvas of the screens lands in the window. The screens are laid out and
// hit-tested in canvas units; the drawing is scaled to the window's pixels, so text and edges are
// drawn at the size they are shown instead of being a small picture stretched.

#include "engine/screen_def.h"
#include "window/damage.h"
#include "window/imgui_backends.h"
#include "window/tap_target.h"

namespace homerig {

inline constexpr int kCanvasWidth = kScreenWidth;
inline constexpr int kCanvasHeight = kScreenHeight;

struct CanvasView {
  Letterbox window;  // canvas units -> window coordinates, which mouse events use
  Letterbox pixels;  // canvas units -> the renderer's pixels (more than the window's on HiDPI)

  // The canvas fitted into a window of `window_w` x `window_h` whose drawable is `pixels_w` x
  // `pixels_h` pixels.
  static CanvasView fit(float window_w, float window_h, float pixels_w, float pixels_h);
};

// Moves an ImGui frame drawn in canvas units onto a target of `target_w` x `target_h` pixels
// through `to_pixels`: every vertex and clip rect, so the renderer backend draws 1:1 pixels.
// Unless `only` is all of it, every clip rect is cut to `only` (canvas units, widened to whole
// pixels): the rest of the target keeps what it has.
void place_on_target(ImDrawData& data, const Letterbox& to_pixels, float target_w, float target_h,
                     const Damage& only = Damage{.all = true});

}  // namespace homerig
