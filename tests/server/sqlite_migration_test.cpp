// A database that an older server left behind is brought up to date at start-up and keeps its
// meaning: transfers the old dollar download handed over stay received, the ones still waiting
// are numbered per receiver in the order they were made and summed per receiver, and old players
// keep their places.
#include <gtest/gtest.h>

#include "open_storage.h"
#include "storage/sqlite/sqlite_schema.h"
#include "storage_backends.h"

namespace homerig {
namespace {

TEST(SqliteMigration, TheFirstSchemaMovesUpWithItsTransfersAndPlaces) {
  TempDir dir;
  const std::string path = (dir.path() / "old.db").string();
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    SqliteConnection connection(db);
    std::string error;
    ASSERT_EQ(migrate_schema(connection, path, error, 1), 1) << error;
    ASSERT_EQ(connection.exec(R"sql(
      INSERT INTO players (code, install, name, profit, created) VALUES
        (1, 'a', 'Ann', 5, 100), (2, 'b', 'Ben', 5, 50), (3, 'c', NULL, 9, 10);
      INSERT INTO transfers (sender, receiver, amount, created, delivered) VALUES
        (1, 2, 10, 1, 1), (3, 1, 20, 2, 0), (1, 2, 30, 3, 0), (3, 2, 40, 4, 0);
    )sql"),
              SQLITE_OK);
  }
  std::string error;
  auto storage = open_storage("sqlite:" + path, error);
  ASSERT_NE(storage, nullptr) << error;
  storage->transact(TxMode::Write, [](StorageTx& tx) {
    const auto to_2 = tx.waiting_transfers(2, 10);
    EXPECT_EQ(to_2.size(), 2u);
    if (to_2.size() == 2) {
      EXPECT_EQ(to_2[0].number, 2);
      EXPECT_EQ(to_2[0].amount, 30);
      EXPECT_EQ(to_2[1].number, 3);
      EXPECT_EQ(to_2[1].amount, 40);
    }
    const auto to_1 = tx.waiting_transfers(1, 10);
    EXPECT_EQ(to_1.size(), 1u);
    if (!to_1.empty()) {
      EXPECT_EQ(to_1[0].number, 1);
    }
    // What waits is summed per receiver, and numbers go on from the clock, above the old ones.
    EXPECT_EQ(tx.waiting_dollars(2), 70);
    EXPECT_EQ(tx.waiting_dollars(1), 20);
    EXPECT_EQ(tx.add_transfer(1, 2, 50, 5, 0), 5 * kTransferNumbersPerSecond);
    EXPECT_EQ(tx.waiting_dollars(2), 120);
    // No time of reaching was kept before: equal values fall back to the lower code.
    EXPECT_EQ(tx.player(1)->profit_reached, 0);
    EXPECT_EQ(tx.place_of(1), 1);
    EXPECT_EQ(tx.place_of(2), 2);
    return true;
  });
}

}  // namespace
}  // namespace homerig
