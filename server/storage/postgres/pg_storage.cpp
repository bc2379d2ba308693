#include "storage/postgres/pg_storage.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <pqxx/connection>
#include <pqxx/except>
#include <pqxx/nontransaction>
#include <pqxx/notification>
#include <pqxx/result>
#include <pqxx/transaction>
#include <random>
#include <sstream>

#include "storage/postgres/pg_schema.h"
#include "storage/postgres/pg_tx.h"

namespace homerig {
namespace {

class PgCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "postgresql"; }
  std::string message(int code) const override {
    switch (static_cast<PgError>(code)) {
      case PgError::cannot_connect:
        return "cannot connect to the database";
      case PgError::connection_lost:
        return "the connection to the database was lost, twice";
      case PgError::commit_in_doubt:
        return "the connection was lost during the commit";
      case PgError::conflicts_persist:
        return "concurrent transactions kept conflicting";
      case PgError::statement_failed:
        return "a statement failed";
    }
    return "unknown error";
  }
};

std::error_code make_error(PgError e) { return {static_cast<int>(e), pg_category()}; }

// Of this thread's last transaction that failed: a transaction runs wholly on its caller's thread.
thread_local std::string t_failure_detail;

// Applies the notifications of every instance's commits (PgTx::publish_ranks) to the index.
class RankListener final : public pqxx::notification_receiver {
 public:
  RankListener(pqxx::connection& connection, RankIndex& ranks)
      : pqxx::notification_receiver(connection, kRankChannel), ranks_(ranks) {}

  // Reads the fields in the order publish_ranks writes them: "17 42 1 900 12.5" is code 17,
  // version 42, named, reached 900, profit 12.5. A payload that does not parse is dropped and
  // leaves the index as it was.
  void operator()(const std::string& payload, int) override {
    std::istringstream in(payload);
    std::int32_t code = 0;
    std::int64_t version = 0, reached = 0;
    int named = 0;
    // Taken as text for strtod, which also accepts "Infinity", a form PostgreSQL prints and a
    // stream's >> rejects.
    std::string profit;
    if (!(in >> code >> version >> named >> reached >> profit)) return;
    char* end = nullptr;
    const double value = std::strtod(profit.c_str(), &end);
    if (end == profit.c_str()) return;
    ranks_.apply(code, named != 0, value, reached, version);
  }

 private:
  RankIndex& ranks_;
};

}  // namespace

const std::error_category& pg_category() {
  static const PgCategory category;
  return category;
}

PgStorage::PgStorage(std::string url, const PgOptions& options)
    : url_(std::move(url)), options_(options) {}

PgStorage::~PgStorage() {
  // Every job queued runs and is told before the connections go.
  {
    std::lock_guard lock(jobs_mutex_);
    workers_stopping_ = true;
  }
  jobs_ready_.notify_all();
  for (auto& worker : workers_) worker.join();
  stopping_ = true;
  if (listener_.joinable()) listener_.join();
}

std::unique_ptr<pqxx::connection> PgStorage::connect(std::string& error) const {
  try {
    return std::make_unique<pqxx::connection>(url_);
  } catch (const std::exception& e) {
    error = e.what();
    while (!error.empty() && error.back() == '\n') error.pop_back();
    return nullptr;
  }
}

std::unique_ptr<PgStorage> PgStorage::open(const std::string& url, const PgOptions& options,
                                           std::string& error) {
  std::unique_ptr<PgStorage> storage(new PgStorage(url, options));
  auto first = storage->connect(error);
  if (!first) {
    error = "cannot connect to PostgreSQL: " + error;
    return nullptr;
  }
  if (!migrate_pg_schema(*first, error)) return nullptr;
  storage->release(std::move(first));
  storage->open_connections_ = 1;
  storage->listener_ = std::thread([s = storage.get()] { s->listen(); });
  std::unique_lock lock(storage->listener_mutex_);
  storage->listener_ready_.wait(
      lock, [&] { return storage->listener_started_ || !storage->listener_error_.empty(); });
  if (!storage->listener_started_) {
    error = "loading the leaderboard: " + storage->listener_error_;
    lock.unlock();
    return nullptr;  // the destructor stops the thread
  }
  lock.unlock();
  for (int i = 0; i < std::max(1, options.pool_size); ++i) {
    storage->workers_.emplace_back([s = storage.get()] {
      ::pthread_setname_np(::pthread_self(), "pg-worker");
      s->work();
    });
  }
  return storage;
}

// Merges a snapshot of the named players into the index without clearing it first, so a reload
// relies on the row versions to leave newer entries alone.
bool PgStorage::load_ranks(pqxx::connection& connection, std::string& error) {
  try {
    pqxx::transaction<pqxx::isolation_level::repeatable_read, pqxx::readwrite_policy::read_only> tx(
        connection);
    // Unnamed players need no entry: a name, once claimed, is never given up.
    for (const auto& row : tx.exec("SELECT code, profit, profit_reached, rank_version "
                                   "FROM players WHERE name IS NOT NULL")) {
      ranks_.apply(row[0].as<std::int32_t>(), true, row[1].as<double>(), row[2].as<std::int64_t>(),
                   row[3].as<std::int64_t>());
    }
    tx.commit();
    return true;
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
}

// Listens first and loads second: a change committed in between arrives as a notification too,
// and its version settles which of the two the index keeps. After a lost connection the same
// again, so the changes missed meanwhile come in with the reload.
void PgStorage::listen() {
  while (!stopping_) {
    std::string error;
    if (auto connection = connect(error)) {
      try {
        RankListener receiver(*connection, ranks_);
        if (!load_ranks(*connection, error)) throw std::runtime_error(error);
        {
          std::lock_guard lock(listener_mutex_);
          listener_started_ = true;
        }
        listener_ready_.notify_all();
        while (!stopping_) connection->await_notification(0, 200'000);
      } catch (const std::exception& e) {
        error = e.what();
      }
    }
    {
      std::lock_guard lock(listener_mutex_);
      if (!listener_started_) {
        listener_error_ = error.empty() ? "cannot connect" : error;
        listener_ready_.notify_all();
        return;
      }
    }
    for (int i = 0; i < 10 && !stopping_; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }
}

// Blocks with no time limit while all pool_size connections are in use. A null result comes with
// `error` set, and the caller then owes no release.
std::unique_ptr<pqxx::connection> PgStorage::acquire(std::error_code& error) {
  {
    std::unique_lock lock(pool_mutex_);
    pool_free_.wait(lock, [&] { return !idle_.empty() || open_connections_ < options_.pool_size; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    // The place is reserved under the lock and the connection made outside it, so a slow connect
    // does not hold up the others and the limit still holds: with 7 of 8 open, the first thread
    // takes the eighth place and the next one waits.
    ++open_connections_;
  }
  std::string text;
  auto connection = connect(text);
  if (!connection) {
    {
      std::lock_guard lock(pool_mutex_);
      --open_connections_;
    }
    pool_free_.notify_one();
    note_failure(text);
    error = make_error(PgError::cannot_connect);
  }
  return connection;
}

// Takes back what acquire gave. Null or a closed connection gives up its place in the count
// instead, so a successful acquire needs exactly one release.
void PgStorage::release(std::unique_ptr<pqxx::connection> connection) {
  {
    std::lock_guard lock(pool_mutex_);
    if (connection && connection->is_open()) {
      idle_.push_back(std::move(connection));
    } else {
      --open_connections_;
    }
  }
  pool_free_.notify_one();
}

// PostgreSQL's DETAIL line may quote the values of a row (a duplicate key's): only the first
// line, the message itself, is kept.
void PgStorage::note_failure(const std::string& text) {
  constexpr std::size_t kMost = 240;
  std::string line = text.substr(0, std::min(text.find('\n'), kMost));
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  t_failure_detail = std::move(line);
}

std::string PgStorage::failure_detail() const { return t_failure_detail; }

void PgStorage::note_write(const std::error_code& error) {
  std::lock_guard lock(failure_mutex_);
  // A success stores an empty error and so clears the failure before it.
  write_failure_ = error;
  if (error) write_failure_at_ = std::chrono::steady_clock::now();
}

PgStorage::Outcome PgStorage::run_once(pqxx::connection& connection, TxMode mode,
                                       const std::function<bool(StorageTx&)>& body,
                                       std::error_code& error) {
  const bool write = mode == TxMode::Write;
  bool committing = false;
  try {
    std::unique_ptr<pqxx::transaction_base> tx;
    if (write) {
      tx = std::make_unique<pqxx::transaction<pqxx::isolation_level::serializable>>(connection);
    } else {
      tx = std::make_unique<pqxx::transaction<pqxx::isolation_level::repeatable_read,
                                              pqxx::readwrite_policy::read_only>>(connection);
    }
    PgTx ops(*tx, ranks_);
    const bool keep = body(ops);
    std::vector<PgTx::VersionedRank> ranks;
    if (keep && ops.failure() == PgFailure::None) ranks = ops.publish_ranks();
    if (const auto stop = stop_for(ops)) return *stop;
    if (ops.failure() == PgFailure::Fatal) {
      error = make_error(PgError::statement_failed);
      return Outcome::Failed;
    }
    if (!keep) return Outcome::Done;  // refused by the body: the destructor rolls back
    committing = true;
    tx->commit();
    // This instance's own changes go in at once; their notifications, arriving later with the
    // same versions, change nothing.
    for (const auto& r : ranks) {
      ranks_.apply(r.rank.code, r.rank.named, r.rank.key.profit, r.rank.key.reached, r.version);
    }
    return Outcome::Done;
  } catch (const pqxx::in_doubt_error& e) {
    note_failure(e.what());
    error = make_error(PgError::commit_in_doubt);
    return Outcome::Failed;
  } catch (const pqxx::transaction_rollback&) {  // the commit's own serialization check
    return Outcome::Retry;
  } catch (const pqxx::broken_connection& e) {
    note_failure(e.what());
    if (committing) {
      error = make_error(PgError::commit_in_doubt);
      return Outcome::Failed;
    }
    return Outcome::Lost;
  } catch (const std::exception& e) {
    note_failure(e.what());
    error = make_error(PgError::statement_failed);
    return Outcome::Failed;
  }
}

std::error_code PgStorage::transact(TxMode mode, const std::function<bool(StorageTx&)>& body) {
  t_failure_detail.clear();  // a failure that is not PostgreSQL's own has no words of it
  bool reconnected = false;
  thread_local std::minstd_rand jitter(std::random_device{}());
  std::unique_lock<std::mutex> lane(retry_lane_, std::defer_lock);
  for (int attempt = 0;; ++attempt) {
    // Serializable isolation locks index pages, not only rows, so transactions that touch
    // neighbouring keys (players registering one after another, say) conflict though neither
    // reads what the other writes. One that keeps losing waits its turn in this instance's lane,
    // where it meets at most the lanes of the other instances.
    if (attempt == kLaneAfter) lane.lock();
    std::error_code error;
    auto connection = acquire(error);
    if (!connection) {
      if (mode == TxMode::Write) note_write(error);
      return error;
    }
    const Outcome outcome = run_once(*connection, mode, body, error);
    if (outcome == Outcome::Lost) {
      connection.reset();  // a broken connection is not given back to the pool
      release(nullptr);
      if (!reconnected) {
        reconnected = true;
        continue;
      }
      error = make_error(PgError::connection_lost);
    } else {
      release(std::move(connection));
    }
    if (outcome == Outcome::Retry) {
      if (attempt < kConflictRetries) {
        // A short random pause, growing with the attempts, so that the same two transactions
        // do not meet again at once.
        const std::minstd_rand::result_type most = 100u << std::min(attempt, 7);
        std::this_thread::sleep_for(std::chrono::microseconds(jitter() % most));
        continue;
      }
      error = make_error(PgError::conflicts_persist);
    }
    if (mode == TxMode::Write) note_write(error);
    return error;
  }
}

std::optional<PgStorage::Outcome> PgStorage::stop_for(const PgTx& ops) {
  switch (ops.failure()) {
    case PgFailure::None:
      return std::nullopt;
    case PgFailure::Retry:
      return Outcome::Retry;
    case PgFailure::Lost:
      note_failure(ops.failure_text());
      return Outcome::Lost;
    case PgFailure::Fatal:
      note_failure(ops.failure_text());
      return std::nullopt;
  }
  return std::nullopt;
}

bool PgStorage::job_conflicted(const Job& job) {
  return job.result == make_error(PgError::conflicts_persist);
}

int PgStorage::most_in_batch() const {
  // A backend keeps the first 64 subtransactions of a transaction in shared memory; past them,
  // every snapshot of every backend has to look further. Each request that writes takes one.
  constexpr int kMostSavepoints = 60;
  return std::clamp(options_.batch_most, 1, kMostSavepoints);
}

void PgStorage::transact_async(TxMode mode, TxBody body, TxDone done) {
  {
    std::lock_guard lock(jobs_mutex_);
    if (mode == TxMode::Write) {
      writes_.push_back({std::move(body), std::move(done), {}});
    } else {
      reads_.push_back({std::move(body), std::move(done), {}});
    }
  }
  jobs_ready_.notify_one();
}

// Each worker takes the writes queued, up to batch_most, while fewer than kBatchesAtOnce batches
// run, and otherwise the oldest read: a batch is what arrived while the ones before it ran.
void PgStorage::work() {
  std::unique_lock lock(jobs_mutex_);
  for (;;) {
    jobs_ready_.wait(lock, [&] {
      return workers_stopping_ || !reads_.empty() ||
             (!writes_.empty() && batches_running_ < kBatchesAtOnce);
    });
    if (!writes_.empty() && batches_running_ < kBatchesAtOnce) {
      const auto most = static_cast<std::size_t>(batch_cap_.load());
      std::vector<Job> batch;
      if (writes_.size() <= most) {
        batch.swap(writes_);
      } else {
        std::move(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(most),
                  std::back_inserter(batch));
        writes_.erase(writes_.begin(), writes_.begin() + static_cast<std::ptrdiff_t>(most));
      }
      ++batches_running_;
      lock.unlock();
      run_writes(batch);
      for (Job& job : batch) {
        t_failure_detail = job.result ? std::move(job.detail) : std::string();
        job.done(job.result);
      }
      batch.clear();
      lock.lock();
      --batches_running_;
      // A batch's place is free: a worker waiting for it may take the writes queued meanwhile.
      if (!writes_.empty()) jobs_ready_.notify_all();
      continue;
    }
    if (!reads_.empty()) {
      Job job = std::move(reads_.front());
      reads_.pop_front();
      lock.unlock();
      job.done(transact(TxMode::Read, job.body));
      lock.lock();
      continue;
    }
    if (workers_stopping_ && writes_.empty()) return;
  }
}

void PgStorage::run_writes(std::span<Job> batch) {
  if (batch.size() > 1) {
    t_failure_detail.clear();
    std::error_code error;
    auto connection = acquire(error);
    if (!connection) {
      for (Job& job : batch) {
        job.result = error;
        job.detail = t_failure_detail;
      }
      note_write(error);
      return;
    }
    const Outcome outcome = run_batch_once(*connection, batch);
    if (outcome == Outcome::Lost) {
      connection.reset();
      release(nullptr);
    } else {
      release(std::move(connection));
    }
    // Under conflicts (several instances writing neighbouring rows) the batches shrink, so that
    // fewer requests run twice; without, they grow back.
    if (outcome == Outcome::Retry) {
      batch_cap_.store(std::max(1, batch_cap_.load() / 2));
    } else {
      batch_cap_.store(std::min(most_in_batch(), batch_cap_.load() + 1));
    }
    if (outcome != Outcome::Lost && outcome != Outcome::Retry) {
      // What failed in the batch failed with the message noted last.
      for (Job& job : batch) {
        if (job.result && job.detail.empty()) job.detail = t_failure_detail;
      }
      return;
    }
  }
  // Alone, each with transact()'s retries, its lane and its reconnection.
  for (Job& job : batch) {
    job.result = transact(TxMode::Write, job.body);
    job.detail = job.result ? t_failure_detail : std::string();
  }
  if (batch.size() == 1 && !job_conflicted(batch.front())) {
    batch_cap_.store(std::min(most_in_batch(), batch_cap_.load() + 1));
  }
}

PgStorage::Outcome PgStorage::run_batch_once(pqxx::connection& connection, std::span<Job> batch) {
  std::vector<Job*> kept;
  std::error_code body_failure;  // of a body the database failed
  bool committing = false;
  const auto fail_kept = [&](PgError why) {
    for (Job* job : kept) job->result = make_error(why);
    note_write(make_error(why));
  };
  try {
    pqxx::transaction<pqxx::isolation_level::serializable> tx(connection);
    std::vector<std::int32_t> rank_changes;  // of the bodies kept so far
    for (Job& job : batch) {
      job.result = {};
      job.detail.clear();
      const std::size_t mark = rank_changes.size();
      PgTx ops(tx, ranks_, rank_changes, true);
      bool keep = job.body(ops);
      if (const auto stop = stop_for(ops)) return *stop;
      if (ops.failure() == PgFailure::Fatal) {
        // A failed statement leaves the transaction unusable up to the last savepoint: without
        // one of this request's own, the others' work cannot be kept in this transaction.
        if (!ops.saved()) return Outcome::Retry;
        job.result = body_failure = make_error(PgError::statement_failed);
        job.detail = t_failure_detail;  // its own statement's, noted just now
        keep = false;
      }
      if (keep) {
        kept.push_back(&job);
      } else {
        rank_changes.resize(mark);
        if (ops.saved()) tx.exec(std::string("ROLLBACK TO SAVEPOINT ") + PgTx::kSavepoint);
      }
    }
    if (kept.empty()) {
      if (body_failure) note_write(body_failure);
      return Outcome::Done;  // the destructor rolls back
    }
    PgTx publisher(tx, ranks_, rank_changes, false);
    const auto ranks = publisher.publish_ranks();
    if (const auto stop = stop_for(publisher)) return *stop;
    if (publisher.failure() == PgFailure::Fatal) {
      fail_kept(PgError::statement_failed);
      return Outcome::Failed;
    }
    committing = true;
    tx.commit();
    for (const auto& r : ranks) {
      ranks_.apply(r.rank.code, r.rank.named, r.rank.key.profit, r.rank.key.reached, r.version);
    }
    note_write(body_failure);
    return Outcome::Done;
  } catch (const pqxx::in_doubt_error& e) {
    note_failure(e.what());
    fail_kept(PgError::commit_in_doubt);
    return Outcome::Failed;
  } catch (const pqxx::transaction_rollback&) {  // the commit's own serialization check
    return Outcome::Retry;
  } catch (const pqxx::broken_connection& e) {
    note_failure(e.what());
    if (!committing) return Outcome::Lost;
    fail_kept(PgError::commit_in_doubt);
    return Outcome::Failed;
  } catch (const std::exception& e) {
    note_failure(e.what());
    for (Job& job : batch) job.result = make_error(PgError::statement_failed);
    note_write(make_error(PgError::statement_failed));
    return Outcome::Failed;
  }
}

// A write that failed within kWriteFailureMemory is reported without asking the database.
// Otherwise the probe itself writes, since a read can succeed on a database that refuses writes;
// the single row with id 1 is overwritten each time.
std::error_code PgStorage::check_health() {
  {
    std::lock_guard lock(failure_mutex_);
    if (write_failure_ &&
        std::chrono::steady_clock::now() - write_failure_at_ < kWriteFailureMemory) {
      return write_failure_;
    }
  }
  std::error_code error;
  auto connection = acquire(error);
  if (!connection) return error;
  try {
    pqxx::work tx(*connection);
    tx.exec(
        "INSERT INTO health (id, checked) VALUES (1, CAST(EXTRACT(EPOCH FROM now()) AS bigint)) "
        "ON CONFLICT (id) DO UPDATE SET checked = excluded.checked");
    tx.commit();
  } catch (const pqxx::transaction_rollback&) {
    // Two instances probing at one moment: the write went through for one of them.
  } catch (const std::exception& e) {
    note_failure(e.what());
    error = make_error(PgError::statement_failed);
    // The transaction object is gone by now, so the connection can be dropped; release then gets
    // null and frees the place.
    connection.reset();
  }
  release(std::move(connection));
  return error;
}

std::error_code PgStorage::backup(const std::string&) {
  return std::make_error_code(std::errc::operation_not_supported);
}

}  // namespace homerig
