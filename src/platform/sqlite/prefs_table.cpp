/*
 * Keeps typed key/value pairs in one SQLite table. open() checks the file's format, sets up the
 * journal and the table, and prepares the statements the other methods reuse; load_all() reads the
 * rows and write() stores a batch in one transaction. Failures come back as text, and an empty
 * text from write() means success. Statements are reset after each use, since SQLite refuses new
 * bindings on one that is still running.
 */
#include "platform/sqlite/prefs_table.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

namespace homerig {

namespace {

// Stored in the type column. write() takes the number from the variant index of StoreValue, so
// these values and the order of its alternatives must agree, or existing rows would be read as
// another type.
enum : int { kTypeInt = 0, kTypeFloat = 1, kTypeText = 2 };

// The value column has no declared type, so SQLite applies no conversion and a value keeps the
// storage class it was bound with, which read_value() checks.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type INTEGER NOT NULL,"
    " value"
    ") WITHOUT ROWID";

constexpr const char* kUpsert =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";

// sqlite3_errmsg() speaks of the latest call on the connection, so this has to run before another
// one is made.
std::string describe(sqlite3* db, const char* what) {
  return std::string("sqlite ") + what + ": " + sqlite3_errmsg(db);
}

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (!text) {
    return {};
  }
  // The length comes from SQLite, so text with zero bytes inside is kept whole.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

// Reads the value column back into the type named by the row; false when it does not fit.
bool read_value(sqlite3_stmt* statement, int type, StoreValue& value) {
  // Read first, because sqlite3_column_text() may convert the value, and the reported type is
  // undefined after that.
  const int storage = sqlite3_column_type(statement, 2);
  switch (type) {
    case kTypeInt: {
      if (storage != SQLITE_INTEGER) {
        return false;
      }
      const sqlite3_int64 number = sqlite3_column_int64(statement, 2);
      // SQLite integers have 64 bits: 2147483648 is a valid one but lies past the int32 range, so
      // the row is refused, not cut down.
      if (number < std::numeric_limits<std::int32_t>::min() ||
          number > std::numeric_limits<std::int32_t>::max()) {
        return false;
      }
      value = static_cast<std::int32_t>(number);
      return true;
    }
    case kTypeFloat:
      if (storage == SQLITE_FLOAT) {
        value = static_cast<float>(sqlite3_column_double(statement, 2));
        return true;
      }
      if (storage == SQLITE_INTEGER) {  // the bit pattern of a NaN
        const sqlite3_int64 bits = sqlite3_column_int64(statement, 2);
        if (bits < 0 || bits > std::numeric_limits<std::uint32_t>::max()) {
          return false;
        }
        value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        return true;
      }
      return false;
    case kTypeText:
      if (storage != SQLITE_TEXT && storage != SQLITE_BLOB) {
        return false;
      }
      value = column_text(statement, 2);
      return true;
    default:
      return false;
  }
}

int bind_value(sqlite3_stmt* statement, const StoreValue& value) {
  if (const auto* number = std::get_if<std::int32_t>(&value)) {
    return sqlite3_bind_int(statement, 3, *number);
  }
  if (const auto* real = std::get_if<float>(&value)) {
    // SQLite turns a NaN double into NULL, so the bits go in as an integer: 0x7FC00000 is stored
    // as 2143289344 and read_value() turns it back. The 64-bit bind keeps patterns with the sign
    // bit set positive.
    if (std::isnan(*real)) {
      return sqlite3_bind_int64(statement, 3, std::bit_cast<std::uint32_t>(*real));
    }
    return sqlite3_bind_double(statement, 3, *real);
  }
  const std::string& text = std::get<std::string>(value);
  return sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

}  // namespace

void PrefsTable::StatementDeleter::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<PrefsTable> PrefsTable::open(const std::filesystem::path& path, int busy_timeout_ms,
                                             std::string& error) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still gives a handle, which has to be closed, and its message must be
    // read before that.
    error = db ? describe(db, "open") : "sqlite open: out of memory";
    sqlite3_close(db);
    return nullptr;
  }
  // From here the table owns the connection, so the early returns below close it.
  std::unique_ptr<PrefsTable> table(new PrefsTable(db));
  sqlite3_busy_timeout(db, busy_timeout_ms);

  // WAL keeps the file consistent across a kill at any instant. With WAL, synchronous=NORMAL
  // syncs only at checkpoints: a committed transaction survives the process being killed, and
  // only a power loss may drop the last few commits (never corrupting the file).
  // The format is read before anything is written, so that a newer game's file stays as it was.
  int format = 0;
  // A file that has never been marked reports 0.
  if (sqlite3_exec(
          db, "PRAGMA user_version",
          [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = values[0] ? std::atoi(values[0]) : 0;
            return 0;
          },
          &format, nullptr) != SQLITE_OK) {
    error = describe(db, "open");
    return nullptr;
  }
  if (format > kProfileFormat) {
    error = "this profile was written by a newer homerig (profile format " +
            std::to_string(format) + "; this game reads up to " + std::to_string(kProfileFormat) +
            "): play it with that version or newer";
    return nullptr;
  }
  const std::string mark = "PRAGMA user_version=" + std::to_string(kProfileFormat);
  const char* setup[] = {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", kSchema,
                         mark.c_str()};
  // Run in this order, stopping at the first failure: the format mark is written only once the
  // table exists.
  for (const char* sql : setup) {
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
      error = describe(db, "open");
      return nullptr;
    }
  }
  error = table->prepare_all();
  if (!error.empty()) {
    return nullptr;
  }
  return table;
}

PrefsTable::~PrefsTable() {
  // Statements first: sqlite3_close refuses a connection with live statements.
  begin_.reset();
  commit_.reset();
  rollback_.reset();
  upsert_.reset();
  select_all_.reset();
  sqlite3_close(db_);
}

std::string PrefsTable::prepare_all() {
  // BEGIN IMMEDIATE takes the write lock at once, so a busy database shows up before the first
  // row, not halfway through a batch.
  const std::pair<Statement*, const char*> statements[] = {
      {&begin_, "BEGIN IMMEDIATE"},
      {&commit_, "COMMIT"},
      {&rollback_, "ROLLBACK"},
      {&upsert_, kUpsert},
      {&select_all_, "SELECT key, type, value FROM prefs"},
  };
  for (const auto& [statement, sql] : statements) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
      sqlite3_finalize(raw);
      return describe(db_, "prepare");
    }
    statement->reset(raw);
  }
  return {};
}

std::vector<StoreWrite> PrefsTable::load_all(std::string& error) {
  std::vector<StoreWrite> rows;
  sqlite3_stmt* select = select_all_.get();
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    StoreWrite row;
    if (sqlite3_column_type(select, 0) == SQLITE_NULL ||
        !read_value(select, sqlite3_column_int(select, 1), row.value)) {
      // A row that does not fit its type is skipped without an error and stays in the file.
      continue;
    }
    row.key = column_text(select, 0);
    rows.push_back(std::move(row));
  }
  // On failure the rows read so far are still returned, and the error tells that they may not be
  // all.
  if (rc != SQLITE_DONE) {
    error = describe(db_, "load");
  }
  sqlite3_reset(select);
  return rows;
}

// The batch is stored whole or not at all; of two rows with the same key the later one wins.
std::string PrefsTable::write(const std::vector<StoreWrite>& batch) {
  std::string error = step_done(begin_.get(), "begin");
  if (!error.empty()) {
    roll_back();
    return error;
  }
  sqlite3_stmt* upsert = upsert_.get();
  for (const StoreWrite& row : batch) {
    // Texts are bound without a copy; the bindings are cleared before `batch` can go away.
    int rc = sqlite3_bind_text(upsert, 1, row.key.data(), static_cast<int>(row.key.size()),
                               SQLITE_STATIC);
    if (rc == SQLITE_OK) {
      rc = sqlite3_bind_int(upsert, 2, static_cast<int>(row.value.index()));
    }
    if (rc == SQLITE_OK) {
      rc = bind_value(upsert, row.value);
    }
    error = rc == SQLITE_OK ? step_done(upsert, "write") : describe(db_, "bind");
    sqlite3_clear_bindings(upsert);
    if (!error.empty()) {
      roll_back();
      return error;
    }
  }
  error = step_done(commit_.get(), "commit");
  if (!error.empty()) {
    roll_back();
  }
  return error;
}

std::string PrefsTable::step_done(sqlite3_stmt* statement, const char* what) {
  std::string error;
  if (sqlite3_step(statement) != SQLITE_DONE) {
    error = describe(db_, what);
  }
  sqlite3_reset(statement);
  return error;
}

void PrefsTable::roll_back() {
  // A failed COMMIT or statement may or may not have ended the transaction already.
  if (sqlite3_get_autocommit(db_) == 0) {
    // The result is ignored: the caller already holds the error that led here.
    sqlite3_step(rollback_.get());
    sqlite3_reset(rollback_.get());
  }
}

}  // namespace homerig
