/*
 * Runs the SQLite backend behind a PrefStore against real database files in a temporary folder.
 * Tests write through the store, flush or destroy it, then check the result by opening the file
 * again or by querying it over a separate raw connection. That raw connection is also how they
 * plant odd rows, locks, triggers and format numbers. The fixture shares one path between all
 * these openings, so the order in which stores and connections close is part of what each test
 * sets up.
 */
#include "platform/sqlite/sqlite_store_backend.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <vector>

#include "engine/pref_store.h"
#include "platform/sqlite/prefs_table.h"
#include "support/store_test_support.h"

namespace homerig {
namespace {

using test::RawDb;
using test::TempDir;

class SqliteStore : public ::testing::Test {
 protected:
  // The raw pointer is taken before the move, because afterwards the local unique_ptr is empty.
  // Each call repoints backend_ at the newest store's backend.
  std::unique_ptr<PrefStore> open_store(SqliteStoreOptions options = {}) {
    std::string error;
    auto backend = SqliteStoreBackend::open(file_, error, std::move(options));
    EXPECT_TRUE(backend) << error;
    backend_ = backend.get();
    return std::make_unique<PrefStore>(std::move(backend));
  }

  // Must stay above file_, whose initializer calls dir_.file(): members are initialized in
  // declaration order.
  TempDir dir_;
  std::filesystem::path file_ = dir_.file("profile.db");
  // Not owned. It is valid only while the store that received the backend lives, so read
  // last_error() before resetting that store.
  SqliteStoreBackend* backend_ = nullptr;
};

TEST_F(SqliteStore, FlushedWritesAreInTheFileWhileTheStoreIsStillOpen) {
  auto store = open_store();
  store->WriteInt("balancedollars", 250);
  store->WriteString("name", "Вася");
  store->flush();

  // The store is still open here, so the rows can only have come from flush() and not from
  // closing.
  RawDb raw(file_);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'balancedollars'"), "250");
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'name'"), "Вася");
  // WAL mode is stored in the database file, so a new connection reports what the backend chose.
  EXPECT_EQ(raw.scalar("PRAGMA journal_mode"), "wal");
}

TEST_F(SqliteStore, ATypeChangeIsPersistedWithTheValue) {
  {
    auto store = open_store();
    store->WriteInt("code", 1234567);
    // Flushing the integer first puts a row of the old type in the file, so the string has to
    // replace its type as well as its value. The string itself is written out by the store's
    // destruction at the end of the block.
    store->flush();
    store->WriteString("code", "1234567");
  }
  auto store = open_store();
  // The text would parse as a number, yet the integer read gives 0: a value is found only under
  // the type it was last written with.
  EXPECT_EQ(store->ReadInt("code"), 0);
  EXPECT_EQ(store->ReadString("code"), "1234567");
}

TEST_F(SqliteStore, RowsThatDoNotFitTheirTypeAreSkippedOnLoad) {
  {
    auto store = open_store();
    store->WriteInt("good", 1);
  }
  {
    RawDb raw(file_);
    // The columns are key, type and value. 4294967296 is 2^32, one more than 32 bits can hold, and
    // type 7 is a number the loader does not accept. The store above is closed by now, so these
    // rows are first seen by the next open.
    ASSERT_EQ(raw.exec("INSERT INTO prefs VALUES ('text_as_int', 0, 'abc');"
                       "INSERT INTO prefs VALUES ('too_big', 0, 4294967296);"
                       "INSERT INTO prefs VALUES ('null_float', 1, NULL);"
                       "INSERT INTO prefs VALUES ('unknown_type', 7, 5);"),
              "");
  }
  auto store = open_store();
  EXPECT_EQ(backend_->last_error(), "");
  // One bad row must not cost the player the others: the good row still loads.
  EXPECT_EQ(store->ReadInt("good"), 1);
  EXPECT_EQ(store->ReadInt("text_as_int"), 0);
  // Asked as a string too, to show that the row was dropped and not loaded under the type its
  // value happens to have.
  EXPECT_EQ(store->ReadString("text_as_int"), "");
  EXPECT_EQ(store->ReadInt("too_big"), 0);
  EXPECT_EQ(store->ReadFloat("null_float"), 0.0f);
  EXPECT_EQ(store->ReadInt("unknown_type"), 0);
}

TEST_F(SqliteStore, CommitHookSeesEveryBatchInOrder) {
  // The mutex and the vector are declared before the store so that they outlive it, since the hook
  // refers to both. The lock keeps the test correct whichever thread calls the hook.
  std::mutex mutex;
  std::vector<std::uint64_t> seen;
  SqliteStoreOptions options;
  options.on_commit = [&](std::uint64_t sequence) {
    std::lock_guard lock(mutex);
    seen.push_back(sequence);
  };
  auto store = open_store(std::move(options));
  for (int frame = 0; frame < 3; ++frame) {
    store->WriteInt("time", frame);
    // Each frame that wrote something becomes one batch, so three frames give sequences 1, 2 and
    // 3. The empty frame after the loop must not use up a number.
    store->end_frame();
  }
  store->end_frame();  // nothing written: no batch
  store->flush();
  std::lock_guard lock(mutex);
  EXPECT_EQ(seen, (std::vector<std::uint64_t>{1, 2, 3}));
}

// A batch that cannot commit must leave no row behind (no half batch), report the error, keep
// serving reads from memory, and be written with the next batch once the fault is gone. The faults
// come from a second connection: a write lock held (BEGIN fails), or a trigger that refuses one
// key in the middle of the batch (a write fails after others went through).
TEST_F(SqliteStore, ABatchThatCannotCommitIsNeitherHalfAppliedNorLost) {
  struct Fault {
    const char* name;
    const char* inject;
    const char* clear;
  };
  const Fault faults[] = {
      {"write lock held elsewhere", "BEGIN IMMEDIATE", "ROLLBACK"},
      {"a write refused mid-batch",
       "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'house1'"
       " BEGIN SELECT RAISE(ABORT, 'refused'); END",
       "DROP TRIGGER refuse"},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.name);
    // The pointer difference is the index of the case, giving fault0.db and fault1.db, so neither
    // fault meets rows or a trigger left by the other.
    file_ = dir_.file("fault" + std::to_string(&fault - faults) + ".db");
    // A short wait makes the flush give up on the held lock quickly.
    auto store = open_store(SqliteStoreOptions{.busy_timeout_ms = 20});
    store->WriteInt("warmup", 1);
    store->flush();

    RawDb other(file_);
    ASSERT_EQ(other.exec(fault.inject), "");
    store->WriteInt("balancedollars", 100);
    store->WriteFloat("balance", 2.5f);
    store->WriteInt("house1", 1);
    store->WriteInt("Check_House", 0);
    store->flush();
    EXPECT_NE(backend_->last_error(), "");
    EXPECT_EQ(store->ReadInt("balancedollars"), 100);
    // Zero rows means that keys written before the refused one were rolled back with it. The
    // warmup row was committed before the fault, so it is left out of the count.
    EXPECT_EQ(other.scalar("SELECT count(*) FROM prefs WHERE key <> 'warmup'"), "0");
    ASSERT_EQ(other.exec(fault.clear), "");

    // Only balancedollars is written again. The new 90 must win over the 100 still waiting, while
    // balance and house1 can reach the file only if the failed batch was kept.
    store->WriteInt("balancedollars", 90);
    store->WriteInt("pc1", 1);
    store->flush();
    EXPECT_EQ(backend_->last_error(), "");
    store.reset();

    auto reopened = open_store();
    EXPECT_EQ(reopened->ReadInt("balancedollars"), 90);
    EXPECT_EQ(reopened->ReadFloat("balance"), 2.5f);
    EXPECT_EQ(reopened->ReadInt("house1"), 1);
    EXPECT_EQ(reopened->ReadInt("pc1"), 1);
  }
}

TEST_F(SqliteStore, ClosingRetriesWritesThatFailedEarlier) {
  auto store = open_store(SqliteStoreOptions{.busy_timeout_ms = 20});
  {
    RawDb locker(file_);
    // BEGIN IMMEDIATE takes the write lock at once, without needing a write of its own.
    ASSERT_EQ(locker.exec("BEGIN IMMEDIATE"), "");
    store->WriteInt("salary", 500);
    store->flush();
    EXPECT_NE(backend_->last_error(), "");
  }  // the lock goes with the connection
  // No flush follows the release of the lock, so the salary can only be saved by the destructor's
  // own attempt.
  store.reset();

  auto reopened = open_store();
  EXPECT_EQ(reopened->ReadInt("salary"), 500);
}

TEST_F(SqliteStore, AProfileCarriesItsFormatAndAnOlderOneIsMarkedOnOpen) {
  {
    auto store = open_store();
    store->WriteInt("balancedollars", 5);
  }
  {
    RawDb raw(file_);
    // user_version is an integer SQLite keeps in the file header for the application's use; it is
    // 0 in a database that never set it.
    EXPECT_EQ(raw.scalar("PRAGMA user_version"), std::to_string(PrefsTable::kProfileFormat));
    // As a game from before the format was kept left it.
    ASSERT_EQ(raw.exec("PRAGMA user_version=0"), "");
  }
  auto store = open_store();
  EXPECT_EQ(store->ReadInt("balancedollars"), 5);
  // Checked while the store is open and after reads only, so the mark must come from opening the
  // profile.
  RawDb raw(file_);
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), std::to_string(PrefsTable::kProfileFormat));
}

TEST_F(SqliteStore, AProfileOfANewerGameIsRefusedAndLeftAsItWas) {
  {
    auto store = open_store();
    store->WriteInt("balancedollars", 5);
  }
  const std::string newer = std::to_string(PrefsTable::kProfileFormat + 1);
  {
    RawDb raw(file_);
    ASSERT_EQ(raw.exec("PRAGMA user_version=" + newer), "");
  }
  std::string error;
  EXPECT_EQ(SqliteStoreBackend::open(file_, error), nullptr);
  EXPECT_NE(error.find("written by a newer homerig (profile format " + newer), std::string::npos)
      << error;
  // A refused open must not lower the version or touch the rows, or the newer game could no longer
  // trust its own profile.
  RawDb raw(file_);
  EXPECT_EQ(raw.scalar("PRAGMA user_version"), newer);
  EXPECT_EQ(raw.scalar("SELECT value FROM prefs WHERE key = 'balancedollars'"), "5");
}

TEST(SqliteStoreOpen, FailsWithAnErrorText) {
  TempDir dir;
  const auto not_a_db = dir.file("garbage.db");
  // The temporary stream closes at the end of this statement, so all 4096 bytes are in the file
  // before it is opened as a database.
  std::ofstream(not_a_db) << std::string(4096, 'x');

  struct Case {
    const char* name;
    std::filesystem::path path;
  };
  // SQLite can create a missing file but not a missing folder, so the second case fails where a
  // plain new profile would succeed.
  const Case cases[] = {
      {"not a database", not_a_db},
      {"folder that does not exist", dir.file("missing") / "profile.db"},
      {"a folder, not a file", dir.path()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_EQ(SqliteStoreBackend::open(c.path, error), nullptr);
    EXPECT_NE(error, "");
  }
}

}  // namespace
}  // namespace homerig
