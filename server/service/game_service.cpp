/*
 * Carries a request from its raw parts to one answer and accounts for it on the way. The
 * asynchronous entry takes a snapshot of the settings, works out the client address and runs the
 * checks, which either produce an answer at once or fill in the route, form and context for the
 * handler. Both ways end in the same finishing step, which records metrics, writes the log line
 * and only then responds. Settings are shared between threads under a mutex, while the limiters
 * and the health check are members used by all requests.
 */
#include "service/game_service.h"

#include <cstdio>
#include <future>

#include "handlers/access.h"
#include "service/install_digest.h"
#include "wire/form_codec.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

constexpr std::string_view kReadinessPath = "/readyz";
constexpr std::int64_t kMicrosPerSecond = 1'000'000;

}  // namespace

// The proxy list starts empty rather than null, so a request can use it without a check before any
// list has been set.
GameService::GameService(Storage& storage, const GameLimits& limits, Metrics& metrics, LogSink log)
    : unix_micros([] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
      }),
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
  // The form limits reach a request through its snapshot, but the rates live in the two limiters
  // and have to be passed on to them separately.
  per_code_.set_rate(limits.rate_per_code, limits.burst_per_code);
  per_address_.set_rate(limits.rate_per_address, limits.burst_per_address);
}

void GameService::set_trusted_proxies(TrustedProxies proxies) {
  // The new list is built before the lock is taken. A request that holds the old one keeps it
  // alive through its own shared pointer.
  auto shared = std::make_shared<const TrustedProxies>(std::move(proxies));
  std::lock_guard lock(settings_mutex_);
  settings_.proxies = std::move(shared);
}

GameService::Settings GameService::settings() const {
  std::lock_guard lock(settings_mutex_);
  return settings_;
}

HttpOut GameService::handle(const HttpIn& request) {
  std::promise<HttpOut> answer;
  auto answered = answer.get_future();
  // The callback refers to the local promise, which stays in scope because get() blocks until the
  // answer is set. The copy is needed since the asynchronous overload consumes its request.
  handle(HttpIn(request), [&answer](HttpOut out) { answer.set_value(std::move(out)); });
  return answered.get();
}

void GameService::handle(HttpIn request, Respond respond) {
  Exchange exchange;
  exchange.start = std::chrono::steady_clock::now();
  metrics_.request_started();
  exchange.path = request.target.substr(0, request.target.find('?'));
  // One snapshot serves the whole request, so a reload halfway through can't mix old and new form
  // limits or proxies.
  const Settings now = settings();
  exchange.client = now.proxies->client_address(request.peer, request.forwarded_for);
  const Route* route = nullptr;
  Form form;
  RequestContext context;
  auto refusal = check(request, now, exchange, route, form, context);
  exchange.known = route != nullptr || exchange.path == kReadinessPath;
  // Moved only now, because the checks still compare the request's method.
  exchange.method = std::move(request.method);
  if (refusal) return finish(exchange, std::move(*refusal), {}, {}, respond);
  // With no refusal the route is set, so it can be dereferenced. The exchange moves into the
  // callback, which may run after this call has returned and on another thread.
  dispatch_async(
      *route, std::move(form), std::move(context), storage_,
      [this, exchange = std::move(exchange), respond = std::move(respond)](HandlerReply reply) {
        finish(exchange, {reply.status, std::move(reply.body)}, reply.storage_error,
               reply.storage_detail, respond);
      });
}

void GameService::finish(const Exchange& exchange, HttpOut out,
                         const std::error_code& storage_error, const std::string& storage_detail,
                         const Respond& respond) {
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - exchange.start).count();
  // Only known endpoints are labelled with their own path; the rest share one label, so made-up
  // paths can't multiply the metric's series.
  metrics_.request_finished(exchange.known ? exchange.path
                            : other_paths_ ? "web"
                                           : "other",
                            out.status, seconds);
  if (out.status == 500) metrics_.storage_error();
  if (out.status == 429) metrics_.rate_limited();
  if (log_ && (log_requests_ || storage_error)) {
    char line[320];
    // snprintf cuts the line at 319 characters; the error text is appended to a string afterwards
    // and so is not cut with it.
    std::snprintf(line, sizeof line, "method=%s path=%s status=%d ms=%.3f code=%s peer=%s",
                  printable(exchange.method, 8).c_str(), printable(exchange.path).c_str(),
                  out.status, seconds * 1000.0, exchange.code.empty() ? "-" : exchange.code.c_str(),
                  printable(exchange.client, 48).c_str());
    if (storage_error) {
      // The database's own words for what failed (a result code and its text, and its message
      // when that says more): no value of the request is in them.
      const std::string message = storage_error.message();
      log_(LogLevel::Error,
           std::string(line) + " error=" +
               quoted(std::string(storage_error.category().name()) + " " +
                      std::to_string(storage_error.value()) + ": " + message) +
               (storage_detail.empty() || storage_detail == message
                    ? ""
                    : " detail=" + quoted(std::string_view(storage_detail).substr(0, 240))));
    } else {
      log_(LogLevel::Info, line);
    }
  }
  // Last, since the status is read above and the body is moved away here.
  respond(std::move(out));
}

std::optional<HttpOut> GameService::check(const HttpIn& request, const Settings& settings,
                                          Exchange& exchange, const Route*& route, Form& form,
                                          RequestContext& context) {
  const std::string& path = exchange.path;
  route = router_.find(path);
  if (path == kReadinessPath) {
    if (request.method != "GET") return HttpOut{405, "method not allowed"};
    // Asked before the storage, so a draining process answers without a health write.
    if (draining_) return HttpOut{503, "draining\n"};
    if (const auto error = health_.status()) {
      return HttpOut{503, "storage: " + error.message() + "\n"};
    }
    return HttpOut{200, "ready\n"};
  }
  const GameLimits& limits = settings.limits;
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
  // Runs before routing and decoding, so unknown paths and wrong methods spend the address's
  // budget too, and a refused request costs no parsing.
  if (!per_address_.allow(exchange.client, now)) return HttpOut{429, "too many requests"};
  if (route == nullptr) {
    return other_paths_ ? other_paths_(request) : HttpOut{404, "no such endpoint"};
  }
  const std::string_view wanted = route->method == HttpMethod::Get ? "GET" : "POST";
  if (request.method != wanted) return HttpOut{405, "method not allowed"};
  auto decoded = decode_form(request.body, {limits.max_fields, limits.max_field_bytes});
  if (!decoded) return HttpOut{400, "malformed form"};
  form = std::move(*decoded);
  std::string install = install_digest(request.install);
  if (const auto player = code_field(form)) {
    exchange.code = int_text(*player);
    // The bucket is the code together with the install that sends it: only the code's own install
    // spends the code's budget. Requests that name the code from elsewhere wear down a bucket of
    // their own and the sender's address, whatever the handler then answers.
    if (!per_code_.allow(exchange.code + ' ' + install, now)) {
      return HttpOut{429, "too many requests"};
    }
  }
  const std::int64_t micros = unix_micros();
  // 1700000000250000 microseconds become 1700000000 seconds and 250000 past them. The client is
  // copied, as the log line still needs it.
  context = RequestContext{std::move(install), exchange.client, micros / kMicrosPerSecond,
                           micros % kMicrosPerSecond};
  return std::nullopt;
}

}  // namespace homerig
