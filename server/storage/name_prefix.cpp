/*
 * Works on copies, byte by byte: one function lowers ASCII letters, the other raises the last byte
 * that can still grow.
 */
#include "storage/name_prefix.h"

namespace homerig {

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::optional<std::string> prefix_end(std::string_view prefix) {
  std::string end(prefix);
  while (!end.empty() && static_cast<unsigned char>(end.back()) == 0xFF) end.pop_back();
  if (end.empty()) return std::nullopt;
  // The byte is below 0xFF here, so it cannot wrap: "ab\xFF" was cut to "ab" and becomes "ac".
  end.back() = static_cast<char>(static_cast<unsigned char>(end.back()) + 1);
  return end;
}

}  // namespace homerig
