/*
 * Each request takes one branch of an if chain, which fills a single HttpOut that is logged and
 * returned at the end. The branch order is the access rule: console paths go first, then the token
 * check guards all that follows. Admin verbs run through the trail, which gets the peer's address
 * with them.
 */
#include "admin/admin_service.h"

#include <utility>

#include "wire/form_codec.h"

namespace homerig {

// The trail copies `log` before log_ moves from it; trail_ must stay declared ahead of log_, since
// members initialise in declaration order.
AdminService::AdminService(Storage& storage, const Metrics& metrics, const std::string& token,
                           LogSink log)
    : storage_(storage),
      trail_(storage, log),
      health_(storage),
      metrics_(metrics),
      log_(std::move(log)),
      token_(token) {}

bool AdminService::authorised(const HttpIn& request) const {
  constexpr std::string_view kScheme = "Bearer ";
  const std::string_view header = request.authorization;
  // The scheme is matched exactly, so "bearer x" or a missing header is refused before any
  // hashing.
  return header.starts_with(kScheme) && token_.matches(header.substr(kScheme.size()));
}

HttpOut AdminService::handle(const HttpIn& request) {
  const std::string path = request.target.substr(0, request.target.find('?'));
  HttpOut out;
  if (console_ && (path == "/console" || path.starts_with("/console/"))) {
    out = console_(request);
  } else if (!authorised(request)) {
    // Without the token an unknown path also answers 401, not 404.
    out = {401, "admin token required\n"};
  } else if (path == "/healthz" && request.method == "GET") {
    const auto error = health_.status();
    out = error ? HttpOut{503, "storage: " + error.message() + "\n"} : HttpOut{200, "ok\n"};
  } else if (path == "/metrics" && request.method == "GET") {
    out = {200, metrics_.prometheus_text(), "text/plain; version=0.0.4"};
  } else if (path == "/admin" && request.method == "POST") {
    const auto form = decode_form(request.body);
    if (!form) {
      out = {400, "malformed form\n"};
    } else {
      std::vector<std::string> words;
      for (const auto& f : *form) {
        if (f.name == "arg") words.push_back(f.value);
      }
      // A backup would be written where this process runs, at a path named over the network, and
      // would hold every request up for its duration.
      const AdminActor who{kFromHttp, request.peer};
      if (!words.empty() && words[0] == "backup") {
        out = {400,
               "backup runs from the command line on the database's machine: "
               "homerig-server admin --db URL backup FILE\n"};
        // A refused backup never reaches trail_.run, so it is recorded here.
        trail_.record("backup", "", "refused", out.body, who);
      } else {
        const auto result = trail_.run(words, who);
        out = {result.ok ? 200 : result.storage_failed ? 500 : 400, result.text};
      }
    }
  } else {
    out = {404, "unknown admin path\n"};
  }
  if (log_) {
    // The logged path has no query string, and a 503 from /healthz counts as an error.
    log_(out.status >= 500 ? LogLevel::Error : LogLevel::Info,
         "listener=admin method=" + printable(request.method, 8) + " path=" + printable(path, 64) +
             " status=" + std::to_string(out.status));
  }
  return out;
}

}  // namespace homerig
