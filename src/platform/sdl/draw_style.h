#pragma once
// How an object is drawn: the style entries of its screen-file object over defaults per kind.
// The keys read here are listed in docs/screens.md.

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/screen_object.h"

namespace homerig {

// 0xAABBGGRR, the packing ImGui's draw lists take.
using PackedColor = std::uint32_t;

enum class Align { Left, Center, Right };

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

// "#rrggbb", "#rrggbbaa" or [r, g, b] / [r, g, b, a] with 0..255 parts; nullopt otherwise.
std::optional<PackedColor> parse_color(const nlohmann::json& value);

// Defaults of the kind, then every recognised entry of `style`; unknown keys and bad values are
// ignored so a screen file written for a later drawer still draws.
DrawStyle resolve_style(ObjectKind kind, const nlohmann::json& style);

// The color with its alpha multiplied by `alpha` (0..1).
PackedColor with_alpha(PackedColor color, float alpha);

}  // namespace homerig
