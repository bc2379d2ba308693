#pragma once
// The admin listener's requests: GET /healthz (200 "ok" while the database takes writes, else 503
// with the reason), GET /metrics (Prometheus text format) and POST /admin (form fields "arg" in
// order: the words of an admin verb; `backup` is for the command line only). Every request must
// carry "Authorization: Bearer TOKEN" with the configured token.

#include <array>
#include <mutex>
#include <string>

#include "service/health_check.h"
#include "service/http_exchange.h"
#include "service/log_sink.h"
#include "service/metrics.h"
#include "storage/storage.h"

namespace homerig {

class AdminService {
 public:
  // token must not be empty; storage and metrics must outlive the service.
  AdminService(Storage& storage, const Metrics& metrics, const std::string& token, LogSink log);

  HttpOut handle(const HttpIn& request);

  // A new token from now on (SIGHUP); must not be empty.
  void set_token(const std::string& token);

 private:
  bool authorised(const HttpIn& request) const;

  Storage& storage_;
  HealthCheck health_;
  const Metrics& metrics_;
  LogSink log_;
  mutable std::mutex mutex_;
  std::array<unsigned char, 32> expected_{};  // SHA-256 of "Bearer " + token
};

}  // namespace homerig
