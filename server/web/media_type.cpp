/*
 * Two independent checks on the text of a file name; neither touches the disk nor keeps state. The
 * first looks up the last extension in a fixed table, the second searches the dot-separated parts
 * between the first and last dot of the base name for a hash.
 */
#include "web/media_type.h"

#include <array>
#include <utility>

namespace homerig {

std::string_view media_type(std::string_view file_name) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> kTypes{{
      {".html", "text/html; charset=utf-8"},
      {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"},
      {".wasm", "application/wasm"},
      {".json", "application/json"},
      {".webmanifest", "application/manifest+json"},
      {".css", "text/css; charset=utf-8"},
      {".png", "image/png"},
      {".svg", "image/svg+xml"},
      {".ico", "image/x-icon"},
      {".txt", "text/plain; charset=utf-8"},
      {".data", "application/octet-stream"},
      {".wav", "audio/wav"},
      {".ogg", "audio/ogg"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".woff2", "font/woff2"},
      {".gz", "application/gzip"},
      {".br", "application/octet-stream"},
  }};
  // A last dot in a folder name ("v1.2/readme") gives "2/readme" with its dot, which matches no
  // entry and falls to the default.
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  const std::string_view extension = file_name.substr(dot);
  for (const auto& [ext, type] : kTypes) {
    if (extension.size() != ext.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < ext.size() && same; ++i) {
      const char c = extension[i];
      // Only the file's letter is folded, so the table's extensions must be lower-case.
      same = (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) == ext[i];
    }
    if (same) return type;
  }
  return "application/octet-stream";
}

bool names_its_content(std::string_view file_name) {
  if (const auto slash = file_name.rfind('/'); slash != std::string_view::npos) {
    file_name = file_name.substr(slash + 1);
  }
  const auto first = file_name.find('.');
  const auto last = file_name.rfind('.');
  // With fewer than two dots no part lies between dots.
  if (first == std::string_view::npos || first == last) return false;
  std::size_t start = first + 1;
  while (start < last) {
    // Always finds a dot, at the latest the one at `last`. In "game.3f9a0c1b.wasm" the dots are at
    // 4 and 13, so the part is the 8 characters from 5.
    const auto end = file_name.find('.', start);
    const std::string_view part = file_name.substr(start, end - start);
    bool hex = part.size() >= 8;
    for (char c : part) hex = hex && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'));
    if (hex) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace homerig
