#pragma once
// How an object is drawn: the style entries of its screen-file object over defaults per kind.
// The keys are listed in docs/screens.md; the screen loader reads them (ObjectStyle).

#include "engine/object_style.h"
#include "engine/screen_object.h"

namespace homerig {

struct DrawStyle {
  PackedColor color = 0xFFFFFFFF;      // text
  PackedColor background = 0;          // fill of the rect; 0 draws none
  PackedColor border = 0;              // outline of the rect; 0 draws none
  PackedColor bar_color = 0xFF50AF4C;  // the filled share of a bar
  float font_size = 24.0f;
  float radius = 0.0f;  // corner rounding
  Align align = Align::Left;
  bool wrap = false;  // break long text into lines at the rect's width
};

// Defaults of the kind, then every entry `style` has, the sizes bounded to what draws well. Cheap
// enough to call for every object in every frame.
DrawStyle resolve_style(ObjectKind kind, const ObjectStyle& style);

// The color with its alpha multiplied by `alpha` (0..1).
PackedColor with_alpha(PackedColor color, float alpha);

}  // namespace homerig
