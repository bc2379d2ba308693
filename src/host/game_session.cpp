/*
 * Opens a profile and wires one session over it. start() prepares the folder, then takes the lock,
 * the secret and the database in that order, and gives up at the first failure with `error` set.
 * Both constructors end in the one that takes the store by reference, which completes the host's
 * Context with the session's own store, link and timers before the runtime is built from it.
 * Teardown runs the other way: runtime, flush, then the members in reverse order.
 */
#include "host/game_session.h"

#include "host/profile.h"
#include "platform/sqlite/sqlite_store_backend.h"
#include "wire/assert.h"

namespace homerig {

std::unique_ptr<GameSession> GameSession::start(const HostServices& services,
                                                const Registry& registry,
                                                const ScreenCatalog& catalog,
                                                const std::string& data_dir, std::string& error) {
  // Used only when data_dir is empty; with a folder, the secret is replaced below or start()
  // fails.
  std::string secret = "memory-only-install";
  std::unique_ptr<StoreBackend> backend;
  std::unique_ptr<ProfileLock> lock;
  if (!data_dir.empty()) {
    if (auto e = ensure_dir(data_dir)) {
      error = *e;
      return nullptr;
    }
    // Taken before the secret and the store are touched, so a second game on this profile stops
    // without reading or writing either.
    lock = ProfileLock::take(data_dir, error);
    if (!lock) return nullptr;
    if (auto e = load_or_create_install_secret(data_dir, secret)) {
      error = *e;
      return nullptr;
    }
    std::string open_error;
    backend = SqliteStoreBackend::open(store_path(data_dir), open_error);
    if (!backend) {
      error = store_path(data_dir) + ": " + open_error;
      return nullptr;
    }
  }
  // Plain new, because this constructor is private and make_unique cannot reach it.
  auto session = std::unique_ptr<GameSession>(new GameSession(
      services, registry, catalog, std::make_unique<PrefStore>(std::move(backend)), secret));
  session->lock_ = std::move(lock);
  return session;
}

GameSession::GameSession(const HostServices& services, const Registry& registry,
                         const ScreenCatalog& catalog, PrefStore& store, std::string install_secret)
    : store_(store), link_(*services.http, *services.context.settings, std::move(install_secret)) {
  HOMERIG_ASSERT(services.http != nullptr, "a session needs an HTTP client");
  // A copy, so the session's pointers do not end up in the host's Context, which may serve a later
  // session.
  Context context = services.context;
  context.store = &store_;
  context.server = &link_;
  context.timers = &timers_;
  require_services(context);
  runtime_ = std::make_unique<Runtime>(context, registry, catalog, services.http);
}

GameSession::GameSession(const HostServices& services, const Registry& registry,
                         const ScreenCatalog& catalog, std::unique_ptr<PrefStore> owned,
                         std::string install_secret)
    : GameSession(services, registry, catalog, *owned, std::move(install_secret)) {
  // The delegated constructor has bound store_ to *owned. Moving the pointer changes the owner,
  // not the address, so the reference stays valid.
  owned_store_ = std::move(owned);
}

GameSession::~GameSession() {
  // Closed before the flush, so that what the runtime writes while closing is flushed too.
  runtime_.reset();
  store_.flush();
}

}  // namespace homerig
