/*
 * Quotes a value byte by byte: a newline becomes \x0a, while bytes from 128 up pass unchanged.
 */
#include "storage/dump_text.h"

#include <cstdio>

namespace homerig {

void append_dump_text(std::string& out, std::string_view bytes) {
  out += '\'';
  for (const char ch : bytes) {
    // Where char is signed, those bytes would otherwise be negative and count as control bytes.
    const auto c = static_cast<unsigned char>(ch);
    if (c < 32 || c == '\'' || c == '\\' || c == 127) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
      out += escaped;
    } else {
      out += ch;
    }
  }
  out += '\'';
}

}  // namespace homerig
