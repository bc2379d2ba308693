#pragma once
// One game request from its raw parts to its answer: limits, routing, form parsing, the handler's
// transaction, metrics and the log line. No sockets here; the session hands requests in.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "app/config.h"
#include "app/metrics.h"
#include "app/rate_limiter.h"
#include "router.h"

namespace homerig {

struct HttpIn {
  std::string method;   // "POST", "GET", ...
  std::string target;   // path, maybe with a query
  std::string install;  // the install-secret header
  std::string body;
  std::string peer;           // remote address
  std::string authorization;  // the Authorization header, read by the admin listener only
};

struct HttpOut {
  int status = 200;
  std::string body;
  std::string content_type = "text/plain; charset=utf-8";
};

using LogSink = std::function<void(std::string_view line)>;

// Shared by every I/O thread; storage, metrics and the sink must outlive it.
class GameService {
 public:
  GameService(Storage& storage, const ServerConfig& config, Metrics& metrics, LogSink log);

  HttpOut handle(const HttpIn& request);

  // Unix seconds for handlers; tests replace it to move time.
  std::function<std::int64_t()> unix_now;

 private:
  HttpOut answer(const HttpIn& request, const std::string& path, std::string& code_for_log);

  Storage& storage_;
  const ServerConfig& config_;
  Metrics& metrics_;
  LogSink log_;
  Router router_;
  RateLimiter per_code_;
  RateLimiter per_address_;
  std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

// Writes each line to stderr, whole lines only, from any thread.
LogSink stderr_log_sink();

}  // namespace homerig
