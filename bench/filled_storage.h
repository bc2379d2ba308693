#pragma once
// Databases filled once by SQL for the server's benchmarks (many players, made in seconds rather
// than through requests), then opened as the server opens them: a SQLite file in a scratch folder
// of the process's own, removed at exit, or a fresh database in the program's one throwaway
// PostgreSQL server (tests/server/throwaway_postgres.h).

#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "open_storage.h"
#ifdef HOMERIG_POSTGRES
#include <pqxx/nontransaction>

#include "throwaway_postgres.h"
#endif

namespace homerig::bench {

// The scratch folder: made on first use, removed with everything in it when the program ends.
inline const std::filesystem::path& scratch() {
  struct Folder {
    std::filesystem::path path;
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("homerig-bench-" + std::to_string(::getpid()))) {
      std::filesystem::create_directories(path);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path;
}

// `pattern` with its one %d replaced by `players`.
inline std::string fill_sql(const char* pattern, int players) {
  std::string sql(16384, '\0');
  sql.resize(static_cast<std::size_t>(std::snprintf(sql.data(), sql.size(), pattern, players)));
  return sql;
}

// A SQLite database named `name` in the scratch folder, migrated, filled by `sql` and opened.
inline std::unique_ptr<Storage> filled_sqlite(const std::string& name, const std::string& sql) {
  const std::string path = (scratch() / (name + ".db")).string();
  std::string error;
  open_storage("sqlite:" + path, error, IfMissing::Create).reset();  // the schema
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(db));
  }
  sqlite3_close(db);
  auto storage = open_storage("sqlite:" + path, error, IfMissing::Refuse);
  if (!storage) std::fprintf(stderr, "%s\n", error.c_str());
  return storage;
}

#ifdef HOMERIG_POSTGRES
// A fresh PostgreSQL database, migrated, filled by `sql`, analysed and opened.
inline std::unique_ptr<Storage> filled_postgres(const std::string& sql) {
  std::string error;
  auto* server = ThrowawayPostgres::get(error);
  if (server == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  const std::string url = server->fresh_database(error);
  open_storage(url, error).reset();  // the schema
  {
    pqxx::connection c(url);
    pqxx::nontransaction tx(c);
    tx.exec(sql);
    tx.exec("ANALYZE");
  }
  auto storage = open_storage(url, error);
  if (!storage) std::fprintf(stderr, "%s\n", error.c_str());
  return storage;
}
#endif

// The databases filled so far, by backend ("Sqlite", "Postgres") and players, each kept for every
// benchmark on it. main() clears it before it returns, so that they close before the
// PostgreSQL server stops.
inline std::map<std::pair<std::string, int>, std::unique_ptr<Storage>>& filled_databases() {
  static std::map<std::pair<std::string, int>, std::unique_ptr<Storage>> databases;
  return databases;
}

// The database of that backend with `players`, filled by the pattern of its backend (its %d is
// the number of players) on first use; `name` names the SQLite file. nullptr when it failed.
inline Storage* filled_database(const std::string& backend, int players, const std::string& name,
                                const char* sqlite_fill,
                                [[maybe_unused]] const char* postgres_fill) {
  auto& slot = filled_databases()[{backend, players}];
  if (!slot) {
#ifdef HOMERIG_POSTGRES
    if (backend == "Postgres") slot = filled_postgres(fill_sql(postgres_fill, players));
#endif
    if (backend == "Sqlite") {
      slot = filled_sqlite(name + "-" + std::to_string(players), fill_sql(sqlite_fill, players));
    }
  }
  return slot.get();
}

}  // namespace homerig::bench
