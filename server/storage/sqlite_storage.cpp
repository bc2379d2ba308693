/*
 * Keeps the game state in one SQLite database. SqliteStorage::open configures the connection and
 * brings the schema up to date before a storage object exists; afterwards all work goes through
 * transact, which holds a mutex, begins a transaction, gives the body a SqliteTx and then commits
 * or rolls back. Each SqliteTx operation fetches a prepared statement cached in SqliteConnection
 * and runs it through a short-lived Query that binds, steps and finally resets it. Query and
 * SqliteTx share one failure code: the first error sticks there, turns the remaining operations
 * into no-ops and makes transact roll back.
 */
#include "storage/sqlite_storage.h"

#include <sqlite3.h>

#include <cstring>
#include <iterator>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace homerig {
namespace {

class SqliteCategory final : public std::error_category {
 public:
  const char* name() const noexcept override { return "sqlite"; }
  std::string message(int code) const override { return sqlite3_errstr(code); }
};

// Error categories are compared by address, so error codes from this storage must all refer to
// this one static instance.
const std::error_category& sqlite_category() {
  static const SqliteCategory category;
  return category;
}

// Each entry brings the schema from version index to index + 1; applied in order at start-up,
// each in its own transaction together with the new version number.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
  code INTEGER PRIMARY KEY,
  install TEXT NOT NULL UNIQUE,
  name TEXT UNIQUE,
  ban INTEGER NOT NULL DEFAULT 0,
  solution INTEGER NOT NULL DEFAULT 0,
  reentry TEXT NOT NULL DEFAULT '',
  ads_off INTEGER NOT NULL DEFAULT 0,
  company TEXT UNIQUE,
  logo INTEGER NOT NULL DEFAULT 0,
  profit REAL NOT NULL DEFAULT 0,
  info_reported INTEGER NOT NULL DEFAULT 0,
  decimal TEXT NOT NULL DEFAULT '.',
  created INTEGER NOT NULL
);
CREATE INDEX players_rank ON players (profit DESC, code) WHERE name IS NOT NULL;
CREATE TABLE mirror (
  code INTEGER NOT NULL,
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (code, key)
) WITHOUT ROWID;
CREATE TABLE settings (key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;
CREATE TABLE friends (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  owner INTEGER NOT NULL,
  friend INTEGER NOT NULL,
  UNIQUE (owner, friend)
);
CREATE TABLE transfers (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sender INTEGER NOT NULL,
  receiver INTEGER NOT NULL,
  amount INTEGER NOT NULL,
  created INTEGER NOT NULL,
  delivered INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX transfers_pending ON transfers (receiver) WHERE delivered = 0;
CREATE TABLE competitions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  creator INTEGER NOT NULL,
  kind INTEGER NOT NULL,
  started INTEGER NOT NULL,
  ends INTEGER NOT NULL,
  stopped INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE competition_members (
  competition INTEGER NOT NULL REFERENCES competitions (id),
  code INTEGER NOT NULL,
  start_value REAL NOT NULL,
  PRIMARY KEY (competition, code)
) WITHOUT ROWID;
CREATE INDEX competition_members_code ON competition_members (code);
)sql",
    // Company books. Companies founded before they existed count as founded with their owner.
    R"sql(
CREATE TABLE companies (
  code INTEGER PRIMARY KEY REFERENCES players (code),
  founded INTEGER NOT NULL,
  capital INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX companies_rank ON companies (capital DESC, founded, code);
INSERT INTO companies (code, founded) SELECT code, created FROM players WHERE company IS NOT NULL;
)sql",
};

}  // namespace

// The connection and its prepared statements, keyed by the address of their SQL literal.
class SqliteConnection {
 public:
  // Takes ownership of db; the destructor closes it.
  explicit SqliteConnection(sqlite3* db) : db_(db) {}
  ~SqliteConnection() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // ones.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
    sqlite3_close(db_);
  }

  sqlite3* db() const { return db_; }

  // Runs several statements separated by semicolons and stops at the first that fails, which the
  // migrations rely on.
  int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  // Returns null with the error in rc when preparing fails. On a cache hit rc is left untouched,
  // so the caller must set it to SQLITE_OK beforehand. Pass only literals: the key is the pointer,
  // and a temporary buffer reused for other SQL would bring back the wrong statement. The same
  // text at two addresses is merely prepared twice.
  sqlite3_stmt* statement(const char* sql, int& rc) {
    if (auto it = statements_.find(sql); it != statements_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) return nullptr;
    statements_.emplace(sql, stmt);
    return stmt;
  }

 private:
  sqlite3* db_;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
};

namespace {

// One statement run with its parameters bound; reset when it goes out of scope.
class Query {
 public:
  // stmt may be null, when preparing failed or the transaction had already failed. next() and
  // run_allowing() check for that, but the column readers do not: call them only after next()
  // returned true.
  Query(sqlite3_stmt* stmt, int& failure) : stmt_(stmt), failure_(failure) {}
  ~Query() {
    if (stmt_ != nullptr) {
      // The statement lives on in the cache. Without the reset its next user could not bind
      // parameters, and an unfinished read would stay open; clearing the bindings keeps old values
      // from leaking into the next run.
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // True while a row is available; a failure is recorded and ends the rows.
  bool next() {
    if (stmt_ == nullptr) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) record(rc);
    return false;
  }
  // Runs a statement that returns no rows. Returns the result code for the caller to inspect
  // (a UNIQUE conflict is an answer, not a failure).
  int run_allowing(int allowed) {
    // This is never SQLITE_DONE, so callers that compare with SQLITE_DONE see a skipped statement
    // as unsuccessful.
    if (stmt_ == nullptr) return SQLITE_MISUSE;
    const int rc = sqlite3_step(stmt_);
    // The mask reduces an extended code to its primary one: SQLITE_CONSTRAINT_UNIQUE is 2067, and
    // 2067 & 0xff is 19, SQLITE_CONSTRAINT.
    if (rc != SQLITE_DONE && rc != SQLITE_ROW && (rc & 0xff) != allowed) record(rc);
    return rc;
  }
  // SQLITE_DONE is no error code, so allowing it lets no error through unrecorded.
  void run() { run_allowing(SQLITE_DONE); }

  std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  double real(int column) const { return sqlite3_column_double(stmt_, column); }
  // NULL reads as an empty string, the reverse of NullIfEmpty. The length comes from
  // sqlite3_column_bytes, asked after the text conversion, so embedded zero bytes are kept.
  std::string text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return p == nullptr ? std::string() : std::string(p, sqlite3_column_bytes(stmt_, column));
  }

  void bind(int index, std::int32_t value) { check(sqlite3_bind_int(stmt_, index, value)); }
  void bind(int index, std::int64_t value) { check(sqlite3_bind_int64(stmt_, index, value)); }
  void bind(int index, double value) { check(sqlite3_bind_double(stmt_, index, value)); }
  void bind(int index, bool value) { check(sqlite3_bind_int(stmt_, index, value ? 1 : 0)); }
  // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the view need not outlive this call.
  void bind(int index, std::string_view value) {
    check(sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                            SQLITE_TRANSIENT));
  }
  void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
  // Without this overload a C string would pick bind(int, bool), since pointer to bool is a
  // built-in conversion and beats the one to string_view.
  void bind(int index, const char* value) { bind(index, std::string_view(value)); }
  void bind(int index, std::nullptr_t) { check(sqlite3_bind_null(stmt_, index)); }

 private:
  void check(int rc) {
    if (rc != SQLITE_OK) record(rc);
  }
  // Keeps the first error only; later ones are often just its consequences.
  void record(int rc) {
    if (failure_ == SQLITE_OK) failure_ = rc;
  }

  sqlite3_stmt* stmt_;
  // Refers to the failure code of the SqliteTx that made this query, so a Query must not outlive
  // it.
  int& failure_;
};

// An empty text goes to the database as NULL, so that UNIQUE columns allow many players without
// a name or company.
struct NullIfEmpty {
  std::string_view text;
};

class SqliteTx final : public StorageTx {
 public:
  explicit SqliteTx(SqliteConnection& connection) : connection_(connection) {}

  int failure() const { return failure_; }

  std::optional<Player> player(std::int32_t code) override {
    auto q = query(
        "SELECT code, install, name, ban, solution, reentry, ads_off, company, logo, profit, "
        "info_reported, decimal, created FROM players WHERE code = ?1",
        code);
    // An absent row and a failed query look alike here; transact tells them apart afterwards
    // through failure(). The other lookups work the same way.
    if (!q->next()) return std::nullopt;
    Player p;
    p.code = static_cast<std::int32_t>(q->integer(0));
    p.install = q->text(1);
    p.name = q->text(2);
    p.ban = static_cast<std::int32_t>(q->integer(3));
    p.solution = static_cast<std::int32_t>(q->integer(4));
    p.reentry = q->text(5);
    p.ads_off = q->integer(6) != 0;
    p.company = q->text(7);
    p.logo = static_cast<std::int32_t>(q->integer(8));
    p.profit = q->real(9);
    p.info_reported = q->integer(10) != 0;
    const std::string decimal = q->text(11);
    // Anything but a comma reads as a point, so the field holds one of these two characters.
    p.decimal = decimal == "," ? ',' : '.';
    p.created = q->integer(12);
    return p;
  }

  std::optional<std::int32_t> code_of_install(std::string_view install) override {
    return code_where("SELECT code FROM players WHERE install = ?1", install);
  }
  std::optional<std::int32_t> code_of_name(std::string_view name) override {
    return code_where("SELECT code FROM players WHERE name = ?1", name);
  }
  std::optional<std::int32_t> code_of_company(std::string_view company) override {
    return code_where("SELECT code FROM players WHERE company = ?1", company);
  }

  // The INSERT supplies just the columns that have no default, and update_player fills in the
  // others. Name and company are not stored by either: they stay NULL until claimed. A duplicate
  // code or install fails the whole transaction, and the update is then skipped.
  void insert_player(const Player& p) override {
    query("INSERT INTO players (code, install, created) VALUES (?1, ?2, ?3)", p.code, p.install,
          p.created)
        ->run();
    update_player(p);
  }

  // Leaves out name and company, which can collide with another player's and go through the claim
  // methods, where a conflict is an answer. The creation time is not rewritten either.
  void update_player(const Player& p) override {
    query(
        "UPDATE players SET install = ?2, ban = ?3, solution = ?4, reentry = ?5, ads_off = ?6, "
        "logo = ?7, profit = ?8, info_reported = ?9, decimal = ?10 WHERE code = ?1",
        p.code, p.install, p.ban, p.solution, p.reentry, p.ads_off, p.logo, p.profit,
        p.info_reported, std::string_view(&p.decimal, 1))
        ->run();
  }

  // False when another player holds the name; SQLite then undoes just this statement and the
  // transaction stays usable. An empty name is stored as NULL and so gives the old one up. True
  // means that the statement ran, not that a player with this code exists.
  bool claim_name(std::int32_t code, std::string_view name) override {
    return query("UPDATE players SET name = ?2 WHERE code = ?1", code, NullIfEmpty{name})
               ->run_allowing(SQLITE_CONSTRAINT) == SQLITE_DONE;
  }
  // Name and logo change in one statement, so a taken company name leaves the old logo in place as
  // well.
  bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) override {
    return query("UPDATE players SET company = ?2, logo = ?3 WHERE code = ?1", code,
                 NullIfEmpty{company}, logo)
               ->run_allowing(SQLITE_CONSTRAINT) == SQLITE_DONE;
  }

  // The name is claimed first, so a conflict leaves the books untouched. A row in companies
  // outlives the loss of the company name, hence the upsert: founding again reuses the row with a
  // new date and capital 0.
  bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                     std::int64_t founded) override {
    if (!claim_company(code, name, logo)) return false;
    query(
        "INSERT INTO companies (code, founded, capital) VALUES (?1, ?2, 0) "
        "ON CONFLICT (code) DO UPDATE SET founded = excluded.founded, capital = 0",
        code, founded)
        ->run();
    return true;
  }
  // The join hides a leftover book whose owner no longer has a company name.
  std::optional<CompanyBook> company_book(std::int32_t code) override {
    auto q = query(
        "SELECT c.founded, c.capital FROM companies AS c JOIN players AS p ON p.code = c.code "
        "WHERE c.code = ?1 AND p.company IS NOT NULL",
        code);
    if (!q->next()) return std::nullopt;
    return CompanyBook{q->integer(0), static_cast<std::int32_t>(q->integer(1))};
  }
  void set_company_capital(std::int32_t code, std::int32_t capital) override {
    query("UPDATE companies SET capital = ?2 WHERE code = ?1", code, capital)->run();
  }
  // Places count from 1. Equal capital goes to the earlier founding, then to the lower code: with
  // A (500, founded 20), B (500, founded 10) and C (300), place 1 is B, place 2 is A and place 3
  // is C. A place past the end gives no result.
  std::optional<RankedCompany> company_at_place(std::int64_t place) override {
    if (place < 1) return std::nullopt;
    auto q = query(
        "SELECT c.code, p.company, c.capital, c.founded FROM companies AS c "
        "JOIN players AS p ON p.code = c.code WHERE p.company IS NOT NULL "
        "ORDER BY c.capital DESC, c.founded, c.code LIMIT 1 OFFSET ?1",
        place - 1);
    if (!q->next()) return std::nullopt;
    return RankedCompany{static_cast<std::int32_t>(q->integer(0)), q->text(1),
                         static_cast<std::int32_t>(q->integer(2)), q->integer(3)};
  }

  // A key never stored gives nullopt, while one stored with an empty value gives an empty string.
  std::optional<std::string> mirror(std::int32_t code, std::string_view key) override {
    auto q = query("SELECT value FROM mirror WHERE code = ?1 AND key = ?2", code, key);
    if (!q->next()) return std::nullopt;
    return q->text(0);
  }
  void set_mirror(std::int32_t code, std::string_view key, std::string_view value) override {
    query(
        "INSERT INTO mirror (code, key, value) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (code, key) DO UPDATE SET value = excluded.value",
        code, key, value)
        ->run();
  }
  // If a step fails midway, the rows read so far are returned; the recorded failure still makes
  // transact report an error.
  std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) override {
    std::vector<std::pair<std::string, std::string>> rows;
    auto q = query("SELECT key, value FROM mirror WHERE code = ?1 ORDER BY key", code);
    while (q->next()) rows.emplace_back(q->text(0), q->text(1));
    return rows;
  }

  std::optional<std::string> setting(std::string_view key) override {
    auto q = query("SELECT value FROM settings WHERE key = ?1", key);
    if (!q->next()) return std::nullopt;
    return q->text(0);
  }
  void set_setting(std::string_view key, std::string_view value) override {
    query(
        "INSERT INTO settings (key, value) VALUES (?1, ?2) "
        "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
        key, value)
        ->run();
  }

  // Slots count from 0 in the order the friendships were added, and close up on removal. With
  // friends stored under ids 3, 7 and 9, slot 1 is the one with id 7; once id 3 is deleted, slot 1
  // is the one with id 9.
  std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) override {
    // SQLite treats a negative OFFSET as 0, which would return the first friend.
    if (slot < 0) return std::nullopt;
    auto q = query("SELECT friend FROM friends WHERE owner = ?1 ORDER BY id LIMIT 1 OFFSET ?2",
                   code, slot);
    if (!q->next()) return std::nullopt;
    return static_cast<std::int32_t>(q->integer(0));
  }
  bool are_friends(std::int32_t a, std::int32_t b) override {
    return query("SELECT 1 FROM friends WHERE owner = ?1 AND friend = ?2", a, b)->next();
  }
  // A friendship is two rows, one per direction, so each side can be looked up by owner. Pairs
  // already present are ignored and keep their id, and with it their slot.
  void add_friends(std::int32_t a, std::int32_t b) override {
    constexpr const char* sql = "INSERT OR IGNORE INTO friends (owner, friend) VALUES (?1, ?2)";
    query(sql, a, b)->run();
    query(sql, b, a)->run();
  }
  bool remove_friends(std::int32_t a, std::int32_t b) override {
    // Must be read before the DELETE. It looks at the direction from a to b, while the DELETE
    // clears both.
    const bool were = are_friends(a, b);
    query("DELETE FROM friends WHERE (owner = ?1 AND friend = ?2) OR (owner = ?2 AND friend = ?1)",
          a, b)
        ->run();
    return were;
  }

  void add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                    std::int64_t now) override {
    query("INSERT INTO transfers (sender, receiver, amount, created) VALUES (?1, ?2, ?3, ?4)", from,
          to, amount, now)
        ->run();
  }
  // Adds up the waiting transfers and marks them delivered. Both steps share one transaction, so
  // no transfer from another connection can be marked without having been counted. With 100 and
  // 250 waiting it returns 350, and an immediate second call returns 0. The sum is only good if
  // the transaction commits.
  std::int64_t take_undelivered(std::int32_t to) override {
    std::int64_t sum = 0;
    {
      auto q = query(
          "SELECT COALESCE(SUM(amount), 0) FROM transfers WHERE receiver = ?1 AND delivered = 0",
          to);
      // SUM over no rows is NULL, which COALESCE turns into 0. A sum beyond 64 bits is an SQLite
      // error and is recorded as a failure.
      if (q->next()) sum = q->integer(0);
    }
    query("UPDATE transfers SET delivered = 1 WHERE receiver = ?1 AND delivered = 0", to)->run();
    return sum;
  }

  // One plus the number of named players ahead: those with more profit, or with equal profit and a
  // lower code. If code 5 has 900 and codes 8 and 9 have 700 each, code 9 gets 1 + 2 = 3. A player
  // without a name gets the place it would hold if it had one. 0 is returned only on failure.
  std::int64_t place_of(std::int32_t code) override {
    auto q = query(
        "SELECT 1 + COUNT(*) FROM players AS o, (SELECT profit FROM players WHERE code = ?1) AS me "
        "WHERE o.name IS NOT NULL AND o.code <> ?1 "
        "AND (o.profit > me.profit OR (o.profit = me.profit AND o.code < ?1))",
        code);
    return q->next() ? q->integer(0) : 0;
  }
  // Must sort exactly as place_of counts, so that a named player's place leads back to that
  // player.
  std::optional<Ranked> at_place(std::int64_t place) override {
    if (place < 1) return std::nullopt;
    auto q = query(
        "SELECT code, name, profit FROM players WHERE name IS NOT NULL "
        "ORDER BY profit DESC, code LIMIT 1 OFFSET ?1",
        place - 1);
    if (!q->next()) return std::nullopt;
    return Ranked{static_cast<std::int32_t>(q->integer(0)), q->text(1), q->real(2)};
  }

  // Finds the competition with the highest id that the player belongs to and that is neither
  // stopped nor over; one that ends exactly at now is already over. The members are then read
  // separately, in order of code.
  std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) override {
    Competition c;
    {
      auto q = query(
          "SELECT c.id, c.creator, c.kind, c.started, c.ends FROM competitions AS c "
          "JOIN competition_members AS m ON m.competition = c.id "
          "WHERE m.code = ?1 AND c.stopped = 0 AND c.ends > ?2 ORDER BY c.id DESC LIMIT 1",
          code, now);
      if (!q->next()) return std::nullopt;
      c.id = q->integer(0);
      c.creator = static_cast<std::int32_t>(q->integer(1));
      c.kind = static_cast<std::int32_t>(q->integer(2));
      c.started = q->integer(3);
      c.ends = q->integer(4);
    }
    auto q = query(
        "SELECT code, start_value FROM competition_members WHERE competition = ?1 ORDER BY code",
        c.id);
    while (q->next()) {
      c.members.push_back({static_cast<std::int32_t>(q->integer(0)), q->real(1)});
    }
    return c;
  }
  // The database assigns the id; c.id is not used.
  void insert_competition(const Competition& c) override {
    query("INSERT INTO competitions (creator, kind, started, ends) VALUES (?1, ?2, ?3, ?4)",
          c.creator, c.kind, c.started, c.ends)
        ->run();
    // Read right after the INSERT it belongs to. If that INSERT failed, this is some older id, but
    // the member rows below are then skipped because the failure is already recorded.
    const std::int64_t id = sqlite3_last_insert_rowid(connection_.db());
    for (const auto& m : c.members) {
      // The temporary Query ends with this statement and resets the shared prepared statement, so
      // the next member can bind it again.
      query("INSERT INTO competition_members (competition, code, start_value) VALUES (?1, ?2, ?3)",
            id, m.code, m.start_value)
          ->run();
    }
  }
  // Only sets the flag; the competition and its members stay stored.
  void stop_competition(std::int64_t id) override {
    query("UPDATE competitions SET stopped = 1 WHERE id = ?1", id)->run();
  }

 private:
  // Prepares or reuses the statement and binds args to ?1, ?2 and so on. After a failure it
  // returns a Query without a statement, so callers need no null check. Two live queries must not
  // use the same literal, as they would share one statement and disturb each other's position and
  // bindings.
  template <typename... Args>
  std::unique_ptr<Query> query(const char* sql, const Args&... args) {
    int rc = SQLITE_OK;
    sqlite3_stmt* stmt = failure_ == SQLITE_OK ? connection_.statement(sql, rc) : nullptr;
    if (rc != SQLITE_OK && failure_ == SQLITE_OK) failure_ = rc;
    auto q = std::make_unique<Query>(stmt, failure_);
    if (stmt != nullptr) {
      // The comma fold runs left to right, so the first argument gets index 1, matching ?1.
      int index = 1;
      (bind_one(*q, index++, args), ...);
    }
    return q;
  }
  template <typename T>
  static void bind_one(Query& q, int index, const T& value) {
    if constexpr (std::is_same_v<T, NullIfEmpty>) {
      if (value.text.empty()) {
        q.bind(index, nullptr);
      } else {
        q.bind(index, value.text);
      }
    } else {
      q.bind(index, value);
    }
  }
  // An empty name or company finds nobody, because the claim methods store it as NULL and NULL
  // never equals anything.
  std::optional<std::int32_t> code_where(const char* sql, std::string_view value) {
    auto q = query(sql, value);
    if (!q->next()) return std::nullopt;
    return static_cast<std::int32_t>(q->integer(0));
  }

  SqliteConnection& connection_;
  int failure_ = SQLITE_OK;
};

// sqlite3_errmsg describes the latest call on the connection, so this has to run before any
// further call on db.
std::string connection_error(sqlite3* db, const char* what) {
  return std::string(what) + ": " + sqlite3_errmsg(db);
}

}  // namespace

SqliteStorage::SqliteStorage(std::unique_ptr<SqliteConnection> connection)
    : connection_(std::move(connection)) {}

// Destroying the unique_ptr needs the complete SqliteConnection, which is defined above.
SqliteStorage::~SqliteStorage() = default;

// Returns null with error filled in when any step fails. Opening creates a missing file and
// applies outstanding migrations, so it needs write access.
std::unique_ptr<SqliteStorage> SqliteStorage::open(const std::string& path, std::string& error) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own locking of the connection; the mutex in transact keeps threads
  // apart instead.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // A failed open usually still yields a handle, which carries the message and has to be closed.
    // It is null only when SQLite could not allocate one, and closing null does nothing.
    error = db == nullptr ? "cannot open " + path : connection_error(db, path.c_str());
    sqlite3_close(db);
    return nullptr;
  }
  // From here on the connection owns db, so the early returns below close it.
  auto connection = std::make_unique<SqliteConnection>(db);
  // Waits up to 5000 ms for another connection's lock before giving up with SQLITE_BUSY.
  sqlite3_busy_timeout(db, 5000);
  // WAL with NORMAL sync: a committed transaction survives a crash of the process; only a crash
  // of the machine can take the last ones back.
  for (const char* pragma :
       {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL", "PRAGMA foreign_keys = ON"}) {
    // Foreign key enforcement is set per connection, not stored in the file, so it has to be
    // switched on at every open and outside a transaction.
    if (connection->exec(pragma) != SQLITE_OK) {
      error = connection_error(db, pragma);
      return nullptr;
    }
  }
  if (connection->exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)") !=
      SQLITE_OK) {
    error = connection_error(db, "schema_version");
    return nullptr;
  }
  int version = 0;
  {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_version", -1, &stmt, nullptr);
    // On an empty table MAX gives one row holding NULL, which reads as 0, so a new database starts
    // with the first migration.
    if (stmt != nullptr && sqlite3_step(stmt) == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
  }
  constexpr int kLatest = static_cast<int>(std::size(kMigrations));
  // A schema from a newer server may differ in ways these statements do not expect, so it is
  // refused rather than used.
  if (version > kLatest) {
    error = path + " has schema version " + std::to_string(version) +
            ", newer than this server knows (" + std::to_string(kLatest) + ")";
    return nullptr;
  }
  for (; version < kLatest; ++version) {
    // The script and its version row commit together, so a crash leaves both or neither. A
    // database at version 1 runs kMigrations[1], then records version 2. The INSERT is appended
    // directly, so each script must end with a semicolon.
    const std::string step = std::string("BEGIN IMMEDIATE;") + kMigrations[version] +
                             "INSERT INTO schema_version (version) VALUES (" +
                             std::to_string(version + 1) + ");COMMIT;";
    if (connection->exec(step.c_str()) != SQLITE_OK) {
      error = connection_error(db, "schema migration");
      // The script stopped before its COMMIT, leaving the transaction open. The message is taken
      // first, as this call would replace it.
      connection->exec("ROLLBACK");
      return nullptr;
    }
  }
  std::unique_ptr<SqliteStorage> storage(new SqliteStorage(std::move(connection)));
  storage->schema_version_ = version;
  return storage;
}

// Runs body in one transaction. No error is returned both after a commit and when body returned
// false to discard its changes, so a caller that must tell these apart has to remember it. The
// body must not call transact on the same storage: the mutex is held, and SQLite does not nest
// BEGIN.
std::error_code SqliteStorage::transact(TxMode mode, const std::function<bool(StorageTx&)>& body) {
  std::lock_guard lock(mutex_);
  // IMMEDIATE takes the write lock at once, so a body that reads and then writes cannot fail
  // halfway because another connection wrote in between. Plain BEGIN takes no lock until the first
  // read.
  int rc = connection_->exec(mode == TxMode::Write ? "BEGIN IMMEDIATE" : "BEGIN");
  if (rc != SQLITE_OK) return {rc, sqlite_category()};
  SqliteTx tx(*connection_);
  const bool keep = body(tx);
  // A recorded failure wins over the body's answer, as the body may have worked with empty
  // results.
  if (tx.failure() != SQLITE_OK || !keep) {
    connection_->exec("ROLLBACK");
    return tx.failure() == SQLITE_OK ? std::error_code()
                                     : std::error_code(tx.failure(), sqlite_category());
  }
  rc = connection_->exec("COMMIT");
  if (rc != SQLITE_OK) {
    // A COMMIT that fails, with SQLITE_BUSY for example, can leave the transaction open, and the
    // next BEGIN would then fail. rc already holds the error to report.
    connection_->exec("ROLLBACK");
    return {rc, sqlite_category()};
  }
  return {};
}

}  // namespace homerig
