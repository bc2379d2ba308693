#pragma once
// The SQL side of a profile file: one connection, the prefs table and its prepared statements.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/store_backend.h"

struct sqlite3;
struct sqlite3_stmt;

namespace homerig {

// One row per key: key TEXT PRIMARY KEY, type INTEGER (the StoreValue index: 0 int, 1 float,
// 2 text) and an untyped value column. Ints are INTEGER, texts TEXT, floats REAL (a double holds
// every float exactly); a NaN float is stored as its 32-bit pattern in an INTEGER, because SQLite
// turns a NaN REAL into NULL.
//
// The file's format version is SQLite's user_version: kProfileFormat in a file this game made, 0 in
// one made before files carried a version (the same layout). A change to the store's keys or rows
// raises kProfileFormat and migrates older files on open.
//
// Not thread-safe: one thread at a time, with a happens-before edge between users.
class PrefsTable {
 public:
  static constexpr int kProfileFormat = 1;

  // Opens or creates the file in WAL mode. Returns null and sets `error` when the file cannot be
  // opened, is not a database, or was written by a newer game (a format above kProfileFormat),
  // which is then left untouched.
  static std::unique_ptr<PrefsTable> open(const std::filesystem::path& path, int busy_timeout_ms,
                                          std::string& error);
  ~PrefsTable();
  PrefsTable(const PrefsTable&) = delete;
  PrefsTable& operator=(const PrefsTable&) = delete;

  // Every row. Rows of an unknown type, or whose value does not fit their type, are skipped.
  // On a read error returns the rows read so far and sets `error`.
  std::vector<StoreWrite> load_all(std::string& error);

  // Upserts the batch in one transaction. Returns the empty text once it is committed, otherwise
  // the error, with the transaction rolled back so that no part of the batch is applied.
  std::string write(const std::vector<StoreWrite>& batch);

 private:
  struct StatementDeleter {
    void operator()(sqlite3_stmt* statement) const;
  };
  using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

  explicit PrefsTable(sqlite3* db) : db_(db) {}
  std::string prepare_all();
  std::string step_done(sqlite3_stmt* statement, const char* what);
  void roll_back();

  sqlite3* db_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  Statement upsert_;
  Statement select_all_;
};

}  // namespace homerig
