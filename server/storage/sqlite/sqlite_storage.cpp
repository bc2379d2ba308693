#include "storage/sqlite/sqlite_storage.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>

#include "storage/sqlite/sqlite_connection.h"
#include "storage/sqlite/sqlite_schema.h"
#include "storage/sqlite/sqlite_tx.h"

namespace homerig {

SqliteStorage::SqliteStorage(std::unique_ptr<SqliteConnection> connection,
                             const SqliteOptions& options)
    : options_(options), connection_(std::move(connection)) {}

SqliteStorage::~SqliteStorage() {
  // Every write queued is committed and told before the connections close.
  {
    std::lock_guard lock(queue_mutex_);
    writer_stopping_ = true;
  }
  queue_filled_.notify_one();
  if (writer_thread_.joinable()) writer_thread_.join();
  {
    std::lock_guard lock(checkpoint_mutex_);
    stopping_ = true;
  }
  checkpoint_due_.notify_all();
  if (checkpoint_thread_.joinable()) checkpoint_thread_.join();
}

namespace {

// WAL pages past which the checkpoint thread copies them into the database file (16 MB of WAL).
// A checkpoint copies each page once however often the WAL holds it, and syncs twice: under the
// game's mix of writes (bench/perf), four times SQLite's own default of a thousand pages answers
// about a sixth more requests a second.
constexpr int kCheckpointPages = 4000;
// Milliseconds a checkpoint that starts the log over waits for the writer and the readers.
constexpr int kCheckpointWait = 100;
// WAL pages past which the writer waits for a checkpoint before it goes on: the log's bound,
// some 32 MB with pages of 4 kB (the journal_size_limit below).
constexpr int kWalMostPages = 2 * kCheckpointPages;
// The longest the writer waits for it: a round that is held up (a reader in another process)
// must not stop the writes.
constexpr std::chrono::seconds kWalWaitMost{1};

// Of this thread's last transaction that failed: set on the thread that reports the transaction's
// end (its done, or transact() returning), whichever thread ran it.
thread_local std::string t_failure_detail;

// The writer reads the database file through a memory map rather than a read call per page (the
// WAL is still read with calls, and every write goes through them): up to this size. The readers
// do not: a reader that finds the database changed since its last transaction unmaps the whole
// file and maps it again, and under a steady stream of commits that is nearly every read, each
// paying for the two calls, the faults of every page it touches again and the other threads'
// TLB flushes; a read call per page costs less.
constexpr const char* kMapFile = "PRAGMA mmap_size = 4294967296";

// The writer's page cache (64 MiB). It stays valid from one commit to the next, as no other
// connection changes the file's pages, so a page the writer has read once it keeps: a page whose
// newest copy is in the WAL would otherwise be read again with a call each time.
constexpr const char* kWriterCache = "PRAGMA cache_size = -65536";

// A connection to the file at path; nullptr with `error` set, naming the file, on failure.
std::unique_ptr<SqliteConnection> open_connection(const std::string& path, int flags,
                                                  std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db == nullptr ? "cannot open " + path : connection_error(db, path.c_str());
    sqlite3_close(db);
    return nullptr;
  }
  return std::make_unique<SqliteConnection>(db);
}

}  // namespace

void SqliteStorage::checkpoints() {
  std::unique_lock lock(checkpoint_mutex_);
  while (!stopping_) {
    checkpoint_due_.wait_for(lock, std::chrono::seconds(1), [&] { return wal_grew_ || stopping_; });
    wal_grew_ = false;
    checkpointing_ = true;
    lock.unlock();
    sqlite3* db = checkpointer_->db();
    int frames = 0;
    int copied = 0;
    // PASSIVE copies what no reader still needs and waits for no one.
    const int rc =
        sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &frames, &copied);
    // Copied frames are not enough: the log starts over only when a writer begins while every
    // frame is copied and no reader is inside the log, which a server that keeps reading hardly
    // ever offers, and the file then grows for good. RESTART holds the writers off for the moment
    // it takes to copy what came since and to let the readers inside the log finish (at most the
    // connection's busy timeout), so that the next commit writes from the log's start. A reader
    // still in an older snapshot (a backup running in another process) leaves frames uncopied:
    // no RESTART then, as it would only hold the writers off for nothing.
    if (rc == SQLITE_OK && frames >= kCheckpointPages && frames == copied) {
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
    }
    lock.lock();
    checkpointing_ = false;
    ++checkpoint_rounds_;
    checkpoint_done_.notify_all();
  }
}

void SqliteStorage::wal_grew(int pages) {
  if (pages < kCheckpointPages) return;
  std::unique_lock lock(checkpoint_mutex_);
  wal_grew_ = true;
  checkpoint_due_.notify_one();
  if (pages < kWalMostPages) return;
  // Writes come faster than the thread copies them. The writer waits for a round that begins
  // after this commit (the one under way may have begun before it), and so cannot run away.
  const std::uint64_t until = checkpoint_rounds_ + (checkpointing_ ? 2 : 1);
  checkpoint_done_.wait_for(lock, kWalWaitMost,
                            [&] { return checkpoint_rounds_ >= until || stopping_; });
}

std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, std::string& error,
                                                   bool create, const SqliteOptions& options) {
  // SQLite counts every allocation it makes under one mutex of the whole process, which the
  // writer and every reader then take turns at; nothing here reads the counts. Only possible
  // before SQLite's first use in the process (later it refuses, and the counting stays).
  static const int counting_off = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)counting_off;
  auto connection = open_connection(
      path, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX, error);
  if (!connection) return nullptr;
  sqlite3* db = connection->db();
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
  // of the machine can take the last ones back. The log is reused from its start after each
  // checkpoint; one that a long reader let grow past its bound is cut back to it then.
  for (const char* pragma :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON",
        kMapFile, kWriterCache, "PRAGMA journal_size_limit = 33554432"}) {
    // Two servers opening a new file at once both turn it to WAL; SQLite answers the one whose
    // wait could deadlock "locked" at once, without its busy handler: that one tries again.
    int rc = connection->exec(pragma);
    for (int tries = 0; (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && tries < 500; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      rc = connection->exec(pragma);
    }
    if (rc != SQLITE_OK) {
      error = path + ": " + connection_error(db, pragma);
      return nullptr;
    }
  }
  if (!migrate_schema(*connection, path, error).has_value()) return nullptr;
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(std::move(connection), options));
  if (!storage->load_ranks(error)) {
    error = path + ": " + error;
    return nullptr;
  }
  storage->writer_thread_ = std::thread([s = storage.get()] {
    ::pthread_setname_np(::pthread_self(), "sqlite-writer");
    s->writes();
  });
  if (path != ":memory:" && !path.empty()) {
    for (int i = 0; i < options.readers; ++i) {
      auto connection_of_reader =
          open_connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
      if (!connection_of_reader) return nullptr;
      sqlite3* reader = connection_of_reader->db();
      sqlite3_busy_timeout(reader, 5000);
      // A read transaction that tried to write would wait for the writer's lock: refuse it.
      if (connection_of_reader->exec("PRAGMA query_only = 1") != SQLITE_OK ||
          connection_of_reader->exec("PRAGMA mmap_size = 0") != SQLITE_OK) {
        error = path + ": " + connection_error(reader, "PRAGMA query_only");
        return nullptr;
      }
      storage->readers_.push_back(std::move(connection_of_reader));
    }
    storage->has_readers_ = !storage->readers_.empty();
    storage->checkpointer_ =
        open_connection(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, error);
    if (!storage->checkpointer_) return nullptr;
    // A connection that has never read the file has not opened its WAL, and checkpoints nothing.
    if (storage->checkpointer_->exec("SELECT count(*) FROM sqlite_master") != SQLITE_OK) {
      error = path + ": " + connection_error(storage->checkpointer_->db(), "opening the WAL");
      return nullptr;
    }
    sqlite3_busy_timeout(storage->checkpointer_->db(), kCheckpointWait);
    // The writer no longer checkpoints at its commits; it tells the thread when the WAL grew.
    sqlite3* writer = storage->connection_->db();
    sqlite3_wal_autocheckpoint(writer, 0);
    sqlite3_wal_hook(
        writer,
        [](void* self, sqlite3*, const char*, int pages) {
          static_cast<SqliteStorage*>(self)->wal_grew(pages);
          return SQLITE_OK;
        },
        storage.get());
    storage->checkpoint_thread_ = std::thread([s = storage.get()] {
      ::pthread_setname_np(::pthread_self(), "sqlite-ckpt");
      s->checkpoints();
    });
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
  if (mode == TxMode::Read) return read(body);
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
  std::error_code result;
  std::string detail;
  transact_async(
      mode, [&body](StorageTx& tx) { return body(tx); },
      [&](std::error_code error) {
        std::lock_guard lock(mutex);
        result = error;
        if (error) detail = t_failure_detail;  // the writer thread's, for this transaction
        done = true;
        finished.notify_one();
      });
  std::unique_lock lock(mutex);
  finished.wait(lock, [&] { return done; });
  t_failure_detail = std::move(detail);
  return result;
}

void SqliteStorage::transact_async(TxMode mode, TxBody body, TxDone done) {
  if (mode == TxMode::Read) return done(read(body));
  bool was_empty = false;
  {
    std::lock_guard lock(queue_mutex_);
    was_empty = queue_.empty();
    queue_.push_back({std::move(body), std::move(done), {}});
  }
  if (was_empty) queue_filled_.notify_one();
}

// A batch is what arrived while the one before it committed: no write waits for a timer, and
// under load the batches grow by themselves.
void SqliteStorage::writes() {
  const std::size_t most = static_cast<std::size_t>(std::max(1, options_.batch_most));
  std::vector<PendingWrite> batch;
  std::unique_lock lock(queue_mutex_);
  for (;;) {
    queue_filled_.wait(lock, [&] { return !queue_.empty() || writer_stopping_; });
    if (queue_.empty()) return;  // stopping, and nothing left
    if (queue_.size() <= most) {
      batch.swap(queue_);
    } else {
      std::move(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(most),
                std::back_inserter(batch));
      queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(most));
    }
    lock.unlock();
    {
      std::lock_guard connection_lock(mutex_);
      run_batch(batch);
    }
    for (PendingWrite& p : batch) {
      t_failure_detail = p.result ? std::move(p.detail) : std::string();
      p.done(p.result);
    }
    batch.clear();
    lock.lock();
  }
}

void SqliteStorage::run_batch(std::vector<PendingWrite>& batch) {
  sqlite3* db = connection_->db();
  int rc = connection_->step("BEGIN IMMEDIATE");
  if (rc != SQLITE_OK) {
    const std::error_code error(rc, sqlite_category());
    for (PendingWrite& p : batch) {
      p.result = error;
      p.detail = sqlite3_errmsg(db);
    }
    note_write(error);
    return;
  }
  std::vector<std::int32_t> rank_changes;  // of the bodies kept so far
  std::vector<PendingWrite*> kept;
  std::error_code failure;  // of a body the database failed
  for (PendingWrite& write : batch) {
    PendingWrite* p = &write;
    // Some failures (a full disk, say) end the whole transaction at once: nothing after them may
    // run outside it, and nothing before them was kept.
    if (sqlite3_get_autocommit(db) != 0) {
      p->result = std::error_code(SQLITE_ABORT, sqlite_category());
      continue;
    }
    const std::size_t mark = rank_changes.size();
    // A batch of one needs no savepoint: the transaction itself is rolled back below.
    const bool alone = batch.size() == 1;
    if (!alone && (rc = connection_->step("SAVEPOINT request")) != SQLITE_OK) {
      p->result = std::error_code(rc, sqlite_category());
      continue;
    }
    SqliteTx tx(*connection_, ranks_, rank_changes);
    const bool keep = p->body(tx);
    if (tx.failure() != SQLITE_OK || !keep) {
      if (tx.failure() != SQLITE_OK) {
        p->result = failure = std::error_code(tx.failure(), sqlite_category());
        p->detail = sqlite3_errmsg(db);  // before the rollback replaces it
      }
      if (!alone) connection_->step("ROLLBACK TO request");
      rank_changes.resize(mark);
    } else {
      kept.push_back(p);
    }
    if (!alone) connection_->step("RELEASE request");
  }
  if (kept.empty()) {
    // Nothing to keep: a refused or failed request alone, or every one of the batch.
    connection_->step("ROLLBACK");
    if (failure) note_write(failure);
    return;
  }
  std::vector<RankOverride> ranks;
  if (sqlite3_get_autocommit(db) == 0) {
    SqliteTx reader(*connection_, ranks_, rank_changes);
    ranks = reader.pending_ranks();
    rc = reader.failure() != SQLITE_OK ? reader.failure() : connection_->step("COMMIT");
  } else {
    rc = SQLITE_ABORT;
  }
  if (rc != SQLITE_OK) {
    const std::string detail = sqlite3_errmsg(db);
    connection_->step("ROLLBACK");
    const std::error_code error(rc, sqlite_category());
    for (PendingWrite* p : kept) {
      p->result = error;
      p->detail = detail;
    }
    note_write(error);
    return;
  }
  // Still under the connection's mutex: the index takes the commits in their order.
  for (const RankOverride& r : ranks) {
    ranks_.apply(r.code, r.named, r.key.profit, r.key.reached, 0);
  }
  note_write({});
}

std::error_code SqliteStorage::read(const std::function<bool(StorageTx&)>& body) {
  if (!has_readers_) {
    std::lock_guard lock(mutex_);
    return read_on(*connection_, body);
  }
  std::unique_ptr<SqliteConnection> reader;
  {
    std::unique_lock lock(readers_mutex_);
    reader_free_.wait(lock, [&] { return !readers_.empty(); });
    reader = std::move(readers_.back());
    readers_.pop_back();
  }
  const auto error = read_on(*reader, body);
  {
    std::lock_guard lock(readers_mutex_);
    readers_.push_back(std::move(reader));
  }
  reader_free_.notify_one();
  return error;
}

std::error_code SqliteStorage::read_on(SqliteConnection& connection,
                                       const std::function<bool(StorageTx&)>& body) {
  t_failure_detail.clear();
  int rc = connection.step("BEGIN");
  if (rc != SQLITE_OK) {
    t_failure_detail = sqlite3_errmsg(connection.db());
    return {rc, sqlite_category()};
  }
  std::vector<std::int32_t> rank_changes;
  SqliteTx tx(connection, ranks_, rank_changes);
  body(tx);
  if (tx.failure() != SQLITE_OK) t_failure_detail = sqlite3_errmsg(connection.db());
  // A read changes nothing to keep: the end of its snapshot either way.
  connection.step("ROLLBACK");
  if (tx.failure() != SQLITE_OK) return {tx.failure(), sqlite_category()};
  return {};
}

std::string SqliteStorage::failure_detail() const { return t_failure_detail; }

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
  // The copy holds every player's install digest: made for its owner only, before a byte is in
  // it (SQLite gives its journal the same mode).
  const int made = ::open(partial.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (made < 0) return {errno, std::generic_category()};
  ::close(made);
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(partial.c_str(), &target, SQLITE_OPEN_READWRITE, nullptr);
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
