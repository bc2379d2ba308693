#include "storage/sqlite/sqlite_storage.h"

#include "storage/sqlite/sqlite_connection.h"
#include "storage/sqlite/sqlite_schema.h"
#include "storage/sqlite/sqlite_tx.h"

namespace homerig {

SqliteStorage::SqliteStorage(std::unique_ptr<SqliteConnection> connection, int schema_version)
    : connection_(std::move(connection)), schema_version_(schema_version) {}

SqliteStorage::~SqliteStorage() = default;

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db == nullptr ? "cannot open " + path : connection_error(db, path.c_str());
    sqlite3_close(db);
    return nullptr;
  }
  auto connection = std::make_unique<SqliteConnection>(db);
  sqlite3_busy_timeout(db, 5000);
  // WAL with NORMAL sync: a committed transaction survives a crash of the process; only a crash
  // of the machine can take the last ones back.
  for (const char* pragma :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
    if (connection->exec(pragma) != SQLITE_OK) {
      error = connection_error(db, pragma);
      return nullptr;
    }
  }
  const auto version = migrate_schema(*connection, path, error);
  if (!version) return nullptr;
  return std::unique_ptr<SqliteStorage>(new SqliteStorage(std::move(connection), *version));
}

std::error_code SqliteStorage::transact(TxMode mode, const std::function<bool(StorageTx&)>& body) {
  std::lock_guard lock(mutex_);
  int rc = connection_->exec(mode == TxMode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) return {rc, sqlite_category()};
  SqliteTx tx(*connection_);
  const bool keep = body(tx);
  if (tx.failure() != SQLITE_OK || !keep) {
    connection_->exec("ROLLBACK");
    return tx.failure() == SQLITE_OK ? std::error_code()
                                     : std::error_code(tx.failure(), sqlite_category());
  }
  rc = connection_->exec("COMMIT");
  if (rc != SQLITE_OK) {
    connection_->exec("ROLLBACK");
    return {rc, sqlite_category()};
  }
  return {};
}

}  // namespace homerig
