#include "service/game_service.h"

#include <cstdio>
#include <ctime>

#include "handlers/access.h"
#include "service/install_digest.h"
#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::string_view kReadinessPath = "/readyz";

}  // namespace

GameService::GameService(Storage& storage, const GameLimits& limits, Metrics& metrics, LogSink log)
    : unix_now([] { return static_cast<std::int64_t>(std::time(nullptr)); }),
      storage_(storage),
      metrics_(metrics),
      log_(std::move(log)),
      health_(storage),
      settings_{limits, std::make_shared<const TrustedProxies>()},
      per_code_(limits.rate_per_code, limits.burst_per_code),
      per_address_(limits.rate_per_address, limits.burst_per_address) {}

void GameService::set_limits(const GameLimits& limits) {
  {
    std::lock_guard lock(settings_mutex_);
    settings_.limits = limits;
  }
  per_code_.set_rate(limits.rate_per_code, limits.burst_per_code);
  per_address_.set_rate(limits.rate_per_address, limits.burst_per_address);
}

void GameService::set_trusted_proxies(TrustedProxies proxies) {
  auto shared = std::make_shared<const TrustedProxies>(std::move(proxies));
  std::lock_guard lock(settings_mutex_);
  settings_.proxies = std::move(shared);
}

GameService::Settings GameService::settings() const {
  std::lock_guard lock(settings_mutex_);
  return settings_;
}

HttpOut GameService::handle(const HttpIn& request) {
  const auto start = std::chrono::steady_clock::now();
  metrics_.request_started();
  const std::string path = request.target.substr(0, request.target.find('?'));
  const Route* route = nullptr;
  std::string code;
  std::error_code storage_error;
  const Settings now = settings();
  const std::string client = now.proxies->client_address(request.peer, request.forwarded_for);
  HttpOut out = answer(request, now, client, path, route, code, storage_error);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const bool known = route != nullptr || path == kReadinessPath;
  metrics_.request_finished(known ? path : other_paths_ ? "web" : "other", out.status, seconds);
  if (out.status == 500) metrics_.storage_error();
  if (out.status == 429) metrics_.rate_limited();
  if (log_ && (log_requests_ || storage_error)) {
    char line[320];
    std::snprintf(line, sizeof line, "method=%s path=%s status=%d ms=%.3f code=%s peer=%s",
                  printable(request.method, 8).c_str(), printable(path).c_str(), out.status,
                  seconds * 1000.0, code.empty() ? "-" : code.c_str(),
                  printable(client, 48).c_str());
    if (storage_error) {
      // The database's own words for what failed (a result code and its text): no value of the
      // request is in them.
      log_(LogLevel::Error,
           std::string(line) + " error=" +
               quoted(std::string(storage_error.category().name()) + " " +
                      std::to_string(storage_error.value()) + ": " + storage_error.message()));
    } else {
      log_(LogLevel::Info, line);
    }
  }
  return out;
}

HttpOut GameService::answer(const HttpIn& request, const Settings& settings,
                            const std::string& client, const std::string& path, const Route*& route,
                            std::string& code, std::error_code& storage_error) {
  route = router_.find(path);
  if (path == kReadinessPath) {
    if (request.method != "GET") return {405, "method not allowed"};
    if (const auto error = health_.status()) return {503, "storage: " + error.message() + "\n"};
    return {200, "ready\n"};
  }
  const GameLimits& limits = settings.limits;
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  if (!per_address_.allow(client, now)) return {429, "too many requests"};
  if (route == nullptr)
    return other_paths_ ? other_paths_(request) : HttpOut{404, "no such endpoint"};
  const std::string_view wanted = route->method == HttpMethod::Get ? "GET" : "POST";
  if (request.method != wanted) return {405, "method not allowed"};
  if (request.body.size() > limits.max_body_bytes) return {413, "body too large"};
  const auto form = decode_form(request.body, {limits.max_fields, limits.max_field_bytes});
  if (!form) return {400, "malformed form"};
  std::string install = install_digest(request.install);
  if (const auto player = code_field(*form)) {
    code = int_text(*player);
    // The bucket is the code together with the install that sends it: only the code's own install
    // spends the code's budget. Requests that name the code from elsewhere wear down a bucket of
    // their own and the sender's address, whatever the handler then answers.
    if (!per_code_.allow(code + ' ' + install, now)) return {429, "too many requests"};
  }
  RequestContext context{std::move(install), client, unix_now()};
  HandlerReply reply = dispatch(*route, *form, context, storage_);
  storage_error = reply.storage_error;
  return {reply.status, std::move(reply.body), "text/plain; charset=utf-8"};
}

}  // namespace homerig
