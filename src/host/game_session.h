#pragma once
// One run of the game: the store, the server link, the game-time waits and the screen runtime,
// wired into one Context over the host's services. A restart is a new session over the same
// profile.

#include <memory>
#include <string>

#include "engine/pref_store.h"
#include "engine/runtime.h"
#include "engine/schema.h"
#include "engine/screen_loader.h"
#include "engine/server_link.h"
#include "engine/timers.h"
#include "host/host_services.h"
#include "host/profile.h"

namespace homerig {

class GameSession {
 public:
  // Opens the profile in `data_dir` (store file and install secret) and holds it for this
  // session; an empty data_dir keeps the store in memory with a throwaway secret. nullptr and
  // `error` set when the profile cannot open, or another game is playing it.
  static std::unique_ptr<GameSession> start(const HostServices& services, const Registry& registry,
                                            const ScreenCatalog& catalog,
                                            const std::string& data_dir, std::string& error);
  // A session over a store the caller owns and keeps past this session (tests restart over it).
  GameSession(const HostServices& services, const Registry& registry, const ScreenCatalog& catalog,
              PrefStore& store, std::string install_secret);
  // Closes every screen and waits until the store is on disk.
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  Runtime& runtime() { return *runtime_; }
  const Runtime& runtime() const { return *runtime_; }
  PrefStore& store() { return store_; }
  ServerLink& link() { return link_; }

 private:
  GameSession(const HostServices& services, const Registry& registry, const ScreenCatalog& catalog,
              std::unique_ptr<PrefStore> owned, std::string install_secret);

  std::unique_ptr<ProfileLock> lock_;       // released last, once the store is closed
  std::unique_ptr<PrefStore> owned_store_;  // null when the caller owns the store
  PrefStore& store_;
  ServerLink link_;
  Timers timers_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace homerig
