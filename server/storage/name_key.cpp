#include "storage/name_key.h"

#include <cstddef>

namespace homerig {
namespace {

bool even(char32_t c) { return c % 2 == 0; }

// The lower-case partner of an upper-case letter, or the letter itself.
char32_t lowered(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 0x20;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 0x20;  // Latin-1, but for the multiplication sign
  // Latin Extended-A: pairs, upper case first; the runs differ in which of the two is even.
  if ((c >= 0x100 && c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
    return even(c) ? c + 1 : c;
  if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return even(c) ? c : c + 1;
  if (c == 0x178) return 0xFF;
  if (c >= 0x391 && c <= 0x3AB) return c == 0x3A2 ? c : c + 0x20;  // Greek
  if (c >= 0x400 && c <= 0x40F) return c + 0x50;                   // Cyrillic Ѐ to Џ
  if (c >= 0x410 && c <= 0x42F) return c + 0x20;                   // Cyrillic А to Я
  if ((c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF)) return even(c) ? c + 1 : c;
  return c;
}

// The code point starting at text[i] and its length in bytes; length 0 for bytes that do not
// start a well-formed sequence of at most three bytes (nothing this file lowers needs more).
struct Decoded {
  char32_t value = 0;
  std::size_t length = 0;
};

Decoded decode(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return {lead, 1};
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                                                            : 0;
  if (length == 0 || text.size() - i < length) return {};
  char32_t value = lead & (length == 2 ? 0x1F : 0x0F);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(i + k) & 0x3F);
  }
  if (value < (length == 2 ? 0x80u : 0x800u) || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {value, length};
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string name_key(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (std::size_t i = 0; i < name.size();) {
    const Decoded d = decode(name, i);
    if (d.length == 0) {
      key += name[i++];
      continue;
    }
    // Each pair lowered here keeps its length in bytes, so a key is as long as its name.
    append_utf8(key, lowered(d.value));
    i += d.length;
  }
  return key;
}

}  // namespace homerig
