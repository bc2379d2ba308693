#include "serve.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "admin/admin_service.h"
#include "http/listener.h"
#include "open_storage.h"
#include "reload.h"
#include "service/game_service.h"
#include "service/metrics.h"
#include "service_manager.h"
#include "web/web_root.h"

namespace homerig {

namespace net = boost::asio;

namespace {

// One I/O thread per processor this process may run on (taskset, cgroups' cpusets), and one
// more: no request holds its thread while its write is committed, but the storage's writer
// thread takes turns on the same processors, and while it holds one, the connections of the I/O
// thread it displaced would wait with another processor idle.
int default_io_threads() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  int processors = 0;
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) processors = CPU_COUNT(&allowed);
  if (processors <= 0) processors = static_cast<int>(std::thread::hardware_concurrency());
  return std::max(1, processors) + 1;
}

// With no cap set, the connections may take the descriptors the process can still open, less a
// reserve for what it opens later: the database's files, a backup, a reopened log.
std::size_t connection_cap(std::size_t setting) {
  if (setting > 0) return setting;
  constexpr std::size_t kReserve = 32;
  constexpr std::size_t kLeast = 8;
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) {
    return std::size_t{1} << 20;
  }
  std::error_code ec;
  std::size_t open = 0;
  for (std::filesystem::directory_iterator it("/proc/self/fd", ec), end; !ec && it != end;
       it.increment(ec)) {
    ++open;
  }
  const auto limit_now = static_cast<std::size_t>(limit.rlim_cur);
  return limit_now > open + kReserve + kLeast ? limit_now - open - kReserve : kLeast;
}

}  // namespace

int run_serve(const ServerConfig& config, const SettingSources& sources, IfMissing if_missing) {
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
  std::optional<WebRoot> web_root;
  if (!config.web_root.empty()) {
    web_root = WebRoot::open(config.web_root, error);
    if (!web_root) {
      std::fprintf(stderr, "homerig-server: %s\n", error.c_str());
      return 2;
    }
  }
  const auto log = LogFile::open(config.log_file, error);
  if (!log) {
    std::fprintf(stderr, "homerig-server: %s\n", error.c_str());
    return 1;
  }
  auto storage = open_storage(config.db, error, if_missing,
                              StorageOptions{config.db_pool_size, config.group_commit_max});
  if (!storage) {
    std::fprintf(stderr, "homerig-server: %s\n", error.c_str());
    return 1;
  }
  // A database that cannot take a write (a full disk, say) would fail every request that changes
  // something: better not to start.
  if (const auto health = storage->check_health()) {
    std::fprintf(stderr, "homerig-server: the database %s cannot be written: %s\n",
                 config.db.c_str(), health.message().c_str());
    return 1;
  }

  Metrics metrics;
  GameService game(*storage, game_limits(config), metrics, log->sink());
  if (web_root) game.set_other_paths([&web_root](const HttpIn& in) { return web_root->serve(in); });
  std::optional<AdminService> admin;
  if (admin_address) admin.emplace(*storage, metrics, config.admin_token, log->sink());
  // Hands the settings that reload to game and admin as well.
  SettingsReload settings(config, sources, *log, game, admin ? &*admin : nullptr);

  const int threads = config.threads > 0 ? config.threads : default_io_threads();
  // Sessions refer to these two until the last of them is destroyed with the io_context.
  SessionLimits limits;
  limits.max_body_bytes = config.max_body_bytes;
  limits.timeout = std::chrono::seconds(config.request_timeout_seconds);
  limits.idle_timeout = std::chrono::seconds(config.idle_timeout_seconds);
  SessionSet sessions(metrics);
  // One context per I/O thread, each with its loop; the first also runs the signals and the
  // shutdown timer.
  std::vector<std::unique_ptr<net::io_context>> contexts;
  using WorkGuard = net::executor_work_guard<net::io_context::executor_type>;
  std::vector<WorkGuard> keep_running;
  for (int i = 0; i < threads; ++i) {
    contexts.push_back(std::make_unique<net::io_context>(1));
    keep_running.push_back(net::make_work_guard(*contexts.back()));
  }
  // Destroyed before the contexts: the sessions left in a context when it goes no longer use
  // their loop.
  std::vector<std::unique_ptr<IoLoop>> loops;
  std::vector<IoLoop*> pool;
  for (auto& c : contexts) {
    loops.push_back(std::make_unique<IoLoop>(*c));
    pool.push_back(loops.back().get());
  }
  net::io_context& io = *contexts.front();
  const auto stop_all = [&] {
    for (auto& c : contexts) c->stop();
  };

  // Set once both listeners hold their sockets, which the cap's count of descriptors includes.
  std::size_t max_connections = 0;
  auto game_listener = std::make_shared<Listener>(
      pool, sessions, limits, max_connections, metrics,
      [&game](HttpIn in, Respond respond) { game.handle(std::move(in), std::move(respond)); });
  if (auto e = game_listener->open(game_address->host, game_address->port); !e.empty()) {
    std::fprintf(stderr, "homerig-server: %s\n", e.c_str());
    return 1;
  }
  std::shared_ptr<Listener> admin_listener;
  if (admin) {
    admin_listener = std::make_shared<Listener>(
        pool, sessions, limits, max_connections, metrics,
        answer_at_once([&admin](const HttpIn& in) { return admin->handle(in); }));
    if (auto e = admin_listener->open(admin_address->host, admin_address->port); !e.empty()) {
      std::fprintf(stderr, "homerig-server: admin: %s\n", e.c_str());
      return 1;
    }
  }
  max_connections = connection_cap(config.max_connections);
  // The signals are taken from here on, before anyone is told the server listens: a SIGHUP or
  // SIGTERM sent at once must not meet the default action (which ends the process) and waits in
  // its set until the handlers below are attached.
  net::signal_set hangup(io, SIGHUP);
  net::signal_set signals(io, SIGINT, SIGTERM);
  std::printf("listening on %s\n", game_listener->local_address().c_str());
  if (admin_listener)
    std::printf("admin listening on %s\n", admin_listener->local_address().c_str());
  std::fflush(stdout);
  log->write(
      LogLevel::Info,
      "msg=\"started\" version=" HOMERIG_VERSION " listen=" + game_listener->local_address() +
          (admin_listener ? " admin_listen=" + admin_listener->local_address() : "") + " threads=" +
          std::to_string(threads) + " max_connections=" + std::to_string(max_connections));

  for (IoLoop* loop : pool) loop->start();
  game_listener->start();
  if (admin_listener) admin_listener->start();
  ServiceManager manager;
  manager.ready("listening on " + game_listener->local_address());

  // SIGHUP: the log opened again and the settings read again; the server goes on.
  std::function<void()> await_hangup = [&] {
    hangup.async_wait([&](const boost::system::error_code& ec, int) {
      if (ec) return;
      manager.reloading();
      settings.reload();
      manager.ready("listening on " + game_listener->local_address());
      await_hangup();
    });
  };
  await_hangup();

  // Shutdown: stop accepting, close idle connections, and give busy ones the grace time. The
  // timer is cancelled as soon as the last session is gone, which lets io.run() return.
  net::steady_timer grace(io);
  signals.async_wait([&](const boost::system::error_code& ec, int) {
    if (ec) return;
    log->write(LogLevel::Info, "msg=\"stopping\"");
    manager.stopping();
    hangup.cancel();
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
        for (IoLoop* loop : pool) loop->stop();
        keep_running.clear();
      });
    });
  });

  std::vector<std::thread> workers;
  // Named, so that top -H and perf tell the I/O threads from the storage's own.
  ::pthread_setname_np(::pthread_self(), "io-0");
  for (int i = 1; i < threads; ++i) {
    workers.emplace_back([c = contexts[i].get(), name = "io-" + std::to_string(i)] {
      ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
      c->run();
    });
  }
  io.run();
  for (auto& w : workers) w.join();
  // Writes still queued (the grace time ran out) are committed and their answers dropped with
  // their sessions; then the checkpoint, and the database closes before the stop is reported.
  storage.reset();
  log->write(LogLevel::Info, "msg=\"stopped\"");
  return 0;
}

}  // namespace homerig
