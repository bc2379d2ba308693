#include "handlers/names.h"

#include <cstdint>

namespace homerig {
namespace {

// The code point of the sequence starting at text[i], with i moved past it; nullopt for a byte
// sequence that is not UTF-8 in its shortest form.
std::optional<char32_t> next_code_point(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;  // the smallest code point that needs this many bytes
  if (lead < 0x80) {
    ++i;
    return lead;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return std::nullopt;  // a continuation byte first, C0/C1 (always overlong), or past U+10FFFF
  }
  if (text.size() - i < length) return std::nullopt;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  i += length;
  return value;
}

}  // namespace

std::optional<std::string_view> name_refusal(std::string_view name) {
  if (name.empty()) return "empty name";
  if (name.size() > kMaxNameBytes) return "name too long";
  for (std::size_t i = 0; i < name.size();) {
    const auto c = next_code_point(name, i);
    if (!c) return "name not UTF-8";
    if (*c < 0x20 || (*c >= 0x7F && *c <= 0x9F)) return "control character in name";
  }
  return std::nullopt;
}

}  // namespace homerig
