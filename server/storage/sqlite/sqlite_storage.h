#pragma once
// The embedded store: one SQLite file in WAL mode, one connection shared by every thread.

#include <memory>
#include <mutex>
#include <string>

#include "storage/storage.h"

namespace homerig {

class SqliteConnection;

class SqliteStorage final : public Storage {
 public:
  // Opens (creating when absent) the file at path and brings its schema to the current version.
  // ":memory:" gives a private in-memory database for tests. nullptr with `error` set on failure.
  static std::unique_ptr<SqliteStorage> open(const std::string& path, std::string& error);
  ~SqliteStorage() override;

  // Transactions run one at a time: SQLite has a single writer anyway, and one connection keeps
  // its prepared statements warm.
  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;

  int schema_version() const { return schema_version_; }

 private:
  SqliteStorage(std::unique_ptr<SqliteConnection> connection, int schema_version);

  std::mutex mutex_;
  std::unique_ptr<SqliteConnection> connection_;
  int schema_version_ = 0;
};

}  // namespace homerig
