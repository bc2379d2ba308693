#pragma once
// One game request from its raw parts to its answer: limits, routing, form parsing, the handler's
// transaction, metrics and the log line. No sockets here; the session hands requests in.

#include <chrono>
#include <functional>
#include <string>

#include "service/game_limits.h"
#include "service/http_exchange.h"
#include "service/log_sink.h"
#include "service/metrics.h"
#include "service/rate_limiter.h"
#include "service/router.h"

namespace homerig {

// Shared by every I/O thread; storage, metrics and the sink must outlive it.
class GameService {
 public:
  GameService(Storage& storage, const GameLimits& limits, Metrics& metrics, LogSink log);

  HttpOut handle(const HttpIn& request);

  // Unix seconds for handlers; tests replace it to move time.
  std::function<std::int64_t()> unix_now;

 private:
  HttpOut answer(const HttpIn& request, const std::string& path, std::string& code_for_log);

  Storage& storage_;
  const GameLimits limits_;
  Metrics& metrics_;
  LogSink log_;
  Router router_;
  RateLimiter per_code_;
  RateLimiter per_address_;
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

}  // namespace homerig
