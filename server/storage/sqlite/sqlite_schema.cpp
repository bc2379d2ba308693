#include "storage/sqlite/sqlite_schema.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "storage/name_key.h"

namespace homerig {
namespace {

// Each entry brings the schema from version index to index + 1.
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
    // Ties on the leaderboard go to whoever reached the value first; transfers are numbered per
    // receiver and wait until the receiver acknowledges them (the old `delivered` flag, set by
    // the dollar download that used to hand them over, now means received); friend requests.
    R"sql(
ALTER TABLE players ADD COLUMN profit_reached INTEGER NOT NULL DEFAULT 0;
DROP INDEX players_rank;
CREATE INDEX players_rank ON players (profit DESC, profit_reached, code) WHERE name IS NOT NULL;
ALTER TABLE transfers ADD COLUMN number INTEGER NOT NULL DEFAULT 0;
UPDATE transfers SET number =
  (SELECT COUNT(*) FROM transfers AS t WHERE t.receiver = transfers.receiver AND t.id <= transfers.id);
CREATE UNIQUE INDEX transfers_number ON transfers (receiver, number);
CREATE TABLE friend_requests (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sender INTEGER NOT NULL,
  receiver INTEGER NOT NULL,
  created INTEGER NOT NULL,
  UNIQUE (sender, receiver)
);
CREATE INDEX friend_requests_receiver ON friend_requests (receiver, created, id);
)sql",
    // The row the health probe writes, apart from every table the game's data is in.
    R"sql(
CREATE TABLE health (id INTEGER PRIMARY KEY CHECK (id = 1), checked INTEGER NOT NULL);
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
    // Places come from an index in memory now (storage/rank_index.h): the database's index of
    // the ranking order only slowed every change of a leaderboard value. rank_version orders a
    // player's leaderboard changes for backends whose instances learn each other's changes out
    // of order (PostgreSQL numbers them from a sequence); SQLite has one writer, applies its
    // changes in commit order, and leaves it 0. Here so both schemas match.
    R"sql(
DROP INDEX players_rank;
ALTER TABLE players ADD COLUMN rank_version INTEGER NOT NULL DEFAULT 0;
)sql",
    // Names and company names are unique without regard to case: each keeps its key
    // (storage/name_key.h), filled for the names held already by fill_name_keys below. Declined
    // friend requests wait for their senders to hear of them.
    R"sql(
ALTER TABLE players ADD COLUMN name_key TEXT;
ALTER TABLE players ADD COLUMN company_key TEXT;
CREATE TABLE friend_declines (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  sender INTEGER NOT NULL,
  decliner INTEGER NOT NULL,
  created INTEGER NOT NULL
);
CREATE INDEX friend_declines_sender ON friend_declines (sender, id);
)sql",
    // The dollars waiting for each receiver, kept as transfers are made and received, so that a
    // transfer's check of what its receiver can still take in reads one row, not every transfer
    // waiting. A receiver with nothing waiting has no row.
    R"sql(
CREATE TABLE waiting_dollars (
  receiver INTEGER PRIMARY KEY,
  dollars INTEGER NOT NULL
);
INSERT INTO waiting_dollars (receiver, dollars)
  SELECT receiver, SUM(amount) FROM transfers WHERE delivered = 0 GROUP BY receiver
  HAVING SUM(amount) <> 0;
)sql",
    // The operator's console: when each player's own install was last seen (0: not since this
    // version), the search by the start of a name, the transfers by hour, and the trail of every
    // admin action.
    R"sql(
ALTER TABLE players ADD COLUMN seen INTEGER NOT NULL DEFAULT 0;
CREATE INDEX players_name_lower ON players (lower(name)) WHERE name IS NOT NULL;
CREATE INDEX transfers_created ON transfers (created);
CREATE TABLE admin_audit (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  at INTEGER NOT NULL,
  source TEXT NOT NULL,
  origin TEXT NOT NULL,
  verb TEXT NOT NULL,
  arguments TEXT NOT NULL,
  player INTEGER NOT NULL DEFAULT 0,
  outcome TEXT NOT NULL,
  detail TEXT NOT NULL
);
)sql",
};

// The step above that adds the key columns; its keys are filled in the same transaction.
constexpr int kNameKeysStep = 5;
static_assert(kNameKeysStep < static_cast<int>(std::size(kMigrations)));

// Each held name (and company name) gets its key, then the keys their unique indexes. Names that
// differ only in case were all accepted before: the first holder by code gets the key, the others
// keep their names without one, so nobody loses a name and no new holder of that key comes in.
int fill_name_keys(sqlite3* db) {
  struct Row {
    std::int64_t code;
    std::string name, company;
  };
  std::vector<Row> rows;
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db,
                              "SELECT code, coalesce(name, ''), coalesce(company, '') FROM players "
                              "WHERE name IS NOT NULL OR company IS NOT NULL ORDER BY code",
                              -1, &stmt, nullptr);
  const auto text = [&](int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
  };
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rows.push_back({sqlite3_column_int64(stmt, 0), text(1), text(2)});
    rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_DONE) return rc;

  rc = sqlite3_prepare_v2(db, "UPDATE players SET name_key = ?2, company_key = ?3 WHERE code = ?1",
                          -1, &stmt, nullptr);
  std::set<std::string> names, companies;
  const auto bind_key = [&](int index, const std::string& value, std::set<std::string>& seen) {
    const std::string key = name_key(value);
    if (value.empty() || !seen.insert(key).second) return sqlite3_bind_null(stmt, index);
    return sqlite3_bind_text(stmt, index, key.data(), static_cast<int>(key.size()),
                             SQLITE_TRANSIENT);
  };
  for (std::size_t i = 0; rc == SQLITE_OK && i < rows.size(); ++i) {
    sqlite3_bind_int64(stmt, 1, rows[i].code);
    bind_key(2, rows[i].name, names);
    bind_key(3, rows[i].company, companies);
    rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;
  return sqlite3_exec(db,
                      "CREATE UNIQUE INDEX players_by_name_key ON players (name_key);"
                      "CREATE UNIQUE INDEX players_by_company_key ON players (company_key);",
                      nullptr, nullptr, nullptr);
}

}  // namespace

std::optional<int> migrate_schema(SqliteConnection& connection, const std::string& path,
                                  std::string& error) {
  return migrate_schema(connection, path, error, static_cast<int>(std::size(kMigrations)));
}

std::optional<int> migrate_schema(SqliteConnection& connection, const std::string& path,
                                  std::string& error, int up_to) {
  sqlite3* db = connection.db();
  constexpr int kLatest = static_cast<int>(std::size(kMigrations));
  const int target = std::min(up_to, kLatest);
  // Each step runs in an exclusive transaction that reads the version again inside it: of two
  // servers starting at once on one file, the second waits for the first's step (busy timeout),
  // then finds it done and moves on, instead of creating the same tables a second time.
  for (;;) {
    if (connection.exec("BEGIN EXCLUSIVE") != SQLITE_OK) {
      error = connection_error(db, "schema migration");
      return std::nullopt;
    }
    const auto give_up = [&](const std::string& message) {
      error = message;
      connection.exec("ROLLBACK");
      return std::nullopt;
    };
    if (connection.exec("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)") !=
        SQLITE_OK) {
      return give_up(connection_error(db, "schema_version"));
    }
    int version = 0;
    {
      sqlite3_stmt* stmt = nullptr;
      int rc =
          sqlite3_prepare_v2(db, "SELECT MAX(version) FROM schema_version", -1, &stmt, nullptr);
      if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
      if (rc == SQLITE_ROW) version = sqlite3_column_int(stmt, 0);
      sqlite3_finalize(stmt);
      if (rc != SQLITE_ROW) return give_up(connection_error(db, "schema_version"));
    }
    if (version > kLatest) {
      return give_up(path + " has schema version " + std::to_string(version) +
                     ", newer than this server knows (" + std::to_string(kLatest) + ")");
    }
    if (version >= target) {
      connection.exec("COMMIT");
      return version;
    }
    const std::string step = std::string(kMigrations[version]) +
                             "INSERT INTO schema_version (version) VALUES (" +
                             std::to_string(version + 1) + ");";
    if (connection.exec(step.c_str()) != SQLITE_OK) {
      return give_up(connection_error(db, "schema migration"));
    }
    if (version == kNameKeysStep && fill_name_keys(db) != SQLITE_OK) {
      return give_up(connection_error(db, "schema migration: name keys"));
    }
    if (connection.exec("COMMIT") != SQLITE_OK) {
      return give_up(connection_error(db, "schema migration"));
    }
  }
}

}  // namespace homerig
