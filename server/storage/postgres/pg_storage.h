#pragma once
// Shared storage for several server instances: one PostgreSQL database, reached through a pool of
// connections of this process.
//
// Every write runs SERIALIZABLE and every read REPEATABLE READ READ ONLY, so each request sees one
// snapshot and any two writes that would interleave badly (two claims of one name, two transfers
// spending one balance, two receipts of one transfer, two answers to one friend request, two
// competitions of one member) cannot both commit: the loser's whole body runs again, up to
// kConflictRetries times (from the kLaneAfter-th on, one at a time in this process), and then sees
// the winner's work and refuses cleanly. A connection lost
// before the commit is replaced and the body run once more; lost again, or lost during the commit
// (when nobody can tell whether it was kept), the transaction reports an error and the request
// is answered with one, never half-applied and never applied twice.
//
// The leaderboard's places come from an index in memory (rank_index.h), loaded at open and kept
// current by a thread that listens for the notifications every instance's commits send.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <pqxx/connection>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "storage/rank_index.h"
#include "storage/storage.h"

namespace homerig {

// PostgreSQL failures as std::error_code.
enum class PgError {
  cannot_connect = 1,
  connection_lost,
  commit_in_doubt,
  conflicts_persist,
  statement_failed,
};
const std::error_category& pg_category();

struct PgOptions {
  int pool_size = 8;    // connections at most; a transaction past them waits for one to be free
  int batch_most = 64;  // write transactions committed together at most; 1: each alone
};

class PgTx;

class PgStorage final : public Storage {
 public:
  // Connects to `url` (a libpq connection URI), migrates the schema and loads the leaderboard.
  // nullptr with `error` set on failure.
  static std::unique_ptr<PgStorage> open(const std::string& url, const PgOptions& options,
                                         std::string& error);
  ~PgStorage() override;

  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;
  // Runs on the storage's own threads, one per pooled connection, so the caller never waits for
  // a round trip. Writes queued meanwhile go together: one SERIALIZABLE transaction, each body in
  // a savepoint of its own, taken before its first change (a body that refuses or fails is
  // rolled back alone), one commit for all. A batch that meets a conflict with a concurrent
  // transaction, has a statement fail outside a savepoint, or loses its connection before the
  // commit, keeps nothing, and its bodies run again alone as transact() runs them (with its
  // retries). The batches' size adapts: halved after a conflict, one more after a commit, up to
  // batch_most (at most 60). At most kBatchesAtOnce batches run at a time: enough to keep the
  // database busy while each waits for its round trips, few enough that they seldom conflict.
  void transact_async(TxMode mode, TxBody body, TxDone done) override;
  std::error_code check_health() override;
  // PostgreSQL keeps no file of this process: pg_dump makes its backups.
  std::error_code backup(const std::string& destination) override;

  static constexpr int kConflictRetries = 40;
  static constexpr int kBatchesAtOnce = 4;
  static constexpr int kLaneAfter = 3;  // conflicts after which a transaction takes the lane

  std::string failure_detail() const override;

 private:
  PgStorage(std::string url, const PgOptions& options);

  enum class Outcome { Done, Retry, Lost, Failed };

  struct Job {
    TxBody body;
    TxDone done;
    std::error_code result;
    std::string detail;  // PostgreSQL's message when the result is an error
  };
  void work();  // the body of each worker thread
  // Commits a batch of writes, or runs each alone when the batch cannot be committed as one.
  void run_writes(std::span<Job> batch);
  // One try of the batch in one transaction; Retry or Lost: nothing was kept.
  Outcome run_batch_once(pqxx::connection& connection, std::span<Job> batch);
  Outcome run_once(pqxx::connection& connection, TxMode mode,
                   const std::function<bool(StorageTx&)>& body, std::error_code& error);

  std::unique_ptr<pqxx::connection> connect(std::string& error) const;
  std::unique_ptr<pqxx::connection> acquire(std::error_code& error);
  void release(std::unique_ptr<pqxx::connection> connection);
  // Keeps the first line of PostgreSQL's message for failure_detail() of this thread.
  static void note_failure(const std::string& text);
  void note_write(const std::error_code& error);

  bool load_ranks(pqxx::connection& connection, std::string& error);
  void listen();  // the listener thread's body

  const std::string url_;
  const PgOptions options_;

  std::mutex retry_lane_;
  std::mutex pool_mutex_;
  std::condition_variable pool_free_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  int open_connections_ = 0;

  std::mutex jobs_mutex_;
  std::condition_variable jobs_ready_;
  std::deque<Job> reads_;
  std::vector<Job> writes_;
  int batches_running_ = 0;
  int most_in_batch() const;
  static bool job_conflicted(const Job& job);
  // Retry or Lost when a transaction cannot go on after ops' failure (noted for the log, as a
  // Fatal one is); nullopt when it can, or when the failure is Fatal, which each caller settles.
  std::optional<Outcome> stop_for(const PgTx& ops);
  std::atomic<int> batch_cap_{1};  // writes a worker takes at most, from 1 to most_in_batch()
  bool workers_stopping_ = false;
  std::vector<std::thread> workers_;

  RankIndex ranks_;
  std::atomic<bool> stopping_{false};
  std::thread listener_;
  std::mutex listener_mutex_;
  std::condition_variable listener_ready_;
  bool listener_started_ = false;  // listening, and the first load done
  std::string listener_error_;

  mutable std::mutex failure_mutex_;
  std::error_code write_failure_;
  std::chrono::steady_clock::time_point write_failure_at_;
};

}  // namespace homerig
