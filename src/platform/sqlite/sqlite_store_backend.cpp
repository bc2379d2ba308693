#include "platform/sqlite/sqlite_store_backend.h"

#include <unordered_map>
#include <utility>

#include "platform/sqlite/prefs_table.h"

namespace homerig {

namespace {

// Folds `later` into `earlier`; a key present in both keeps the later value.
void merge_into(std::vector<StoreWrite>& earlier, std::vector<StoreWrite>&& later) {
  std::unordered_map<std::string, std::size_t> where;
  for (std::size_t i = 0; i < earlier.size(); ++i) {
    where.emplace(earlier[i].key, i);
  }
  for (StoreWrite& row : later) {
    auto it = where.find(row.key);
    if (it != where.end()) {
      earlier[it->second].value = std::move(row.value);
    } else {
      earlier.push_back(std::move(row));
    }
  }
}

}  // namespace

std::unique_ptr<SqliteStoreBackend> SqliteStoreBackend::open(const std::filesystem::path& path,
                                                             std::string& error,
                                                             SqliteStoreOptions options) {
  std::unique_ptr<PrefsTable> table = PrefsTable::open(path, options.busy_timeout_ms, error);
  if (!table) {
    return nullptr;
  }
  return std::unique_ptr<SqliteStoreBackend>(
      new SqliteStoreBackend(std::move(table), std::move(options)));
}

SqliteStoreBackend::SqliteStoreBackend(std::unique_ptr<PrefsTable> table,
                                       SqliteStoreOptions options)
    : table_(std::move(table)), options_(std::move(options)) {
  writer_ = std::thread([this] { run_writer(); });
}

SqliteStoreBackend::~SqliteStoreBackend() {
  flush();
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_ready_.notify_one();
  writer_.join();
}

std::vector<StoreWrite> SqliteStoreBackend::load_all() {
  // The writer is idle until the first commit(), so the table is ours here.
  std::string error;
  std::vector<StoreWrite> rows = table_->load_all(error);
  if (!error.empty()) {
    std::lock_guard lock(mutex_);
    last_error_ = std::move(error);
  }
  return rows;
}

void SqliteStoreBackend::commit(std::vector<StoreWrite> batch) {
  if (batch.empty()) {
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(Queued{++sequence_, std::move(batch)});
    ++unfinished_;
  }
  work_ready_.notify_one();
}

void SqliteStoreBackend::flush() {
  std::unique_lock lock(mutex_);
  if (carrying_ && queue_.empty()) {
    // An empty batch makes the writer try the carried writes once more. It holds nothing newer
    // than the last batch, so it carries that batch's sequence number.
    queue_.push_back(Queued{sequence_, {}});
    ++unfinished_;
    work_ready_.notify_one();
  }
  work_done_.wait(lock, [this] { return unfinished_ == 0; });
}

std::string SqliteStoreBackend::last_error() const {
  std::lock_guard lock(mutex_);
  return last_error_;
}

void SqliteStoreBackend::run_writer() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) {
      return;
    }
    Queued next = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::string error = write_batch(next);
    lock.lock();
    last_error_ = std::move(error);
    carrying_ = !carried_.empty();
    --unfinished_;
    work_done_.notify_all();
  }
}

std::string SqliteStoreBackend::write_batch(Queued& batch) {
  std::vector<StoreWrite> writes = std::move(batch.writes);
  if (!carried_.empty()) {
    merge_into(carried_, std::move(writes));
    writes = std::move(carried_);
    carried_.clear();
  }
  std::string error = table_->write(writes);
  if (!error.empty()) {
    // A lock held by another connection may be gone by now; a full disk may have room again.
    error = table_->write(writes);
  }
  if (!error.empty()) {
    carried_ = std::move(writes);
    return error;
  }
  if (options_.on_commit) {
    options_.on_commit(batch.sequence);
  }
  return {};
}

}  // namespace homerig
