#pragma once
// One SQLite connection with its prepared statements, and the statement runner every query of
// this backend goes through. Private to the backend: nothing outside storage/sqlite/ includes it.

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>

namespace homerig {

// SQLite result codes as std::error_code.
const std::error_category& sqlite_category();

// "what: the connection's last error message", for errors of opening and migrating.
std::string connection_error(sqlite3* db, const char* what);

// The connection and its prepared statements, keyed by the address of their SQL text: only texts
// that stay put for the life of the program and never change (string literals, or a static built
// once) may be handed to statement(). Closes the connection when destroyed.
class SqliteConnection {
 public:
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection();
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  sqlite3* db() const { return db_; }

  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  // One statement without parameters or rows (BEGIN, COMMIT, SAVEPOINT, ...), prepared once like
  // those of statement() and kept: the same text as exec() without parsing it every time.
  int step(const char* sql);

  // The prepared statement of such a text, prepared on first use; nullptr with rc set on failure.
  sqlite3_stmt* statement(const char* sql, int& rc);

 private:
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

// One statement run with its parameters bound; reset when it goes out of scope. The first failure
// of any query is kept in `failure`, which the transaction then reports.
class Query {
 public:
  Query(sqlite3_stmt* stmt, int& failure) : stmt_(stmt), failure_(failure) {}
  ~Query();
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;
  Query(Query&& other) noexcept : stmt_(other.stmt_), failure_(other.failure_) {
    other.stmt_ = nullptr;
  }

  // True while a row is available; a failure is recorded and ends the rows.
  bool next();
  // Runs a statement that returns no rows. Returns the result code for the caller to inspect
  // (a UNIQUE conflict is an answer, not a failure).
  int run_allowing(int allowed);
  void run() { run_allowing(SQLITE_DONE); }

  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  double real(int column) const { return sqlite3_column_double(stmt_, column); }
  std::string text(int column) const;
  // Whether the column holds exactly `value`, without copying it out.
  bool text_is(int column, std::string_view value) const {
    const auto* p = sqlite3_column_text(stmt_, column);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column));
    return p != nullptr && std::string_view(reinterpret_cast<const char*>(p), size) == value;
  }
  bool is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

  void bind(int index, std::int32_t value) { check(sqlite3_bind_int(stmt_, index, value)); }
  void bind(int index, std::int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }
  void bind(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }
  void bind(int index, bool value) { check(sqlite3_bind_int(stmt_, index, value ? 1 : 0)); }
  void bind(int index, std::string_view value) {
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
  }
  void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
  void bind(int index, const char* value) { bind(index, std::string_view(value)); }
  void bind(int index, std::nullptr_t) { check(sqlite3_bind_null(stmt_, index)); }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) record(rc);
  }
  void record(int rc) {
    if (failure_ == SQLITE_OK) failure_ = rc;
  }

  sqlite3_stmt* stmt_;
  int& failure_;
};

}  // namespace homerig
