/*
 * Builds a game session over a profile folder or over memory, and takes it down again. The store
 * is made first, then the server link, then the runtime, whose context points at both and at the
 * session's timers. A profile error ends the build before any of the three exists.
 */
#include "app/game_session.h"

#include "app/profile.h"
#include "platform/sqlite/sqlite_store_backend.h"

namespace homerig {

std::unique_ptr<GameSession> GameSession::start(const HostServices& services,
                                                const Registry& registry,
                                                const ScreenCatalog& catalog,
                                                const std::string& data_dir, std::string& error) {
  std::unique_ptr<GameSession> session(new GameSession());
  std::string secret = "memory-only-install";
  std::unique_ptr<StoreBackend> backend;
  // With an empty data_dir the secret above is used as it stands and PrefStore is given a null
  // backend.
  if (!data_dir.empty()) {
    if (auto e = ensure_dir(data_dir)) {
      error = *e;
      return nullptr;
    }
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
  session->store_ = std::make_unique<PrefStore>(std::move(backend));
  session->link_ = std::make_unique<ServerLink>(*services.http, *services.settings, secret);
  Context ctx;
  ctx.store = session->store_.get();
  ctx.clock = services.clock;
  ctx.locale = services.locale;
  ctx.rng = services.rng;
  ctx.log = services.log;
  ctx.settings = services.settings;
  ctx.server = session->link_.get();
  ctx.animator = services.animator;
  ctx.audio = services.audio;
  ctx.browser = services.browser;
  ctx.timers = &session->timers_;
  session->runtime_ = std::make_unique<Runtime>(ctx, registry, catalog, services.http);
  return session;
}

// The runtime goes first, while the store and link its context points at still exist, so that
// anything written as screens close is there to be flushed. store_ is null when start failed
// early.
GameSession::~GameSession() {
  runtime_.reset();
  if (store_) store_->flush();
}

}  // namespace homerig
