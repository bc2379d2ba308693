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
#include "console/console_service.h"
#include "http/io_loop.h"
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

// The listeners' addresses, checked before anything is opened.
struct Addresses {
  HostPort game;
  std::optional<HostPort> admin;
};

// nullopt after saying on stderr what is wrong: a mistake in the settings (exit 2).
std::optional<Addresses> checked_addresses(const ServerConfig& config) {
  if (config.db.empty()) {
    std::fprintf(stderr, "homerig-server: no database given (--db sqlite:PATH)\n");
    return std::nullopt;
  }
  Addresses addresses;
  if (const auto game = parse_host_port(config.listen)) {
    addresses.game = *game;
  } else {
    std::fprintf(stderr, "homerig-server: bad --listen '%s', expected HOST:PORT\n",
                 config.listen.c_str());
    return std::nullopt;
  }
  if (config.admin_listen.empty()) return addresses;
  addresses.admin = parse_host_port(config.admin_listen);
  if (!addresses.admin) {
    std::fprintf(stderr, "homerig-server: bad --admin-listen '%s'\n", config.admin_listen.c_str());
    return std::nullopt;
  }
  if (config.admin_token.empty()) {
    std::fprintf(stderr,
                 "homerig-server: the admin listener needs admin_token (config file or "
                 "HOMERIG_SERVER_ADMIN_TOKEN); there is no built-in token\n");
    return std::nullopt;
  }
  return addresses;
}

// The database, open, migrated and taking writes; nullptr after saying why on stderr. A database
// that cannot take a write (a full disk, say) would fail every request that changes something:
// better not to start.
std::unique_ptr<Storage> writable_storage(const ServerConfig& config, IfMissing if_missing) {
  std::string error;
  auto storage = open_storage(config.db, error, if_missing,
                              StorageOptions{config.db_pool_size, config.group_commit_max});
  if (!storage) {
    std::fprintf(stderr, "homerig-server: %s\n", error.c_str());
    return nullptr;
  }
  if (const auto health = storage->check_health()) {
    std::fprintf(stderr, "homerig-server: the database %s cannot be written: %s\n",
                 config.db.c_str(), health.message().c_str());
    return nullptr;
  }
  return storage;
}

// One io_context per I/O thread with its loop, each kept running until let go; the first also
// runs the signals and the shutdown's timers.
class IoThreads {
 public:
  explicit IoThreads(int threads) {
    for (int i = 0; i < threads; ++i) {
      contexts_.push_back(std::make_unique<net::io_context>(1));
      keep_running_.push_back(net::make_work_guard(*contexts_.back()));
    }
    for (auto& c : contexts_) {
      loops_.push_back(std::make_unique<IoLoop>(*c));
      pool_.push_back(loops_.back().get());
    }
  }

  net::io_context& first() { return *contexts_.front(); }
  const std::vector<IoLoop*>& pool() const { return pool_; }

  // Runs every context until each has run out of work (after let_go()) or stop_all(); each
  // thread named, so that top -H and perf tell the I/O threads from the storage's own.
  void run() {
    std::vector<std::thread> workers;
    ::pthread_setname_np(::pthread_self(), "io-0");
    for (std::size_t i = 1; i < contexts_.size(); ++i) {
      workers.emplace_back([c = contexts_[i].get(), name = "io-" + std::to_string(i)] {
        ::pthread_setname_np(::pthread_self(), name.substr(0, 15).c_str());
        c->run();
      });
    }
    first().run();
    for (auto& w : workers) w.join();
  }
  void start_loops() {
    for (IoLoop* loop : pool_) loop->start();
  }
  // Nothing more will come: each context returns once what it has is done.
  void let_go() {
    for (IoLoop* loop : pool_) loop->stop();
    keep_running_.clear();
  }
  // Drops whatever is left.
  void stop_all() {
    for (auto& c : contexts_) c->stop();
  }

 private:
  using WorkGuard = net::executor_work_guard<net::io_context::executor_type>;
  std::vector<std::unique_ptr<net::io_context>> contexts_;
  std::vector<WorkGuard> keep_running_;
  // Destroyed before the contexts: the sessions left in a context when it goes no longer use
  // their loop.
  std::vector<std::unique_ptr<IoLoop>> loops_;
  std::vector<IoLoop*> pool_;
};

// A listener bound to its address; nullptr after saying why on stderr (`what` names it there).
// max_connections is read as connections arrive: it may be set after this.
std::shared_ptr<Listener> bound_listener(IoThreads& io, SessionSet& sessions,
                                         const ServerConfig& config,
                                         const std::size_t& max_connections, Metrics& metrics,
                                         const HostPort& address, RequestHandler handler,
                                         const char* what) {
  auto listener = std::make_shared<Listener>(io.pool(), sessions, config.session, max_connections,
                                             metrics, std::move(handler));
  if (auto e = listener->open(address.host, address.port); !e.empty()) {
    std::fprintf(stderr, "homerig-server: %s%s\n", what, e.c_str());
    return nullptr;
  }
  return listener;
}

// What SIGHUP, SIGTERM and SIGINT do, on the first context. The signals are taken from the
// moment this exists, before anyone is told the server listens: a SIGHUP or SIGTERM sent at once
// must not meet the default action (which ends the process) and waits in its set until
// await_signals() attaches the handlers.
class SignalHandling {
 public:
  SignalHandling(IoThreads& io, const ServerConfig& config, LogFile& log, ServiceManager& manager,
                 SettingsReload& settings, GameService& game, SessionSet& sessions,
                 std::vector<std::shared_ptr<Listener>> listeners)
      : io_(io),
        config_(config),
        log_(log),
        manager_(manager),
        settings_(settings),
        game_(game),
        sessions_(sessions),
        listeners_(std::move(listeners)),
        hangup_(io.first(), SIGHUP),
        terminate_(io.first(), SIGINT, SIGTERM),
        drain_(io.first()),
        grace_(io.first()) {}

  void await_signals(std::string ready_status) {
    ready_status_ = std::move(ready_status);
    await_hangup();
    terminate_.async_wait([this](const boost::system::error_code& ec, int) {
      if (!ec) drain();
    });
  }

 private:
  // SIGHUP: the log opened again and the settings read again; the server goes on.
  void await_hangup() {
    hangup_.async_wait([this](const boost::system::error_code& ec, int) {
      if (ec) return;
      manager_.reloading();
      settings_.reload();
      manager_.ready(ready_status_);
      await_hangup();
    });
  }

  // The balancer is told to look elsewhere (/readyz 503, every answer closing its connection),
  // while requests are still answered for drain_seconds; then the stop. A second signal cuts the
  // drain short.
  void drain() {
    log_.write(LogLevel::Info, "msg=\"draining\" seconds=" + std::to_string(config_.drain_seconds));
    manager_.stopping();
    hangup_.cancel();
    game_.set_draining();
    sessions_.close_after_answers();
    drain_.expires_after(std::chrono::seconds(config_.drain_seconds));
    drain_.async_wait([this](const boost::system::error_code&) { stop(); });
    terminate_.async_wait([this](const boost::system::error_code& ec, int) {
      if (!ec) drain_.cancel();
    });
  }

  // Stop accepting, close idle connections, and give busy ones the grace time. The timer is
  // cancelled as soon as the last session is gone, which lets every context run out.
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    terminate_.cancel();
    log_.write(LogLevel::Info, "msg=\"stopping\"");
    for (auto& listener : listeners_) listener->stop();
    grace_.expires_after(std::chrono::seconds(config_.shutdown_grace_seconds));
    grace_.async_wait([this](const boost::system::error_code& ec) {
      if (!ec) io_.stop_all();  // grace over: drop what is left
    });
    // Once no session is left, nothing more can arrive.
    sessions_.stop([this] {
      net::post(io_.first(), [this] {
        grace_.cancel();
        io_.let_go();
      });
    });
  }

  IoThreads& io_;
  const ServerConfig& config_;
  LogFile& log_;
  ServiceManager& manager_;
  SettingsReload& settings_;
  GameService& game_;
  SessionSet& sessions_;
  std::vector<std::shared_ptr<Listener>> listeners_;
  net::signal_set hangup_;
  net::signal_set terminate_;
  net::steady_timer drain_;
  net::steady_timer grace_;
  std::string ready_status_;
  bool stopped_ = false;
};

// The build the console's overview names: its type and compiler.
std::string build_text() {
  std::string text = HOMERIG_BUILD_TYPE;
#if defined(__clang__)
  text += ", clang " __clang_version__;
#elif defined(__GNUC__)
  text += ", GCC " __VERSION__;
#endif
  return text;
}

}  // namespace

int run_serve(const ServerConfig& config, const SettingSources& sources, IfMissing if_missing) {
  const auto addresses = checked_addresses(config);
  if (!addresses) return 2;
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
  auto storage = writable_storage(config, if_missing);
  if (!storage) return 1;

  Metrics metrics;
  GameService game(*storage, config.game, metrics, log->sink());
  if (web_root) game.set_other_paths([&web_root](const HttpIn& in) { return web_root->serve(in); });
  std::optional<AdminService> admin;
  std::unique_ptr<ConsoleService> console;
  if (addresses->admin) {
    admin.emplace(*storage, metrics, config.admin_token, log->sink());
    ConsoleSetup setup;
    setup.files_dir = config.console_dir.empty() ? default_console_dir() : config.console_dir;
    setup.economy_age = std::chrono::seconds(config.console_economy_seconds);
    setup.info = {HOMERIG_VERSION, build_text(),
                  config.db.starts_with("postgresql:") ? "postgresql" : "sqlite"};
    setup.readiness = [&game] { return game.readiness(); };
    console = std::make_unique<ConsoleService>(*storage, metrics, admin->token(), log->sink(),
                                               std::move(setup));
    admin->set_console([&console](const HttpIn& in) { return console->handle(in); });
  }
  // Hands the settings that reload to game and admin as well.
  SettingsReload settings(config, sources, *log, game, admin ? &*admin : nullptr);

  const int threads = config.threads > 0 ? config.threads : default_io_threads();
  // Sessions refer to these until the last of them is destroyed with the contexts.
  IoThreads io(threads);
  SessionSet sessions(metrics);
  // Set once both listeners hold their sockets, which the cap's count of descriptors includes.
  std::size_t max_connections = 0;
  std::vector<std::shared_ptr<Listener>> listeners;
  listeners.push_back(bound_listener(
      io, sessions, config, max_connections, metrics, addresses->game,
      [&game](HttpIn in, Respond respond) { game.handle(std::move(in), std::move(respond)); }, ""));
  if (!listeners.back()) return 1;
  if (admin) {
    listeners.push_back(bound_listener(
        io, sessions, config, max_connections, metrics, *addresses->admin,
        answer_at_once([&admin](const HttpIn& in) { return admin->handle(in); }), "admin: "));
    if (!listeners.back()) return 1;
  }
  max_connections = connection_cap(config.max_connections);
  ServiceManager manager;
  SignalHandling signals(io, config, *log, manager, settings, game, sessions, listeners);

  const std::string game_address = listeners.front()->local_address();
  std::printf("listening on %s\n", game_address.c_str());
  if (admin) std::printf("admin listening on %s\n", listeners.back()->local_address().c_str());
  std::fflush(stdout);
  log->write(LogLevel::Info,
             "msg=\"started\" version=" HOMERIG_VERSION " listen=" + game_address +
                 (admin ? " admin_listen=" + listeners.back()->local_address() : "") + " threads=" +
                 std::to_string(threads) + " max_connections=" + std::to_string(max_connections));
  io.start_loops();
  for (auto& listener : listeners) listener->start();
  manager.ready("listening on " + game_address);
  signals.await_signals("listening on " + game_address);

  io.run();
  console.reset();  // its reading of the economy, if one runs, stops before the database closes
  // Writes still queued (the grace time ran out) are committed and their answers dropped with
  // their sessions; then the checkpoint, and the database closes before the stop is reported.
  storage.reset();
  log->write(LogLevel::Info, "msg=\"stopped\"");
  return 0;
}

}  // namespace homerig
