#pragma once
// The server's SQLite database in memory, opened and migrated once per process and put back as
// the migrations left it before each input. Opening and migrating a database took longer than
// every request of a typical input together; emptying its tables takes a few microseconds.
//
// The database lives in SQLite's "memdb" VFS under a name of its own, so the server's storage and
// a second connection kept here see the same bytes. The second connection holds a copy of every
// table as migrated (TEMP tables, private to it) and writes those copies back on reset().

#include <sqlite3.h>

#include <memory>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "open_storage.h"

namespace homerig::fuzz {

class FreshDatabase {
 public:
  // `name` tells the databases of several targets in one process apart.
  explicit FreshDatabase(const std::string& name) {
    const std::string uri = "file:/" + name + "?vfs=memdb";
    // Only URIs name a VFS; SQLite reads them in every open once this is set before first use
    // (a later call is refused, and harmless when the library already reads URIs).
    sqlite3_config(SQLITE_CONFIG_URI, 1);
    std::string error;
    storage_ = open_storage("sqlite:" + uri, error);
    FUZZ_CHECK(storage_ != nullptr, error);
    FUZZ_CHECK(sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI,
                               nullptr) == SQLITE_OK,
               sqlite3_errmsg(db_));
    // This connection's copies stay in memory, and its resets keep no rollback journal: a reset
    // that fails stops the run anyway.
    exec("PRAGMA temp_store = MEMORY");
    exec("PRAGMA journal_mode = OFF");
    std::vector<std::string> tables;
    sqlite3_stmt* list = prepare(
        "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_stat%'");
    while (sqlite3_step(list) == SQLITE_ROW)
      tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)));
    sqlite3_finalize(list);
    // No tables here means the storage opened some other database (a file named like the URI,
    // were URIs not read): the inputs would then share one database that nothing resets.
    FUZZ_CHECK(!tables.empty(), "the storage and the reset connection see different databases");
    for (std::size_t i = 0; i < tables.size(); ++i) {
      const std::string table = "main.\"" + tables[i] + "\"";
      const std::string copy = "temp.migrated_" + std::to_string(i);
      exec(("CREATE TABLE " + copy + " AS SELECT * FROM " + table).c_str());
      steps_.push_back(prepare(("DELETE FROM " + table).c_str()));
      steps_.push_back(prepare(("INSERT INTO " + table + " SELECT * FROM " + copy).c_str()));
    }
  }
  ~FreshDatabase() {
    for (sqlite3_stmt* step : steps_) sqlite3_finalize(step);
    storage_.reset();
    sqlite3_close(db_);
  }
  FreshDatabase(const FreshDatabase&) = delete;
  FreshDatabase& operator=(const FreshDatabase&) = delete;

  Storage& storage() { return *storage_; }

  // Every table as the migrations left it, AUTOINCREMENT counters (sqlite_sequence) included.
  // Called between inputs, while the storage runs no transaction.
  void reset() {
    exec("BEGIN IMMEDIATE");
    for (sqlite3_stmt* step : steps_) {
      FUZZ_CHECK(sqlite3_step(step) == SQLITE_DONE, sqlite3_errmsg(db_));
      sqlite3_reset(step);
    }
    exec("COMMIT");
  }

 private:
  void exec(const char* sql) {
    FUZZ_CHECK(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK,
               std::string(sql) + ": " + sqlite3_errmsg(db_));
  }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    FUZZ_CHECK(
        sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) == SQLITE_OK,
        std::string(sql) + ": " + sqlite3_errmsg(db_));
    return stmt;
  }

  std::unique_ptr<Storage> storage_;
  sqlite3* db_ = nullptr;
  std::vector<sqlite3_stmt*> steps_;  // per table: empty it, then refill it from its copy
};

}  // namespace homerig::fuzz
