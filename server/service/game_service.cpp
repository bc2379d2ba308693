#include "service/game_service.h"

#include <cstdio>
#include <ctime>

#include "handlers/access.h"
#include "service/install_digest.h"
#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// Paths come from the network: keep log lines one line of plain characters.
std::string printable(std::string_view text, std::size_t limit = 96) {
  std::string out;
  for (char c : text.substr(0, limit)) out += (c > 32 && c < 127 && c != '"') ? c : '?';
  return out;
}

}  // namespace

GameService::GameService(Storage& storage, const GameLimits& limits, Metrics& metrics, LogSink log)
    : unix_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      storage_(storage),
      limits_(limits),
      metrics_(metrics),
      log_(std::move(log)),
      per_code_(limits.rate_per_code, limits.burst_per_code),
      per_address_(limits.rate_per_address, limits.burst_per_address) {}

HttpOut GameService::handle(const HttpIn& request) {
  const auto start = std::chrono::steady_clock::now();
  metrics_.request_started();
  const std::string path = request.target.substr(0, request.target.find('?'));
  std::string code;
  HttpOut out = answer(request, path, code);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  metrics_.request_finished(router_.find(path) ? path : "other", out.status, seconds);
  if (out.status == 500) metrics_.storage_error();
  if (out.status == 429) metrics_.rate_limited();
  if (log_) {
    char line[320];
    std::snprintf(line, sizeof line, "method=%s path=%s status=%d ms=%.3f code=%s peer=%s",
                  printable(request.method, 8).c_str(), printable(path).c_str(), out.status,
                  seconds * 1000.0, code.empty() ? "-" : code.c_str(),
                  printable(request.peer, 48).c_str());
    log_(line);
  }
  return out;
}

HttpOut GameService::answer(const HttpIn& request, const std::string& path, std::string& code) {
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  if (!per_address_.allow(request.peer, now)) return {429, "too many requests"};
  const Route* route = router_.find(path);
  if (route == nullptr) return {404, "no such endpoint"};
  const std::string_view wanted = route->method == HttpMethod::Get ? "GET" : "POST";
  if (request.method != wanted) return {405, "method not allowed"};
  if (request.body.size() > limits_.max_body_bytes) return {413, "body too large"};
  const auto form = decode_form(request.body, {limits_.max_fields, limits_.max_field_bytes});
  if (!form) return {400, "malformed form"};
  std::string install = install_digest(request.install);
  if (const auto player = code_field(*form)) {
    code = int_text(*player);
    // The bucket is the code together with the install that sends it: only the code's own install
    // spends the code's budget. Requests that name the code from elsewhere wear down a bucket of
    // their own and the sender's address, whatever the handler then answers.
    if (!per_code_.allow(code + ' ' + install, now)) return {429, "too many requests"};
  }
  RequestContext context{std::move(install), request.peer, unix_now()};
  const HandlerReply reply = dispatch(*route, *form, context, storage_);
  return {reply.status, reply.body, "text/plain; charset=utf-8"};
}

}  // namespace homerig
