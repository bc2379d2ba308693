#include "open_storage.h"

#include "storage/sqlite/sqlite_storage.h"

namespace homerig {

std::unique_ptr<Storage> open_storage(std::string_view url, std::string& error) {
  constexpr std::string_view kSqlite = "sqlite:";
  if (url.starts_with(kSqlite)) {
    const std::string path(url.substr(kSqlite.size()));
    if (path.empty()) {
      error = "sqlite: needs a file path (sqlite:PATH)";
      return nullptr;
    }
    return SqliteStorage::open(path, error);
  }
  if (url.starts_with("postgresql://") || url.starts_with("postgres://")) {
    error = "PostgreSQL storage is not built in this version of homerig-server; use sqlite:PATH";
    return nullptr;
  }
  error = "unknown database address '" + std::string(url) +
          "': expected sqlite:PATH or postgresql://...";
  return nullptr;
}

}  // namespace homerig
