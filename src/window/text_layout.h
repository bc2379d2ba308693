#pragma once
// Where the lines of an object's text go in its rect, as the drawer draws them: its own lines, or
// wrapped at the rect's width, each shortened with "…" where it does not fit (text_fit.h).

#include <string>
#include <vector>

#include "window/draw_style.h"
#include "window/imgui_backends.h"

namespace homerig {

struct TextLayout {
  std::vector<std::string> lines;
  float line_height = 0.0f;
  float first_baseline_y = 0.0f;  // the top of the first line, from the rect's top
  bool shortened = false;         // a line lost characters to a "…"
};

// The lines of `text` in a `w` x `h` rect at `size` canvas units of `font`. A button keeps its
// label off its rounded edges.
TextLayout lay_out_text(const std::string& text, const DrawStyle& style, ObjectKind kind, float w,
                        float h, float size, ImFont* font);

// The room a button leaves its label on each side.
inline constexpr float kButtonLabelMargin = 6.0f;

}  // namespace homerig
