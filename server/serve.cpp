#include "serve.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "admin/admin_service.h"
#include "http/listener.h"
#include "open_storage.h"
#include "service/game_service.h"
#include "service/metrics.h"
#include "service_manager.h"

namespace homerig {

namespace net = boost::asio;

namespace {

// A failed notice is worth a line in the log, never a stop: the server answers either way.
void tell_service_manager(std::string_view state) {
  if (auto e = notify_service_manager(state))
    std::fprintf(stderr, "homerig-server: %s\n", e->c_str());
}

}  // namespace

int run_serve(const ServerConfig& config) {
  if (config.db.empty()) {
    std::fprintf(stderr, "homerig-server: no database given (--db sqlite:PATH)\n");
    return 2;
  }
  const auto game_address = parse_host_port(config.listen);
  if (!game_address) {
    std::fprintf(stderr, "homerig-server: bad --listen '%s', expected HOST:PORT\n",
                 config.listen.c_str());
    return 2;
  }
  std::optional<HostPort> admin_address;
  if (!config.admin_listen.empty()) {
    admin_address = parse_host_port(config.admin_listen);
    if (!admin_address) {
      std::fprintf(stderr, "homerig-server: bad --admin-listen '%s'\n",
                   config.admin_listen.c_str());
      return 2;
    }
    if (config.admin_token.empty()) {
      std::fprintf(stderr,
                   "homerig-server: the admin listener needs admin_token (config file or "
                   "HOMERIG_SERVER_ADMIN_TOKEN); there is no built-in token\n");
      return 2;
    }
  }

  std::string error;
  auto storage = open_storage(config.db, error);
  if (!storage) {
    std::fprintf(stderr, "homerig-server: %s\n", error.c_str());
    return 1;
  }

  Metrics metrics;
  const LogSink sink = stderr_log_sink();
  GameService game(*storage, game_limits(config), metrics, config.log_requests ? sink : LogSink{});
  AdminService admin(*storage, metrics, config.admin_token, sink);

  const int threads = config.threads > 0
                          ? config.threads
                          : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Sessions refer to these two until the last of them is destroyed with the io_context.
  SessionLimits limits;
  limits.max_body_bytes = config.max_body_bytes;
  limits.timeout = std::chrono::seconds(config.request_timeout_seconds);
  SessionSet sessions;
  // One context per I/O thread; the first also runs the acceptors, signals and shutdown timer.
  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::vector<net::io_context*> pool;
  using WorkGuard = net::executor_work_guard<net::io_context::executor_type>;
  std::vector<WorkGuard> keep_running;
  for (int i = 0; i < threads; ++i) {
    contexts.push_back(std::make_unique<net::io_context>(1));
    pool.push_back(contexts.back().get());
    keep_running.push_back(net::make_work_guard(*contexts.back()));
  }
  net::io_context& io = *contexts.front();
  const auto stop_all = [&] {
    for (auto* c : pool) c->stop();
  };

  auto game_listener = std::make_shared<Listener>(
      io, pool, sessions, limits, [&game](const HttpIn& in) { return game.handle(in); });
  if (auto e = game_listener->open(game_address->host, game_address->port); !e.empty()) {
    std::fprintf(stderr, "homerig-server: %s\n", e.c_str());
    return 1;
  }
  std::shared_ptr<Listener> admin_listener;
  if (admin_address) {
    admin_listener = std::make_shared<Listener>(
        io, pool, sessions, limits, [&admin](const HttpIn& in) { return admin.handle(in); });
    if (auto e = admin_listener->open(admin_address->host, admin_address->port); !e.empty()) {
      std::fprintf(stderr, "homerig-server: admin: %s\n", e.c_str());
      return 1;
    }
  }
  std::printf("listening on %s\n", game_listener->local_address().c_str());
  if (admin_listener)
    std::printf("admin listening on %s\n", admin_listener->local_address().c_str());
  std::fflush(stdout);

  game_listener->start();
  if (admin_listener) admin_listener->start();
  // systemd (a unit of Type=notify) counts the server as started from here on.
  tell_service_manager("READY=1");

  // Shutdown: stop accepting, close idle connections, and give busy ones the grace time. The
  // timer is cancelled as soon as the last session is gone, which lets io.run() return.
  net::steady_timer grace(io);
  net::signal_set signals(io, SIGINT, SIGTERM);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    std::fprintf(stderr, "homerig-server: stopping\n");
    tell_service_manager("STOPPING=1");
    game_listener->stop();
    if (admin_listener) admin_listener->stop();
    grace.expires_after(std::chrono::seconds(config.shutdown_grace_seconds));
    grace.async_wait([&](const boost::system::error_code& wait_ec) {
      if (!wait_ec) stop_all();  // grace over: drop what is left
    });
    // Once no session is left, nothing more can arrive: let every context run out.
    sessions.stop([&] {
      net::post(io, [&] {
        grace.cancel();
        keep_running.clear();
      });
    });
  });

  std::vector<std::thread> workers;
  for (int i = 1; i < threads; ++i) workers.emplace_back([c = pool[i]] { c->run(); });
  io.run();
  for (auto& w : workers) w.join();
  storage.reset();  // checkpoint and close before reporting the stop
  std::fprintf(stderr, "homerig-server: stopped\n");
  return 0;
}

}  // namespace homerig
