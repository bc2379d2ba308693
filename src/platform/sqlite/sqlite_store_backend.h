#pragma once
// PrefStore's durable backend: one SQLite file per player profile, written by a thread of its own.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/store_backend.h"

namespace homerig {

class PrefsTable;

struct SqliteStoreOptions {
  // How long one commit attempt waits for a lock held by another connection.
  int busy_timeout_ms = 2000;
  // Test hook, empty in the game. Called on the writer thread right after a transaction commits,
  // with the sequence number (1 for the first batch given to commit()) of the newest batch it
  // held: every batch up to that number is then in the file. It must not call into the backend.
  std::function<void(std::uint64_t sequence)> on_commit;
};

// commit() queues the batch and returns; the writer thread commits each batch in one transaction,
// in order. A batch that fails is retried once; if it fails again the error is kept in
// last_error() and the batch is carried into the next transaction (later writes of a key win), so
// it is written as soon as the file accepts writes again and is never half applied.
//
// Thread-safe. The destructor commits everything queued and stops the writer.
class SqliteStoreBackend final : public StoreBackend {
 public:
  // Opens or creates the profile file. Returns null and sets `error` when the file cannot be
  // opened or is not a store.
  static std::unique_ptr<SqliteStoreBackend> open(const std::filesystem::path& path,
                                                  std::string& error,
                                                  SqliteStoreOptions options = {});
  ~SqliteStoreBackend() override;
  SqliteStoreBackend(const SqliteStoreBackend&) = delete;
  SqliteStoreBackend& operator=(const SqliteStoreBackend&) = delete;

  std::vector<StoreWrite> load_all() override;
  void commit(std::vector<StoreWrite> batch) override;
  // Returns once every batch given so far was attempted; if the last attempt failed, also retries
  // the writes still carried. After a failure the data is not yet durable: see last_error().
  void flush() override;
  // Empty again after the next successful commit.
  std::string last_error() const override;

 private:
  struct Queued {
    std::uint64_t sequence;
    std::vector<StoreWrite> writes;
  };

  SqliteStoreBackend(std::unique_ptr<PrefsTable> table, SqliteStoreOptions options);
  void run_writer();
  std::string write_batch(Queued& batch);

  std::unique_ptr<PrefsTable> table_;
  SqliteStoreOptions options_;

  mutable std::mutex mutex_;
  std::condition_variable work_ready_;
  std::condition_variable work_done_;
  std::deque<Queued> queue_;         // guarded by mutex_
  std::uint64_t sequence_ = 0;       // guarded by mutex_: batches given to commit()
  std::size_t unfinished_ = 0;       // guarded by mutex_: queued or being written
  bool carrying_ = false;            // guarded by mutex_: carried_ is not empty
  bool stopping_ = false;            // guarded by mutex_
  std::string last_error_;           // guarded by mutex_
  std::vector<StoreWrite> carried_;  // writer thread only: writes of failed batches

  std::thread writer_;
};

}  // namespace homerig
