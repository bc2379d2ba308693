/*
 * Picks the backend by the address's prefix and hands it the pool and batch sizes in its own
 * option type. An address refused here fills error and returns nullptr before a backend is called;
 * after that, the backend's open reports through the same string.
 */
#include "open_storage.h"

#include <filesystem>

#include "storage/sqlite/sqlite_storage.h"
#ifdef HOMERIG_POSTGRES
#include "storage/postgres/pg_storage.h"
#endif

namespace homerig {

std::unique_ptr<Storage> open_storage(std::string_view url, std::string& error,
                                      IfMissing if_missing, const StorageOptions& options) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with(kSqlite)) {
    const std::string path(url.substr(kSqlite.size()));
    if (path.empty()) {
      error = "sqlite: needs a file path (sqlite:PATH)";
      return nullptr;
    }
    // "sqlite::memory:" leaves ":memory:" once the prefix is cut. It names no file, so the
    // existence check would refuse it; it is exempt, and may be created even under Refuse.
    const bool in_memory = path == ":memory:";
    std::error_code ec;
    // Given ec, a lookup that fails returns a result instead of throwing out of this function.
    if (!in_memory && if_missing == IfMissing::Refuse && !std::filesystem::exists(path, ec)) {
      error = "no database at " + path + ": to start a new one there, give serve --init, or run `" +
              "homerig-server admin --db " + std::string(url) + " init`";
      return nullptr;
    }
    return SqliteStorage::open(path, error, in_memory || if_missing == IfMissing::Create,
                               SqliteOptions{options.pool_size, options.batch_most});
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
#ifdef HOMERIG_POSTGRES
    // A PostgreSQL database is made by its operator (createdb), never by --init.
    return PgStorage::open(std::string(url), PgOptions{options.pool_size, options.batch_most},
                           error);
#else
    error = "PostgreSQL storage is not built in this version of homerig-server; use sqlite:PATH";
    return nullptr;
#endif
  }
  error = "unknown database address '" + std::string(url) +
          "': expected sqlite:PATH or postgresql://...";
  return nullptr;
}

}  // namespace homerig
