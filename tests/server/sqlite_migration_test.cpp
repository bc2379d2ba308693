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

// A database at `path` as a server of schema version `version` left it, holding what `rows`
// inserts.
void old_database(const std::string& path, int version, const char* rows) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  SqliteConnection connection(db);
  std::string error;
  ASSERT_EQ(migrate_schema(connection, path, error, version), version) << error;
  ASSERT_EQ(connection.exec(rows), SQLITE_OK) << sqlite3_errmsg(db);
}

TEST(SqliteMigration, TheFirstSchemaMovesUpWithItsTransfersAndPlaces) {
  TempDir dir;
  const std::string path = (dir.path() / "old.db").string();
  ASSERT_NO_FATAL_FAILURE(old_database(path, 1, R"sql(
      INSERT INTO players (code, install, name, profit, created) VALUES
        (1, 'a', 'Ann', 5, 100), (2, 'b', 'Ben', 5, 50), (3, 'c', NULL, 9, 10);
      INSERT INTO transfers (sender, receiver, amount, created, delivered) VALUES
        (1, 2, 10, 1, 1), (3, 1, 20, 2, 0), (1, 2, 30, 3, 0), (3, 2, 40, 4, 0);
    )sql"));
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

// Names that differ only in case were all accepted before: each holder keeps its name and finds it
// as typed, the first holder by code stands for the name in any other case, and nobody new gets it.
TEST(SqliteMigration, NamesTakenInTwoCasesStayWithTheirHolders) {
  TempDir dir;
  const std::string path = (dir.path() / "old.db").string();
  ASSERT_NO_FATAL_FAILURE(old_database(path, 5, R"sql(
      INSERT INTO players (code, install, name, company, created) VALUES
        (2, 'b', 'acme', 'RIGS', 1), (1, 'a', 'Acme', NULL, 1), (3, 'c', NULL, 'Rigs', 1),
        (4, 'd', NULL, NULL, 1);
    )sql"));
  std::string error;
  auto storage = open_storage("sqlite:" + path, error);
  ASSERT_NE(storage, nullptr) << error;
  storage->transact(TxMode::Write, [](StorageTx& tx) {
    EXPECT_EQ(tx.code_of_name("acme"), 2);
    EXPECT_EQ(tx.code_of_name("Acme"), 1);
    EXPECT_EQ(tx.code_of_name("ACME"), 1);
    EXPECT_EQ(tx.code_of_company("Rigs"), 3);
    EXPECT_EQ(tx.code_of_company("rigs"), 2);
    EXPECT_FALSE(tx.claim_name(4, "ACME"));
    EXPECT_FALSE(tx.claim_company(4, "rIgS", 1));
    EXPECT_EQ(tx.player(1)->name, "Acme");
    EXPECT_EQ(tx.player(2)->name, "acme");
    EXPECT_EQ(tx.player(3)->company, "Rigs");
    return true;
  });
}

}  // namespace
}  // namespace homerig
