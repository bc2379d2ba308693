#pragma once
// The admin listener's requests: GET /healthz (200 "ok" while the database takes writes, else 503
// with the reason), GET /metrics (Prometheus text format) and POST /admin (form fields "arg" in
// order: the words of an admin verb; `backup` is for the command line only). Every request must
// carry "Authorization: Bearer TOKEN" with the configured token. Each verb is kept in the trail
// of admin actions (admin_trail.h) with the peer's address.

#include <functional>
#include <string>

#include "admin/admin_token.h"
#include "admin/admin_trail.h"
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

  // Requests for /console and the paths under it go to `console` (the operator's console, which
  // signs in on its own and needs no bearer token); set before the listener starts.
  void set_console(std::function<HttpOut(const HttpIn&)> console) { console_ = std::move(console); }

  // A new token from now on (SIGHUP); must not be empty.
  void set_token(const std::string& token) { token_.set(token); }
  const AdminToken& token() const { return token_; }

 private:
  bool authorised(const HttpIn& request) const;

  Storage& storage_;
  AdminTrail trail_;
  HealthCheck health_;
  const Metrics& metrics_;
  LogSink log_;
  AdminToken token_;
  std::function<HttpOut(const HttpIn&)> console_;
};

}  // namespace homerig
