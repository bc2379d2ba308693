/*
 * Answers requests under /console, from files held in memory or from the JSON API. handle() splits
 * off the query, lets answer() route the path, turns an exception into a 500 and puts the page
 * headers on whatever comes back. sign_in() gives the browser two values: the session's identifier
 * in a cookie and its CSRF token in the body. A later API request is checked in that order, cookie
 * first and then, for a change, the token, before api() sees it.
 */
#include "console/console_service.h"

#include <chrono>
#include <ctime>
#include <exception>
#include <nlohmann/json.hpp>

#include "wire/form_codec.h"

namespace homerig {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kPrefix = "/console";
// The closing slash counts: "/console/api" without it is not an API path and is looked up as a
// file named "api".
constexpr std::string_view kApi = "/console/api/";

// Whatever the answer, a browser neither frames the console, nor sends its address elsewhere,
// nor guesses a type; the page runs its own files only.
void add_page_headers(HttpOut& out) {
  out.headers.emplace_back("X-Content-Type-Options", "nosniff");
  out.headers.emplace_back("Referrer-Policy", "no-referrer");
  out.headers.emplace_back("X-Frame-Options", "DENY");
  out.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  out.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
  out.headers.emplace_back(
      "Content-Security-Policy",
      "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self' data:; "
      "connect-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'");
}

HttpOut json_out(int status, std::string body) {
  HttpOut out{status, std::move(body), "application/json; charset=utf-8"};
  out.headers.emplace_back("Cache-Control", "no-store");
  return out;
}

std::string error_json(std::string_view message) {
  // With the replace handler, bytes that are not valid UTF-8 become replacement characters; the
  // default handler would make dump() throw.
  return Json{{"error", message}}.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The value of the cookie `name` in a Cookie header ("a=1; b=2"), or empty.
std::string cookie_value(std::string_view header, std::string_view name) {
  while (!header.empty()) {
    const auto end = header.find(';');
    std::string_view pair = header.substr(0, end);
    header = end == std::string_view::npos ? std::string_view() : header.substr(end + 1);
    while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
    // The size test comes first so that pair[name.size()] exists. The '=' test keeps a longer name
    // that begins the same, such as "homerig_console2", from matching. The first match wins.
    if (pair.size() > name.size() && pair.starts_with(name) && pair[name.size()] == '=') {
      return std::string(pair.substr(name.size() + 1));
    }
  }
  return "";
}

// "players/7" gives {"players", "7"}. One trailing slash adds no segment, so "session/" equals
// "session", but a doubled slash inside gives an empty one: "a//b" is {"a", "", "b"}.
std::vector<std::string> split_path(std::string_view rest) {
  std::vector<std::string> segments;
  while (!rest.empty()) {
    const auto end = rest.find('/');
    segments.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return segments;
}

// Two texts compared in a time that does not depend on where they differ.
bool same_secret(std::string_view a, std::string_view b) {
  // Only a difference in length returns early. That tells nothing about the token, as
  // random_token() gives 64 digits each time.
  if (a.size() != b.size()) return false;
  unsigned char diff = 0;
  // Differences are gathered with OR and the loop runs to the end; leaving at the first mismatch
  // would make the time depend on its place.
  for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
  return diff == 0;
}

// Any method but these two counts as a change, unknown ones included, so a new method needs the
// CSRF token unless it is listed here.
bool is_change(std::string_view method) { return method != "GET" && method != "HEAD"; }

}  // namespace

// Members are initialized in the order the class declares them. setup_ has to stay ahead of
// economy_, which reads the age from setup_ because the parameter has been moved from by then.
ConsoleService::ConsoleService(Storage& storage, const Metrics& metrics, const AdminToken& token,
                               const LogSink& log, ConsoleSetup setup)
    : steady_now([] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
      }),
      unix_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      storage_(storage),
      metrics_(metrics),
      log_(log),
      setup_(std::move(setup)),
      sessions_(token),
      trail_(storage, log),
      health_(storage),
      economy_(std::make_unique<EconomyCache>(storage, setup_.economy_age)) {
  // The trail and the cache call through this object's unix_now instead of copying it, so a clock
  // that a test sets later reaches them too. The lambdas hold `this`, so the service must stay at
  // its address.
  trail_.unix_now = [this] { return unix_now(); };
  economy_->unix_now = [this] { return unix_now(); };
  std::string error;
  files_ = ConsoleFiles::load(setup_.files_dir, error);
  // A missing page does not stop the server: the API answers without it, and file() gives the 503.
  if (!error.empty() && log_) {
    log_(LogLevel::Warning,
         "msg=" + homerig::quoted("console: " + error + "; /console/ answers 503"));
  }
}

ConsoleService::~ConsoleService() = default;

bool ConsoleService::owns(std::string_view path) {
  // The slash is part of the test, so "/consoles" is not taken for the console's.
  return path == kPrefix || path.starts_with(std::string(kPrefix) + "/");
}

HttpOut ConsoleService::handle(const HttpIn& request) {
  const auto mark = request.target.find('?');
  const std::string path = request.target.substr(0, mark);
  const std::string query = mark == std::string::npos ? "" : request.target.substr(mark + 1);
  HttpOut out;
  try {
    out = answer(request, path, query);
  } catch (const std::exception& e) {
    if (log_) log_(LogLevel::Error, "msg=" + homerig::quoted(std::string("console: ") + e.what()));
    // The client gets a fixed text; what the exception said goes to the log only.
    out = json_out(500, error_json("the console failed; see the server's log"));
  }
  add_page_headers(out);
  return out;
}

HttpOut ConsoleService::answer(const HttpIn& request, const std::string& path,
                               const std::string& query) {
  // The page's files need no session, since the browser must load them before anyone can sign in.
  if (!path.starts_with(kApi)) {
    if (request.method != "GET" && request.method != "HEAD") {
      return {405, "method not allowed\n"};
    }
    if (path == kPrefix) {
      // The slash matters to the browser: relative links in the page resolve under /console/, and
      // the cookie's Path=/console/ does not cover "/console" itself.
      HttpOut out{308, "/console/\n"};
      out.headers.emplace_back("Location", "/console/");
      return out;
    }
    // Counts on owns() having accepted the path: it is not "/console", so a slash follows the
    // prefix. "/console/app.js" gives "app.js", and "/console/" gives the empty name that stands
    // for index.html.
    const std::string_view name = std::string_view(path).substr(kPrefix.size() + 1);
    return file(request, name.empty() ? "index.html" : name);
  }
  const std::vector<std::string> segments = split_path(path.substr(kApi.size()));
  const bool session_path = segments.size() == 1 && segments[0] == "session";
  // Signing in comes before the session and CSRF checks because the caller has neither yet.
  if (session_path && request.method == "POST") return sign_in(request);

  const std::string id = cookie_value(request.cookie, kCookie);
  // find() also marks the session as used, so a request with a live cookie restarts its idle time.
  const auto csrf = id.empty() ? std::nullopt : sessions_.find(id, steady_now());
  if (is_change(request.method)) {
    // The CSRF token first, whatever the path: a change without it is refused before anything
    // else is looked at, and a page of another site can neither read nor send it.
    if (!csrf || request.csrf_token.empty() || !same_secret(request.csrf_token, *csrf)) {
      return json_out(403, error_json("a change needs the session's X-CSRF-Token header"));
    }
  } else if (session_path && request.method == "GET") {
    // The page asks on opening whether its cookie still holds a session.
    return json_out(200, csrf ? Json{{"signed_in", true}, {"csrf", *csrf}}.dump()
                              : Json{{"signed_in", false}}.dump());
  } else if (!csrf) {
    return json_out(401, error_json("sign in first"));
  }
  // The CSRF check above has already passed here, as DELETE is a change.
  if (session_path && request.method == "DELETE") {
    sessions_.sign_out(id);
    trail_.record("sign-out", "", "ok", "signed out", {kFromConsole, request.peer});
    HttpOut out = json_out(200, R"({"signed_out":true})");
    // A browser drops a cookie only when name and path match those it was set with, so Path must
    // stay the same as in sign_in().
    out.headers.emplace_back("Set-Cookie", std::string(kCookie) +
                                               "=; Path=/console/; Max-Age=0; HttpOnly; "
                                               "SameSite=Strict");
    return out;
  }
  const Api reply = api(request, segments, query);
  return json_out(reply.status, reply.body);
}

HttpOut ConsoleService::sign_in(const HttpIn& request) {
  const AdminActor who{kFromConsole, request.peer};
  const auto form = decode_form(request.body);
  std::string token;
  // A body that does not decode leaves the token empty and still goes through sessions_.sign_in().
  // When the field is repeated, the last one counts.
  if (form) {
    for (const auto& f : *form) {
      if (f.name == "token") token = f.value;
    }
  }
  const auto result = sessions_.sign_in(token, request.peer, steady_now());
  if (result.result == ConsoleSessions::SignInResult::TooMany) {
    HttpOut out = json_out(429, error_json("too many wrong tokens from this address; wait"));
    // The header takes whole seconds. The cast cuts the fraction and the 1 makes up for it, so
    // 11.4 becomes 12 and the client does not come back too early.
    out.headers.emplace_back("Retry-After",
                             std::to_string(static_cast<long long>(result.retry_after) + 1));
    // This refusal goes to the log and not to the trail, so an address that keeps trying adds no
    // trail entries.
    if (log_) {
      log_(LogLevel::Warning, "msg=\"console sign-in refused: too many wrong tokens\" origin=" +
                                  homerig::quoted(request.peer));
    }
    return out;
  }
  if (result.result == ConsoleSessions::SignInResult::WrongToken) {
    trail_.record("sign-in", "", "refused", "wrong token", who);
    return json_out(401, error_json("wrong token"));
  }
  trail_.record("sign-in", "", "ok", "signed in", who);
  // The body carries only the CSRF token. The identifier travels in the HttpOnly cookie, where the
  // page's scripts cannot read it.
  HttpOut out = json_out(200, Json{{"csrf", result.csrf}}.dump());
  // No Max-Age: the browser forgets the session when it closes; the server ends it sooner.
  out.headers.emplace_back("Set-Cookie", std::string(kCookie) + "=" + result.id +
                                             "; Path=/console/; HttpOnly; SameSite=Strict");
  return out;
}

HttpOut ConsoleService::file(const HttpIn& request, std::string_view name) const {
  if (files_.empty()) {
    return {503, "the console's files are missing on this server (console_dir)\n"};
  }
  const ConsoleFile* f = files_.find(name);
  if (f == nullptr) return {404, "no such file\n"};
  HttpOut out;
  // no-cache lets the browser keep a copy but makes it ask each time, so a file changed before a
  // restart shows up at once and an unchanged one costs only a 304.
  out.headers.emplace_back("Cache-Control", "no-cache");
  out.headers.emplace_back("ETag", f->etag);
  // Compared as one whole string; a header in another form, such as a list of tags, simply gets
  // the full file.
  if (!request.if_none_match.empty() && request.if_none_match == f->etag) {
    out.status = 304;
    out.content_type = f->content_type;
    return out;
  }
  out.body = request.method == "HEAD" ? "" : f->bytes;
  out.content_type = f->content_type;
  return out;
}

}  // namespace homerig
