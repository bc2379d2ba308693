#pragma once
// The one place that knows every storage backend: it reads a --db value and opens the backend it
// names. Everything below the assembly sees the Storage interface only.

#include <memory>
#include <string>
#include <string_view>

#include "storage/storage.h"

namespace homerig {

// What to do when the database a --db value names does not exist yet.
enum class IfMissing {
  Create,  // make a new, empty one (tests; `serve --init`, `admin init`)
  Refuse,  // stop with a message that says how to make one: a mistyped path starts no empty game
};

// How a backend is to be set up; the settings table (config.cpp) gives the values. The defaults,
// the table's own (db_pool_size, group_commit_max), are for callers without settings: tests, tools.
struct StorageOptions {
  int pool_size = 8;    // PostgreSQL: connections at most; SQLite: reader connections
  int batch_most = 64;  // write transactions committed together at most
};

// Opens the database a --db value names ("sqlite:PATH", "sqlite::memory:" for a private database
// in memory, or "postgresql://..."), running schema migrations. nullptr with `error` set when it
// cannot.
std::unique_ptr<Storage> open_storage(std::string_view url, std::string& error,
                                      IfMissing if_missing = IfMissing::Create,
                                      const StorageOptions& options = {});

}  // namespace homerig
