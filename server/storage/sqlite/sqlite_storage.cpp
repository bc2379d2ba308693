#include "storage/sqlite/sqlite_storage.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "storage/sqlite/sqlite_connection.h"
#include "storage/sqlite/sqlite_schema.h"
#include "storage/sqlite/sqlite_tx.h"

namespace homerig {

SqliteStorage::SqliteStorage(std::unique_ptr<SqliteConnection> connection, int schema_version)
    : connection_(std::move(connection)), schema_version_(schema_version) {}

SqliteStorage::~SqliteStorage() = default;

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, std::string& error,
                                                   bool create) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db == nullptr ? "cannot open " + path : connection_error(db, path.c_str());
    sqlite3_close(db);
    return nullptr;
  }
  auto connection = std::make_unique<SqliteConnection>(db);
  // SQLite opens a file it may not write read-only without a word, and every write would fail
  // later, one request at a time.
  if (sqlite3_db_readonly(db, "main") == 1) {
    error = path +
            " is read-only for this process: the server must write it (check the file's owner and "
            "mode, and those of its folder)";
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  // WAL with NORMAL sync: a committed transaction survives a crash of the process; only a crash
  // of the machine can take the last ones back.
  for (const char* pragma :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
    if (connection->exec(pragma) != SQLITE_OK) {
      error = path + ": " + connection_error(db, pragma);
      return nullptr;
    }
  }
  const auto version = migrate_schema(*connection, path, error);
  if (!version) return nullptr;
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(std::move(connection), *version));
  if (!storage->load_ranks(error)) {
    error = path + ": " + error;
    return nullptr;
  }
  return storage;
}

bool SqliteStorage::load_ranks(std::string& error) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(connection_->db(),
                              "SELECT code, profit, profit_reached FROM players "
                              "WHERE name IS NOT NULL",
                              -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const auto code = static_cast<std::int32_t>(sqlite3_column_int64(stmt, 0));
    ranks_.apply(code, true, sqlite3_column_double(stmt, 1), sqlite3_column_int64(stmt, 2), 0);
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) {
    error = connection_error(connection_->db(), "reading the leaderboard");
    return false;
  }
  return true;
}

void SqliteStorage::note_write(const std::error_code& error) {
  write_failure_ = error;
  if (error) write_failure_at_ = std::chrono::steady_clock::now();
}

std::error_code SqliteStorage::transact(TxMode mode, const std::function<bool(StorageTx&)>& body) {
  std::lock_guard lock(mutex_);
  const bool write = mode == TxMode::Write;
  int rc = connection_->exec(write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) {
    const std::error_code error(rc, sqlite_category());
    if (write) note_write(error);
    return error;
  }
  SqliteTx tx(*connection_, ranks_);
  const bool keep = body(tx);
  const std::vector<RankOverride> ranks = keep ? tx.pending_ranks() : std::vector<RankOverride>();
  if (tx.failure() != SQLITE_OK || !keep) {
    connection_->exec("ROLLBACK");
    if (tx.failure() == SQLITE_OK) return {};  // refused by the body: no failure of the database
    const std::error_code error(tx.failure(), sqlite_category());
    if (write) note_write(error);
    return error;
  }
  rc = connection_->exec("COMMIT");
  if (rc != SQLITE_OK) {
    connection_->exec("ROLLBACK");
    const std::error_code error(rc, sqlite_category());
    if (write) note_write(error);
    return error;
  }
  // Still under the mutex: the index takes the commits in their order.
  for (const RankOverride& r : ranks) {
    ranks_.apply(r.code, r.named, r.key.profit, r.key.reached, 0);
  }
  if (write) note_write({});
  return {};
}

std::error_code SqliteStorage::check_health() {
  std::lock_guard lock(mutex_);
  if (write_failure_ &&
      std::chrono::steady_clock::now() - write_failure_at_ < kWriteFailureMemory) {
    return write_failure_;
  }
  const int rc = connection_->exec(
      "BEGIN IMMEDIATE;"
      "INSERT INTO health (id, checked) VALUES (1, CAST(strftime('%s', 'now') AS INTEGER)) "
      "ON CONFLICT (id) DO UPDATE SET checked = excluded.checked;"
      "COMMIT");
  if (rc != SQLITE_OK) {
    connection_->exec("ROLLBACK");
    return {rc, sqlite_category()};
  }
  return {};
}

std::error_code SqliteStorage::backup(const std::string& destination) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(destination, ec)) return std::make_error_code(std::errc::file_exists);
  const std::string partial = destination + ".partial";
  fs::remove(partial, ec);  // left by a backup that was killed
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                           nullptr);
  if (rc == SQLITE_OK) {
    std::lock_guard lock(mutex_);
    // One step copies every page inside one read transaction of the source: the copy is the
    // database as it was at that moment, whatever other connections write meanwhile.
    sqlite3_backup* copy = sqlite3_backup_init(target, "main", connection_->db(), "main");
    if (copy == nullptr) {
      rc = sqlite3_errcode(target);
    } else {
      rc = sqlite3_backup_step(copy, -1);
      const int finished = sqlite3_backup_finish(copy);
      rc = rc == SQLITE_DONE ? finished : rc;
    }
  }
  const int closed = sqlite3_close(target);
  if (rc == SQLITE_OK) rc = closed;
  if (rc != SQLITE_OK) {
    fs::remove(partial, ec);
    return {rc, sqlite_category()};
  }
  // The copy is synced by its own commit; the rename makes it appear whole, and syncing the
  // folder keeps the name after a crash.
  std::error_code renamed;
  fs::rename(partial, destination, renamed);
  if (renamed) {
    fs::remove(partial, ec);
    return renamed;
  }
  const auto folder = fs::absolute(destination, ec).parent_path();
  if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
  return {};
}

}  // namespace homerig
