#pragma once
// The "style" entries of a screen-file object, read once by the screen loader. The logic never
// reads them; the drawing platform lays them over its defaults for the object's kind. The keys and
// their values are listed in docs/screens.md.

#include <cstdint>
#include <optional>
#include <string>

namespace homerig {

// 0xAABBGGRR, the packing ImGui's draw lists take.
using PackedColor = std::uint32_t;

constexpr PackedColor pack_color(unsigned r, unsigned g, unsigned b, unsigned a) {
  return (a << 24) | (b << 16) | (g << 8) | r;
}

enum class Align { Left, Center, Right };

// Each entry is empty when the file leaves it out or gives it a value of the wrong form (the
// loader ignores those, and unknown keys, so a file written for a later drawer still loads).
// Numbers are kept as written: the drawer bounds them.
struct ObjectStyle {
  std::optional<PackedColor> color;       // text
  std::optional<PackedColor> background;  // fill of the rect
  std::optional<PackedColor> border;      // outline of the rect
  std::optional<PackedColor> bar_color;   // the filled share of a bar
  std::optional<float> font_size;
  std::optional<float> radius;  // corner rounding
  std::optional<Align> align;
  std::optional<bool> wrap;  // break long text into lines at the rect's width
  // A keyboard key (SDL's name, lower case: "space") whose press taps the object while it is
  // visible; empty for none.
  std::string key;
  // The unit the drawer shows after a text that is one bare number ("₿" beside a balance shown
  // without one); empty for none.
  std::string unit;
  // An input that takes a number: a phone shows its number keyboard for it.
  bool numeric = false;
};

}  // namespace homerig
