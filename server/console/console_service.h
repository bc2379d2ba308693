#pragma once
// The operator's console on the admin listener: a page (GET /console/ and the files it loads) and
// the JSON endpoints under /console/api/ it shows and does everything with, which scripts may use
// too (docs/server.md, "The operator's console").
//
// Access: POST /console/api/session with the form body token=TOKEN (the admin token) signs in and
// answers {"csrf": "..."} with the session in an HttpOnly, SameSite=Strict cookie; 401 for a wrong
// token, 429 once an address has failed too often. Every other request under /console/api/ needs
// the cookie (401 without), and every change (any method but GET and HEAD) needs the header
// X-CSRF-Token with the session's CSRF token as well (403 without, whatever the path, and nothing
// changes). Every action is kept in the trail of admin actions (admin_trail.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "admin/admin_token.h"
#include "admin/admin_trail.h"
#include "console/console_files.h"
#include "console/console_sessions.h"
#include "console/economy.h"
#include "service/health_check.h"
#include "service/http_exchange.h"
#include "service/log_sink.h"
#include "service/metrics.h"
#include "storage/storage.h"

namespace homerig {

// What the overview names besides the counters.
struct ConsoleInfo {
  std::string version;
  std::string build;     // build type and compiler
  std::string database;  // "sqlite" or "postgresql"
};

struct ConsoleSetup {
  std::string files_dir;  // the page's folder (ConsoleFiles)
  std::chrono::seconds economy_age{300};
  ConsoleInfo info;
  // The game listener's readiness (/readyz); none: the storage's health stands for it.
  std::function<std::error_code()> readiness;
};

class ConsoleService {
 public:
  static constexpr std::string_view kCookie = "homerig_console";

  // One answer of the JSON endpoints.
  struct Api {
    int status = 200;
    std::string body;  // JSON
  };

  // storage, metrics, token outlive this. A folder without the page is logged and answered 503.
  ConsoleService(Storage& storage, const Metrics& metrics, const AdminToken& token,
                 const LogSink& log, ConsoleSetup setup);
  ~ConsoleService();

  // Whether the path (without its query) is the console's: /console and everything under it.
  static bool owns(std::string_view path);
  // Never throws: a failure inside answers 500.
  HttpOut handle(const HttpIn& request);

  // Clocks, for tests: seconds on a steady clock (sessions) and unix seconds (the trail, the
  // overview's hour, the economy).
  std::function<double()> steady_now;
  std::function<std::int64_t()> unix_now;

 private:
  HttpOut answer(const HttpIn& request, const std::string& path, const std::string& query);
  HttpOut file(const HttpIn& request, std::string_view name) const;
  HttpOut sign_in(const HttpIn& request);
  // The API once the session is known.
  Api api(const HttpIn& request, const std::vector<std::string>& segments,
          const std::string& query);

  Api overview();
  Api players(const std::string& query);
  Api player(std::int32_t code);
  Api act_on_player(std::int32_t code, const std::vector<std::string>& words,
                    const AdminActor& who);
  Api leaderboard(const std::string& query);
  Api settings();
  Api change_setting(const std::string& verb, const std::string& body, const AdminActor& who);
  Api economy();
  Api audit(const std::string& query);

  Storage& storage_;
  const Metrics& metrics_;
  LogSink log_;
  ConsoleSetup setup_;
  ConsoleFiles files_;
  ConsoleSessions sessions_;
  AdminTrail trail_;
  HealthCheck health_;
  std::unique_ptr<EconomyCache> economy_;
};

}  // namespace homerig
