// Opening a profile folder for a session: the desktop's and script mode's store on disk. The
// browser host keeps its store elsewhere and builds without this file.
#include "host/game_session.h"
#include "host/profile.h"
#include "platform/sqlite/sqlite_store_backend.h"

namespace homerig {

std::unique_ptr<GameSession> GameSession::start(const HostServices& services,
                                                const Registry& registry,
                                                const ScreenCatalog& catalog,
                                                const std::string& data_dir, std::string& error) {
  std::string secret = "memory-only-install";
  std::unique_ptr<StoreBackend> backend;
  std::unique_ptr<ProfileLock> lock;
  if (!data_dir.empty()) {
    if (auto e = ensure_dir(data_dir)) {
      error = *e;
      return nullptr;
    }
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
  auto session = std::unique_ptr<GameSession>(new GameSession(
      services, registry, catalog, std::make_unique<PrefStore>(std::move(backend)), secret));
  session->lock_ = std::move(lock);
  return session;
}

}  // namespace homerig
