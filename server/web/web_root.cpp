/*
 * Answers GET and HEAD from one folder on disk. A request's target becomes a relative path through
 * site_path(), inside() resolves that to a real file, and serve() then chooses between the file
 * and its compressed twins. The headers are built before If-None-Match is compared, so a 304
 * carries the same ones as the full answer. No file content is kept between requests, so a changed
 * file shows at the next one.
 */
#include "web/web_root.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "web/media_type.h"
#include "web/site_path.h"

namespace homerig {
namespace fs = std::filesystem;

namespace {

// 31536000 seconds are 365 days. "no-cache" still lets a browser store the file, but it must ask
// each time, and a matching ETag then saves the body.
constexpr std::string_view kKeepForAYear = "public, max-age=31536000, immutable";
constexpr std::string_view kRevalidate = "no-cache";

// Whether Accept-Encoding takes `coding`: named (or "*") with a quality above zero.
bool accepts(std::string_view header, std::string_view coding) {
  // Kept apart because a coding's own entry outranks "*" wherever it stands: "*, br;q=0" refuses
  // br, and "*;q=0, gzip" takes gzip. An empty header accepts nothing.
  bool star = false;
  bool named = false;
  while (!header.empty()) {
    const auto comma = header.find(',');
    std::string_view item = header.substr(0, comma);
    header = comma == std::string_view::npos ? std::string_view{} : header.substr(comma + 1);
    const auto semicolon = item.find(';');
    std::string_view name = item.substr(0, semicolon);
    std::string_view params =
        semicolon == std::string_view::npos ? std::string_view{} : item.substr(semicolon + 1);
    const auto trim = [](std::string_view t) {
      const auto a = t.find_first_not_of(" \t");
      if (a == std::string_view::npos) return std::string_view{};
      return t.substr(a, t.find_last_not_of(" \t") - a + 1);
    };
    name = trim(name);
    params = trim(params);
    bool refused = false;
    if (params.size() >= 2 && (params[0] == 'q' || params[0] == 'Q') && params[1] == '=') {
      // q=0, q=0.0, q=0.000: refused; anything else is some preference.
      const std::string_view q = trim(params.substr(2));
      // "0.001" contains a 1 and so still counts as accepted.
      refused = !q.empty() && q.find_first_not_of("0.") == std::string_view::npos;
    }
    // The sizes are compared first because std::equal reads as many characters of `coding` as
    // `name` has. Setting bit 0x20 folds ASCII case.
    const bool same = name.size() == coding.size() &&
                      std::equal(name.begin(), name.end(), coding.begin(),
                                 [](char a, char b) { return (a | 0x20) == (b | 0x20); });
    if (same) {
      if (refused) return false;
      named = true;
    } else if (name == "*") {
      star = !refused;
    }
  }
  return named || star;
}

// The entity tag of one file as served: its size, its modification time and the coding, so that
// a new build, or the other coding, never matches an old copy.
std::string entity_tag(const fs::path& file, std::uintmax_t size, std::string_view coding) {
  std::error_code ec;
  const auto modified = fs::last_write_time(file, ec).time_since_epoch().count();
  char text[96];
  // A 4096-byte file sent as br gets "1000-", the modification time in hex, then "-br", all within
  // the quotes an entity tag needs.
  std::snprintf(text, sizeof text, "\"%jx-%llx%s%.*s\"", size,
                static_cast<unsigned long long>(modified), coding.empty() ? "" : "-",
                static_cast<int>(coding.size()), coding.data());
  return text;
}

// Splitting at commas is enough because the tags made by entity_tag() contain none. An empty
// header matches nothing, so the file is sent in full.
bool matches(std::string_view if_none_match, std::string_view tag) {
  while (!if_none_match.empty()) {
    const auto comma = if_none_match.find(',');
    std::string_view item = if_none_match.substr(0, comma);
    if_none_match =
        comma == std::string_view::npos ? std::string_view{} : if_none_match.substr(comma + 1);
    const auto a = item.find_first_not_of(" \t");
    if (a == std::string_view::npos) continue;
    item = item.substr(a, item.find_last_not_of(" \t") - a + 1);
    if (item.starts_with("W/")) item.remove_prefix(2);  // weak comparison, as for a GET
    if (item == "*" || item == tag) return true;
  }
  return false;
}

HttpOut not_found() { return {404, "not found\n"}; }

}  // namespace

std::optional<WebRoot> WebRoot::open(const std::string& folder, std::string& error) {
  std::error_code ec;
  // inside() compares this folder with canonical file paths, so it must be canonical too: a
  // symbolic link left in it would make every file look as if it lay outside.
  fs::path canonical = fs::canonical(folder, ec);
  if (ec || !fs::is_directory(canonical, ec)) {
    error = "web root " + folder + " is not a directory" + (ec ? ": " + ec.message() : "");
    return std::nullopt;
  }
  return WebRoot(std::move(canonical));
}

// The file `relative` names, with every symbolic link resolved, when it is a regular file that
// still lies inside the folder.
std::optional<fs::path> WebRoot::inside(const fs::path& relative) const {
  std::error_code ec;
  // Also fails for a file that does not exist, so a missing file ends here.
  fs::path file = fs::canonical(folder_ / relative, ec);
  if (ec) return std::nullopt;
  // Compares whole path components, not text: for the root /srv/site, the file /srv/site2/a
  // differs at the second name, though its text starts the same. Reaching the end of `file` as
  // well means the path is the folder itself.
  const auto [root_end, file_at] =
      std::mismatch(folder_.begin(), folder_.end(), file.begin(), file.end());
  if (root_end != folder_.end() || file_at == file.end()) return std::nullopt;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  return file;
}

HttpOut WebRoot::serve(const HttpIn& request) const {
  if (request.method != "GET" && request.method != "HEAD") {
    HttpOut out{405, "method not allowed\n"};
    out.headers.emplace_back("Allow", "GET, HEAD");
    return out;
  }
  bool malformed = false;
  const auto path = site_path(request.target, malformed);
  if (!path) return malformed ? HttpOut{400, "malformed target\n"} : not_found();
  // "/" becomes "index.html" and "/icons/" becomes "icons/index.html". "/icons" without the slash
  // names the directory, which inside() refuses because it is not a regular file.
  const std::string relative =
      path->directory ? (path->relative.empty() ? "" : path->relative + "/") + "index.html"
                      : path->relative;
  const auto file = inside(relative);
  if (!file) return not_found();

  // A precompressed twin beside the file, when the browser takes its coding: Brotli first.
  fs::path sent = *file;
  std::string_view coding;
  bool has_twin = false;
  for (const auto& [suffix, name] : {std::pair{".br", "br"}, std::pair{".gz", "gzip"}}) {
    // The twin passes the same check as the file, so a link that leads out of the folder is not
    // followed.
    const auto twin = inside(relative + suffix);
    if (!twin) continue;
    // Set even when the browser does not take the coding: the plain answer needs Vary too, or a
    // shared cache could hand one browser's variant to another.
    has_twin = true;
    if (coding.empty() && accepts(request.accept_encoding, name)) {
      sent = *twin;
      coding = name;
    }
  }

  std::error_code ec;
  const std::uintmax_t size = fs::file_size(sent, ec);
  if (ec) return not_found();
  HttpOut out;
  // Typed by the name asked for, not the twin's: game.wasm sent from game.wasm.br stays
  // application/wasm, and Content-Encoding tells of the compression.
  out.content_type = std::string(media_type(relative));
  const std::string tag = entity_tag(sent, size, coding);
  out.headers.emplace_back("Cache-Control",
                           std::string(names_its_content(relative) ? kKeepForAYear : kRevalidate));
  out.headers.emplace_back("ETag", tag);
  out.headers.emplace_back("X-Content-Type-Options", "nosniff");
  if (has_twin) out.headers.emplace_back("Vary", "Accept-Encoding");
  if (!coding.empty()) out.headers.emplace_back("Content-Encoding", std::string(coding));
  if (matches(request.if_none_match, tag)) {
    out.status = 304;
    return out;
  }
  std::ifstream in(sent, std::ios::binary);
  out.body.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (!in.is_open()) return {500, "cannot read the file\n"};
  // The tag was made from the earlier size, so a body of another length must not go out under it.
  if (out.body.size() != size) return {500, "the file changed while it was read\n"};
  return out;
}

}  // namespace homerig
