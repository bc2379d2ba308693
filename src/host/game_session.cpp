/*
 * Wires one session: copies the host's context, points it at the session's own store, link and
 * timers, and builds the runtime on it.
 */
#include "host/game_session.h"

#include "wire/assert.h"

namespace homerig {

GameSession::GameSession(const HostServices& services, const Registry& registry,
                         const ScreenCatalog& catalog, PrefStore& store, std::string install_secret)
    : store_(store), link_(*services.http, *services.context.settings, std::move(install_secret)) {
  HOMERIG_ASSERT(services.http != nullptr, "a session needs an HTTP client");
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
  // Moving the pointer leaves the PrefStore at the same address, so store_, bound by the
  // constructor delegated to, stays valid.
  owned_store_ = std::move(owned);
}

GameSession::~GameSession() {
  // The runtime goes first, so that the flush also covers anything written to the store while it
  // closes.
  runtime_.reset();
  store_.flush();
}

}  // namespace homerig
