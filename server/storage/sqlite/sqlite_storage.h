#pragma once
// The embedded store: one SQLite file in WAL mode. One connection writes, for every thread, and
// commits the writes of many requests together; a few more connections read, each in a snapshot
// of its own, beside the writer.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "storage/rank_index.h"
#include "storage/storage.h"

namespace homerig {

class SqliteConnection;

struct SqliteOptions {
  int readers = 4;      // connections that run read transactions (none for ":memory:")
  int batch_most = 64;  // write transactions committed together at most; 1: each alone
};

class SqliteStorage final : public Storage {
 public:
  // Opens the file at path (creating it when absent, if `create`) and brings its schema to the
  // current version. A file this process may not write is refused. ":memory:" gives a private
  // in-memory database for tests. nullptr with `error` set, naming the file, on failure.
  static std::unique_ptr<SqliteStorage> open(const std::string& path, std::string& error,
                                             bool create = true, const SqliteOptions& options = {});
  ~SqliteStorage() override;

  // A write transaction joins the batch the writer thread gathers while it commits the one
  // before: each body runs inside a savepoint of the batch's one transaction, so a body that
  // fails or refuses is rolled back alone, and the commit makes all the others durable at once
  // (or none, and all of them report the error). transact_async returns at once and the writer
  // thread calls done after the commit; transact waits for it. A read transaction runs on the
  // calling thread, on a reader connection of its own, concurrently with the writes and with
  // other reads; for ":memory:" it runs on the writer's connection. The leaderboard's places
  // come from an index in memory, filled when the file opens and kept by every commit: this
  // process must be the only one that changes names or leaderboard values in the file (the admin
  // verbs change neither).
  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;
  void transact_async(TxMode mode, TxBody body, TxDone done) override;
  std::string failure_detail() const override;
  std::error_code check_health() override;
  // SQLite's online backup, in one step, into `destination` + ".partial", renamed when whole.
  std::error_code backup(const std::string& destination) override;

 private:
  struct PendingWrite {
    TxBody body;
    TxDone done;
    std::error_code result;
    std::string detail;  // SQLite's message when the result is an error
  };

  SqliteStorage(std::unique_ptr<SqliteConnection> connection, const SqliteOptions& options);

  // Fills the index from the database; false with `error` set.
  bool load_ranks(std::string& error);
  // Remembers how the last write transaction ended; holds mutex_.
  void note_write(const std::error_code& error);
  // The writer thread: takes what is queued, up to batch_most, commits it, tells each its end.
  void writes();
  // Runs and commits one batch on the writer's connection; holds mutex_.
  void run_batch(std::vector<PendingWrite>& batch);
  std::error_code read(const std::function<bool(StorageTx&)>& body);
  std::error_code read_on(SqliteConnection& connection,
                          const std::function<bool(StorageTx&)>& body);

  const SqliteOptions options_;
  std::mutex mutex_;  // the writer's connection
  std::unique_ptr<SqliteConnection> connection_;
  RankIndex ranks_;
  std::error_code write_failure_;  // the last write transaction's failure, none once one succeeds
  std::chrono::steady_clock::time_point write_failure_at_;

  std::mutex queue_mutex_;
  std::condition_variable queue_filled_;
  std::vector<PendingWrite> queue_;
  bool writer_stopping_ = false;
  std::thread writer_thread_;

  // Checkpoints of the WAL into the database file, with their fsync, run on a thread and a
  // connection of their own, beside the writer and the readers, rather than inside a commit.
  void checkpoints();
  // Called by the writer after each commit with the pages the WAL holds.
  void wal_grew(int pages);
  std::unique_ptr<SqliteConnection> checkpointer_;
  std::thread checkpoint_thread_;
  std::mutex checkpoint_mutex_;
  std::condition_variable checkpoint_due_;
  std::condition_variable checkpoint_done_;
  bool wal_grew_ = false;
  bool checkpointing_ = false;
  std::uint64_t checkpoint_rounds_ = 0;
  bool stopping_ = false;

  std::mutex readers_mutex_;
  std::condition_variable reader_free_;
  std::vector<std::unique_ptr<SqliteConnection>> readers_;  // idle ones
  bool has_readers_ = false;
};

}  // namespace homerig
