/*
 * Prepares SQLite statements once per connection and runs them, either directly through step or
 * through a Query that binds values and reads rows. Statements outlive the queries using them, so
 * each Query resets its statement and clears the bindings for the next user. Failed steps in a
 * Query go to the failure code it shares with its creator.
 */
#include "storage/sqlite/sqlite_connection.h"

#include "wire/index.h"

namespace homerig {
namespace {

class SqliteCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "sqlite"; }
  std::string message(int code) const override { return sqlite3_errstr(code); }
};

}  // namespace

const std::error_category& sqlite_category() {
  static const SqliteCategory category;
  return category;
}

std::string connection_error(sqlite3* db, const char* what) {
  return std::string(what) + ": " + sqlite3_errmsg(db);
}

SqliteConnection::~SqliteConnection() {
  // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
  // ones.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  sqlite3_close(db_);
}

sqlite3_stmt* SqliteConnection::statement(const char* sql, int& rc) {
  // A hit leaves rc untouched, so callers set it beforehand.
  if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
  if (rc != SQLITE_OK) return nullptr;
  statements_.emplace(sql, stmt);
  return stmt;
}

int SqliteConnection::step(const char* sql) {
  int rc = SQLITE_OK;
  sqlite3_stmt* stmt = statement(sql, rc);
  if (stmt == nullptr) return rc;
  rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
}

Query::~Query() {
  if (stmt_ != nullptr) {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
}

bool Query::next() {
  if (stmt_ == nullptr) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) record(rc);
  return false;
}

int Query::run_allowing(int allowed) {
  if (stmt_ == nullptr) return SQLITE_MISUSE;
  const int rc = sqlite3_step(stmt_);
  // The low byte is the primary code: SQLITE_CONSTRAINT_UNIQUE, 2067, becomes 19,
  // SQLITE_CONSTRAINT, so allowed must be a primary code.
  if (rc != SQLITE_DONE && rc != SQLITE_ROW && (rc & 0xff) != allowed) record(rc);
  return rc;
}

std::string Query::text(int column) const {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  return p == nullptr ? std::string()
                      : std::string(p, index_of(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace homerig
