#pragma once
// From a request target to a path inside the site, or nothing. The target is taken apart before
// anything touches the disk: the query goes, percent escapes are decoded once, and a path with a
// NUL, a bad escape, a ".." or any part that starts with a dot is refused, so no spelling of the
// target (encoded dots and slashes, doubled slashes, an absolute URL) names a place above the
// site. Symbolic links are the web root's to check (web_root.h).

#include <optional>
#include <string>
#include <string_view>

namespace homerig {

struct SitePath {
  std::string relative;    // "index.html", "icons/icon-192.png": no leading slash, never ".."
  bool directory = false;  // the target ended with a slash: its index.html is meant
};

// nullopt: a target no file of the site answers (the caller answers 404, or 400 when `malformed`
// is set: a target that is not an origin-form path or has a bad escape).
std::optional<SitePath> site_path(std::string_view target, bool& malformed);

}  // namespace homerig
