/*
 * Turns the loosely typed style JSON of a screen object into a DrawStyle. resolve_style starts
 * from the defaults of the object's kind and lets each usable entry overwrite one field, so a
 * malformed entry leaves the default standing. Colors go through parse_color, which brings the
 * text and array forms into the same packed layout. No state is kept here, so a result depends on
 * the arguments alone.
 */
#include "platform/sdl/draw_style.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace homerig {

namespace {

// Nothing is masked, so each part must already lie in 0..255 or it spills into the next channel.
// pack(0x3A, 0x6E, 0xA5, 0xFF) gives 0xFFA56E3A.
PackedColor pack(unsigned r, unsigned g, unsigned b, unsigned a) {
  return (a << 24) | (b << 16) | (g << 8) | r;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

DrawStyle defaults(ObjectKind kind) {
  DrawStyle s;
  switch (kind) {
    case ObjectKind::Button:
      s.background = pack(0x3A, 0x6E, 0xA5, 0xFF);
      s.radius = 10.0f;
      s.align = Align::Center;
      break;
    case ObjectKind::Input:
      s.background = pack(0xF4, 0xF4, 0xF4, 0xFF);
      s.color = pack(0x10, 0x10, 0x10, 0xFF);
      s.radius = 6.0f;
      break;
    case ObjectKind::Bar:
      s.background = pack(0x33, 0x36, 0x40, 0xFF);
      s.radius = 4.0f;
      break;
    case ObjectKind::Body:
      s.background = pack(0x8D, 0x6E, 0x63, 0xFF);
      break;
    case ObjectKind::Panel:
    case ObjectKind::Text:
    case ObjectKind::Image:
      break;
  }
  return s;
}

}  // namespace

std::optional<PackedColor> parse_color(const nlohmann::json& value) {
  if (value.is_string()) {
    const std::string text = value.get<std::string>();
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    unsigned parts[4] = {0, 0, 0, 0xFF};
    // i steps over digit pairs and i / 2 is the part they fill: i = 2 reads characters 3 and 4
    // into green. The size check above keeps i + 2 in bounds, and with six digits the alpha stays
    // 0xFF.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
      const int hi = hex_digit(text[i + 1]);
      const int lo = hex_digit(text[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      parts[i / 2] = static_cast<unsigned>(hi * 16 + lo);
    }
    return pack(parts[0], parts[1], parts[2], parts[3]);
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    unsigned parts[4] = {0, 0, 0, 0xFF};
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return std::nullopt;
      // Clamped before the cast, since converting a double outside unsigned's range is undefined.
      // 300 becomes 255, and 127.9 is cut to 127.
      parts[i] = static_cast<unsigned>(std::clamp(value[i].get<double>(), 0.0, 255.0));
    }
    return pack(parts[0], parts[1], parts[2], parts[3]);
  }
  return std::nullopt;
}

DrawStyle resolve_style(ObjectKind kind, const nlohmann::json& style) {
  DrawStyle s = defaults(kind);
  if (!style.is_object()) return s;
  auto color = [&](const char* key, PackedColor& out) {
    if (auto it = style.find(key); it != style.end())
      if (auto c = parse_color(*it)) out = *c;
  };
  // Numbers out of range are pulled to the nearer limit instead of being ignored: a font_size of
  // 500 draws at 200.
  auto number = [&](const char* key, float& out, float low, float high) {
    if (auto it = style.find(key); it != style.end() && it->is_number())
      out = std::clamp(it->get<float>(), low, high);
  };
  color("color", s.color);
  color("background", s.background);
  color("border", s.border);
  color("bar_color", s.bar_color);
  number("font_size", s.font_size, 6.0f, 200.0f);
  number("radius", s.radius, 0.0f, 480.0f);
  if (auto it = style.find("align"); it != style.end() && it->is_string()) {
    const std::string a = it->get<std::string>();
    if (a == "left") s.align = Align::Left;
    if (a == "center") s.align = Align::Center;
    if (a == "right") s.align = Align::Right;
  }
  if (auto it = style.find("wrap"); it != style.end() && it->is_boolean()) s.wrap = it->get<bool>();
  return s;
}

PackedColor with_alpha(PackedColor color, float alpha) {
  // The factor is clamped, so the product stays within one byte and the shift below cannot reach
  // the color bits. Alpha 0xFF at 0.5 is 127.5, which rounds to 0x80.
  const float a = static_cast<float>(color >> 24) * std::clamp(alpha, 0.0f, 1.0f);
  return (color & 0x00FFFFFFu) | (static_cast<PackedColor>(std::lround(a)) << 24);
}

}  // namespace homerig
