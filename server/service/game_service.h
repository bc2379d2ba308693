#pragma once
// One game request from its raw parts to its answer: limits, routing, form parsing, the handler's
// transaction, metrics and the log line. No sockets here; the session hands requests in.
//
// Besides the game's endpoints it answers GET /readyz, the balancer's readiness probe: 200
// "ready" while the database takes writes, else 503 with the reason, and 503 "draining" once the
// process is on its way out. It needs no token, tells nothing but that, and is not rate-limited
// (the answer is reused for a second).

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "service/client_address.h"
#include "service/game_limits.h"
#include "service/health_check.h"
#include "service/http_exchange.h"
#include "service/log_sink.h"
#include "service/metrics.h"
#include "service/rate_limiter.h"
#include "service/router.h"

namespace homerig {

// Shared by every I/O thread; storage, metrics and the sink must outlive it.
class GameService {
 public:
  // Every request is logged to `log` (one line each, at info; a database failure at error, with
  // its reason) until set_log_requests(false), which leaves only the errors.
  GameService(Storage& storage, const GameLimits& limits, Metrics& metrics, LogSink log);

  // Answers through `respond`: once the request's transaction has ended
  // (Storage::transact_async), on the thread that ended it: a write from the thread that
  // committed it, so the calling thread goes on meanwhile.
  void handle(HttpIn request, Respond respond);
  // The same, waiting for the answer.
  HttpOut handle(const HttpIn& request);

  // Settings a running server may change (SIGHUP): requests that have begun keep the old ones.
  void set_limits(const GameLimits& limits);
  void set_log_requests(bool on) { log_requests_ = on; }
  // Whose X-Forwarded-For header names the client (none until set).
  void set_trusted_proxies(TrustedProxies proxies);
  // Answers the requests whose path is none of the game's (the web root's static site; metrics
  // label "web"); unset, they get 404. Set before the first request, never while serving.
  void set_other_paths(std::function<HttpOut(const HttpIn&)> answer) {
    other_paths_ = std::move(answer);
  }
  // The process stops soon: /readyz answers 503 from now on, the game's requests as before.
  void set_draining() { draining_ = true; }

  // What GET /readyz answers: no error while the game listener is ready.
  std::error_code readiness() { return health_.status(); }

  // Unix time in microseconds for handlers (their seconds and the microseconds past them); tests
  // replace it to move time.
  std::function<std::int64_t()> unix_micros;

 private:
  // The settings one request runs with.
  struct Settings {
    GameLimits limits;
    std::shared_ptr<const TrustedProxies> proxies;
  };
  // What one request's log line and metrics need, from its start to its answer.
  struct Exchange {
    std::chrono::steady_clock::time_point start;
    std::string method;
    std::string path;
    std::string client;
    std::string code;    // the player code for the log; empty when the request named none
    bool known = false;  // the path is an endpoint (else it counts as "other")
  };
  // The refusal of a request that fails a limit or names no endpoint; nullopt when its route is
  // to run, with route, form and context set for it.
  std::optional<HttpOut> check(const HttpIn& request, const Settings& settings, Exchange& exchange,
                               const Route*& route, Form& form, RequestContext& context);
  // storage_detail: the database's own message with storage_error, for the log alone.
  void finish(const Exchange& exchange, HttpOut out, const std::error_code& storage_error,
              const std::string& storage_detail, const Respond& respond);
  Settings settings() const;

  Storage& storage_;
  Metrics& metrics_;
  LogSink log_;
  std::atomic<bool> log_requests_{true};
  std::atomic<bool> draining_{false};
  Router router_;
  std::function<HttpOut(const HttpIn&)> other_paths_;
  HealthCheck health_;
  mutable std::mutex settings_mutex_;
  Settings settings_;
  RateLimiter per_code_;
  RateLimiter per_address_;
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace homerig
