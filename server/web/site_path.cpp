/*
 * Turns a request target into a relative path in stages whose order matters. The query is cut
 * before decoding, so an encoded question mark stays part of a name; the parts are checked after
 * decoding, so the checks see the text the disk lookup will get. The accepted parts are joined
 * again with single slashes.
 */
#include "web/site_path.h"

namespace homerig {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> percent_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be there: "/%41" decodes to "/A" (4 * 16 + 1 = 65), while "/%4" is refused.
    if (i + 2 >= text.size()) return std::nullopt;
    const int high = hex_value(text[i + 1]);
    const int low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace

std::optional<SitePath> site_path(std::string_view target, bool& malformed) {
  // Stays false for a well-formed target that is refused for one of its parts, which the caller
  // answers with 404.
  malformed = false;
  target = target.substr(0, target.find_first_of("?#"));
  if (target.empty() || target.front() != '/') {
    malformed = true;
    return std::nullopt;
  }
  const auto decoded = percent_decoded(target);
  if (!decoded || decoded->find('\0') != std::string::npos) {
    malformed = true;
    return std::nullopt;
  }
  SitePath path;
  path.directory = decoded->back() == '/';
  // Parts are read between slashes after decoding: an encoded slash separates parts as a plain
  // one does, so "..%2f" is a ".." like any other. Empty parts ("//") are skipped.
  std::string_view rest = *decoded;
  while (!rest.empty()) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    if (part.empty()) continue;
    // The leading dot covers ".", ".." and hidden files alike; a backslash separates folders on
    // some platforms.
    if (part.front() == '.' || part.find('\\') != std::string_view::npos) return std::nullopt;
    if (!path.relative.empty()) path.relative += '/';
    path.relative += part;
  }
  if (path.relative.empty()) path.directory = true;
  return path;
}

}  // namespace homerig
