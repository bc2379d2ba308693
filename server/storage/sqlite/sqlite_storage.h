#pragma once
// The embedded store: one SQLite file in WAL mode, one connection shared by every thread.

#include <chrono>
#include <memory>
#include <mutex>
#include <string>

#include "storage/rank_index.h"
#include "storage/storage.h"

namespace homerig {

class SqliteConnection;

class SqliteStorage final : public Storage {
 public:
  // Opens the file at path (creating it when absent, if `create`) and brings its schema to the
  // current version. A file this process may not write is refused. ":memory:" gives a private
  // in-memory database for tests. nullptr with `error` set, naming the file, on failure.
  static std::unique_ptr<SqliteStorage> open(const std::string& path, std::string& error,
                                             bool create = true);
  ~SqliteStorage() override;

  // Transactions run one at a time: SQLite has a single writer anyway, and one connection keeps
  // its prepared statements warm. The leaderboard's places come from an index in memory, filled
  // when the file opens and kept by every commit: this process must be the only one that changes
  // names or leaderboard values in the file (the admin verbs change neither).
  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;
  std::error_code check_health() override;
  // SQLite's online backup, in one step, into `destination` + ".partial", renamed when whole.
  std::error_code backup(const std::string& destination) override;

  int schema_version() const { return schema_version_; }

 private:
  SqliteStorage(std::unique_ptr<SqliteConnection> connection, int schema_version);

  // Fills the index from the database; false with `error` set.
  bool load_ranks(std::string& error);
  // Remembers how the last write transaction ended; holds mutex_.
  void note_write(const std::error_code& error);

  std::mutex mutex_;
  std::unique_ptr<SqliteConnection> connection_;
  int schema_version_ = 0;
  RankIndex ranks_;
  std::error_code write_failure_;  // the last write transaction's failure, none once one succeeds
  std::chrono::steady_clock::time_point write_failure_at_;
};

}  // namespace homerig
