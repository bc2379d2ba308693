/*
 * Builds the style an object is drawn with in two layers: a base chosen by kind, then the entries
 * the object sets itself. It keeps no state, so equal arguments give equal results.
 */
#include "window/draw_style.h"

#include <algorithm>
#include <cmath>

namespace homerig {

namespace {

// Panel, Text and Image keep the struct's own initial values, so they get no fill unless their
// style sets one.
DrawStyle defaults(ObjectKind kind) {
  DrawStyle s;
  switch (kind) {
    case ObjectKind::Button:
      s.background = pack_color(0x3A, 0x6E, 0xA5, 0xFF);
      s.radius = 10.0f;
      s.align = Align::Center;
      break;
    case ObjectKind::Input:
      s.background = pack_color(0xF4, 0xF4, 0xF4, 0xFF);
      s.color = pack_color(0x10, 0x10, 0x10, 0xFF);
      s.radius = 6.0f;
      break;
    case ObjectKind::Bar:
      s.background = pack_color(0x33, 0x36, 0x40, 0xFF);
      s.radius = 4.0f;
      break;
    case ObjectKind::Body:
      s.background = pack_color(0x8D, 0x6E, 0x63, 0xFF);
      break;
    case ObjectKind::Panel:
    case ObjectKind::Text:
    case ObjectKind::Image:
      break;
  }
  return s;
}

}  // namespace

DrawStyle resolve_style(ObjectKind kind, const ObjectStyle& style) {
  DrawStyle s = defaults(kind);
  s.color = style.color.value_or(s.color);
  s.background = style.background.value_or(s.background);
  s.border = style.border.value_or(s.border);
  s.bar_color = style.bar_color.value_or(s.bar_color);
  // Only a size the object sets is bounded: 300 becomes 200, while an absent one leaves the
  // default untouched.
  if (style.font_size) s.font_size = std::clamp(*style.font_size, 6.0f, 200.0f);
  if (style.radius) s.radius = std::clamp(*style.radius, 0.0f, 480.0f);
  s.align = style.align.value_or(s.align);
  s.wrap = style.wrap.value_or(s.wrap);
  return s;
}

PackedColor with_alpha(PackedColor color, float alpha) {
  // Alpha is the top byte, so 0xFF50AF4C at 0.5 gives 127.5, rounded to 128, and the result is
  // 0x8050AF4C.
  const float a = static_cast<float>(color >> 24) * std::clamp(alpha, 0.0f, 1.0f);
  return (color & 0x00FFFFFFu) | (static_cast<PackedColor>(std::lround(a)) << 24);
}

}  // namespace homerig
