// The SQLite file of a server that keeps running: its write-ahead log is copied back into the
// database as it grows and starts over, so neither its size nor the time a restart after a kill
// spends reading it back (bench/sqlite_restart) grows with the server's age.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "storage/sqlite/sqlite_storage.h"
#include "storage_backends.h"

namespace homerig {
namespace {

namespace fs = std::filesystem;

// What the log may hold: the writer waits for a checkpoint past some 32 MB.
constexpr std::uintmax_t kWalBound = std::uintmax_t{40} * 1024 * 1024;

// A server's file, written as fast as the writer goes: every transaction rewrites one of 50
// players' mirror values of 12 kB (a few pages each), some 15 MB of log for every 1 000.
class SqliteWal : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    storage_ = SqliteStorage::open(db_.string(), error);
    ASSERT_NE(storage_, nullptr) << error;
  }

  // Commits `transactions` writes; returns the largest size the WAL file had after any of them.
  std::uintmax_t write(int transactions) {
    std::uintmax_t largest = 0;
    for (int i = 0; i < transactions; ++i) {
      const std::string value(std::size_t{12} * 1024, static_cast<char>('a' + i % 26));
      const auto error = storage_->transact(TxMode::Write, [&](StorageTx& tx) {
        tx.set_mirror(1000000 + i % 50, "balancedollars", value);
        return true;
      });
      EXPECT_FALSE(error) << error.message();
      largest = std::max(largest, wal_size());
    }
    return largest;
  }

  std::uintmax_t wal_size() const {
    std::error_code ec;
    const auto size = fs::file_size(db_.string() + "-wal", ec);
    return ec ? 0 : size;
  }

  TempDir dir_;
  const fs::path db_ = dir_.path() / "server.db";
  std::unique_ptr<SqliteStorage> storage_;
};

// Some 120 MB of log, with a request thread reading beside the writes all along, as on a server
// that is never idle: the log starts over instead of growing with everything written.
TEST_F(SqliteWal, StaysBoundedWhileTheServerKeepsReadingAndWriting) {
  std::atomic<bool> done = false;
  std::thread reader([&] {
    while (!done) {
      storage_->transact(TxMode::Read, [](StorageTx& tx) {
        tx.mirror(1000000, "balancedollars");
        return true;
      });
    }
  });
  const std::uintmax_t largest = write(8000);
  done = true;
  reader.join();
  EXPECT_LT(largest, kWalBound) << "the WAL reached " << largest << " bytes";
}

// A reader in another process (a backup, the sqlite3 shell) holds the log: it grows meanwhile,
// without holding the writes up, and is cut back once the reader lets go.
TEST_F(SqliteWal, ALogAReaderHeldBackIsCutBackOnceItLetsGo) {
  write(10);
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(db_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN; SELECT count(*) FROM players", nullptr, nullptr, nullptr),
            SQLITE_OK);
  const std::uintmax_t held = write(4000);
  EXPECT_GT(held, kWalBound);
  ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  write(4000);
  EXPECT_LT(wal_size(), kWalBound) << "the WAL is still " << wal_size() << " bytes";
}

}  // namespace
}  // namespace homerig
