#pragma once
// One run of the game from the profile on disk: the store, the server link, the game-time waits
// and the screen runtime. A restart is a new session over the same profile.

#include <memory>
#include <optional>
#include <string>

#include "net/server_link.h"
#include "platform/context.h"
#include "platform/http.h"
#include "platform/runtime.h"
#include "platform/schema.h"
#include "platform/screen_loader.h"
#include "platform/settings.h"
#include "platform/timers.h"
#include "state/pref_store.h"

namespace homerig {

// Services that outlive sessions; owned by the caller.
struct HostServices {
  const Settings* settings = nullptr;
  const Clock* clock = nullptr;
  const Locale* locale = nullptr;
  Random* rng = nullptr;
  DebugLog* log = nullptr;
  Animator* animator = nullptr;
  Audio* audio = nullptr;
  Browser* browser = nullptr;
  HttpClient* http = nullptr;
};

class GameSession {
 public:
  // Opens the profile in `data_dir` (store file and install secret); an empty data_dir keeps the
  // store in memory with a throwaway secret. nullptr and `error` set when the profile cannot open.
  static std::unique_ptr<GameSession> start(const HostServices& services, const Registry& registry,
                                            const ScreenCatalog& catalog, const std::string& data_dir,
                                            std::string& error);
  // Closes every screen and waits until the store is on disk.
  ~GameSession();

  Runtime& runtime() { return *runtime_; }
  PrefStore& store() { return *store_; }

 private:
  GameSession() = default;
  std::unique_ptr<PrefStore> store_;
  std::unique_ptr<ServerLink> link_;
  Timers timers_;
  std::unique_ptr<Runtime> runtime_;
};

}  // namespace homerig
