#include "storage/postgres/pg_schema.h"

#include <iterator>
#include <pqxx/except>
#include <pqxx/nontransaction>
#include <pqxx/result>
#include <pqxx/transaction>
#include <set>
#include <string>

#include "storage/name_key.h"

namespace homerig {
namespace {

// Each entry brings the schema from version index to index + 1, as the SQLite step of the same
// number does. Integers the game sends in 32 bits are `integer`, times and sums `bigint`, the
// leaderboard value `double precision` (SQLite's REAL), flags `integer` 0 or 1 as in SQLite.
constexpr const char* kMigrations[] = {
    R"sql(
CREATE TABLE players (
  code integer PRIMARY KEY,
  install text NOT NULL UNIQUE,
  name text UNIQUE,
  ban integer NOT NULL DEFAULT 0,
  solution integer NOT NULL DEFAULT 0,
  reentry text NOT NULL DEFAULT '',
  ads_off integer NOT NULL DEFAULT 0,
  company text UNIQUE,
  logo integer NOT NULL DEFAULT 0,
  profit double precision NOT NULL DEFAULT 0,
  info_reported integer NOT NULL DEFAULT 0,
  decimal text NOT NULL DEFAULT '.',
  created bigint NOT NULL
);
CREATE INDEX players_rank ON players (profit DESC, code) WHERE name IS NOT NULL;
CREATE TABLE mirror (
  code integer NOT NULL,
  key text NOT NULL,
  value text NOT NULL,
  PRIMARY KEY (code, key)
);
CREATE TABLE settings (key text PRIMARY KEY, value text NOT NULL);
CREATE TABLE friends (
  id bigserial PRIMARY KEY,
  owner integer NOT NULL,
  friend integer NOT NULL,
  UNIQUE (owner, friend)
);
CREATE TABLE transfers (
  id bigserial PRIMARY KEY,
  sender integer NOT NULL,
  receiver integer NOT NULL,
  amount bigint NOT NULL,
  created bigint NOT NULL,
  delivered integer NOT NULL DEFAULT 0
);
CREATE INDEX transfers_pending ON transfers (receiver) WHERE delivered = 0;
CREATE TABLE competitions (
  id bigserial PRIMARY KEY,
  creator integer NOT NULL,
  kind integer NOT NULL,
  started bigint NOT NULL,
  ends bigint NOT NULL,
  stopped integer NOT NULL DEFAULT 0
);
CREATE TABLE competition_members (
  competition bigint NOT NULL REFERENCES competitions (id),
  code integer NOT NULL,
  start_value double precision NOT NULL,
  PRIMARY KEY (competition, code)
);
CREATE INDEX competition_members_code ON competition_members (code);
)sql",
    R"sql(
ALTER TABLE players ADD COLUMN profit_reached bigint NOT NULL DEFAULT 0;
DROP INDEX players_rank;
CREATE INDEX players_rank ON players (profit DESC, profit_reached, code) WHERE name IS NOT NULL;
ALTER TABLE transfers ADD COLUMN number bigint NOT NULL DEFAULT 0;
UPDATE transfers SET number =
  (SELECT COUNT(*) FROM transfers AS t WHERE t.receiver = transfers.receiver AND t.id <= transfers.id);
CREATE UNIQUE INDEX transfers_number ON transfers (receiver, number);
CREATE TABLE friend_requests (
  id bigserial PRIMARY KEY,
  sender integer NOT NULL,
  receiver integer NOT NULL,
  created bigint NOT NULL,
  UNIQUE (sender, receiver)
);
CREATE INDEX friend_requests_receiver ON friend_requests (receiver, created, id);
)sql",
    R"sql(
CREATE TABLE health (id integer PRIMARY KEY CHECK (id = 1), checked bigint NOT NULL);
)sql",
    R"sql(
CREATE TABLE companies (
  code integer PRIMARY KEY REFERENCES players (code),
  founded bigint NOT NULL,
  capital integer NOT NULL DEFAULT 0
);
CREATE INDEX companies_rank ON companies (capital DESC, founded, code);
INSERT INTO companies (code, founded) SELECT code, created FROM players WHERE company IS NOT NULL;
)sql",
    // Places come from an index in memory; without an index on the ranking order, a change of a
    // leaderboard value touches no index and can stay on its page (a HOT update, with the room
    // the fill factor leaves), so serializable transactions on neighbouring players no longer
    // meet in the indexes. The instances learn each other's leaderboard changes out of order
    // (notifications, reloads): each change of a player's place gets the next number of this
    // sequence, and the newest wins.
    R"sql(
DROP INDEX players_rank;
ALTER TABLE players SET (fillfactor = 70);
ALTER TABLE mirror SET (fillfactor = 70);
ALTER TABLE players ADD COLUMN rank_version bigint NOT NULL DEFAULT 0;
CREATE SEQUENCE rank_version;
)sql",
    // Names and company names are unique without regard to case (storage/name_key.h); the keys
    // of the names held already are filled by fill_name_keys below. Declined friend requests
    // wait for their senders to hear of them.
    R"sql(
ALTER TABLE players ADD COLUMN name_key text;
ALTER TABLE players ADD COLUMN company_key text;
CREATE TABLE friend_declines (
  id bigserial PRIMARY KEY,
  sender integer NOT NULL,
  decliner integer NOT NULL,
  created bigint NOT NULL
);
CREATE INDEX friend_declines_sender ON friend_declines (sender, id);
)sql",
    // The dollars waiting for each receiver, kept as transfers are made and received (as in the
    // SQLite schema).
    R"sql(
CREATE TABLE waiting_dollars (
  receiver integer PRIMARY KEY,
  dollars bigint NOT NULL
);
INSERT INTO waiting_dollars (receiver, dollars)
  SELECT receiver, SUM(amount) FROM transfers WHERE delivered = 0 GROUP BY receiver
  HAVING SUM(amount) <> 0;
)sql",
    // The operator's console, as in SQLite. The name search compares bytes, as SQLite does:
    // lower() under the "C" collation lowers ASCII letters only, and the index is in that order.
    R"sql(
ALTER TABLE players ADD COLUMN seen bigint NOT NULL DEFAULT 0;
CREATE INDEX players_name_lower ON players ((lower(name COLLATE "C"))) WHERE name IS NOT NULL;
CREATE INDEX transfers_created ON transfers (created);
CREATE TABLE admin_audit (
  id bigserial PRIMARY KEY,
  at bigint NOT NULL,
  source text NOT NULL,
  origin text NOT NULL,
  verb text NOT NULL,
  arguments text NOT NULL,
  player integer NOT NULL DEFAULT 0,
  outcome text NOT NULL,
  detail text NOT NULL
);
)sql",
};

constexpr int kNameKeysStep = 5;
static_assert(kNameKeysStep < static_cast<int>(std::size(kMigrations)));

// As the SQLite step does: the first holder by code of each key gets it, the others keep their
// names without one; then the keys' unique indexes.
void fill_name_keys(pqxx::work& tx) {
  std::set<std::string> names, companies;
  // The empty text for no key: no name is empty, and NULLIF turns it into NULL.
  const auto key_of = [](const pqxx::field& f, std::set<std::string>& seen) {
    if (f.is_null()) return std::string();
    std::string key = name_key(f.c_str());
    return seen.insert(key).second ? key : std::string();
  };
  const auto rows = tx.exec(
      "SELECT code, name, company FROM players WHERE name IS NOT NULL OR company IS NOT NULL "
      "ORDER BY code");
  for (const auto& row : rows) {
    tx.exec_params(
        "UPDATE players SET name_key = NULLIF($2, ''), company_key = NULLIF($3, '') "
        "WHERE code = $1",
        row[0].as<std::int32_t>(), key_of(row[1], names), key_of(row[2], companies));
  }
  tx.exec("CREATE UNIQUE INDEX players_by_name_key ON players (name_key)");
  tx.exec("CREATE UNIQUE INDEX players_by_company_key ON players (company_key)");
}

// The advisory lock every homerig-server takes to migrate: one number, "homerig" in ASCII.
constexpr long long kMigrationLock = 0x686f6d65726967;

}  // namespace

std::optional<int> migrate_pg_schema(pqxx::connection& connection, std::string& error) {
  constexpr int kLatest = static_cast<int>(std::size(kMigrations));
  const auto session = [&](const std::string& sql) {
    pqxx::nontransaction statement(connection);
    statement.exec(sql);
  };
  try {
    // A session lock: it holds across the transaction below, and a server that dies holding it
    // gives it up with its connection.
    session("SELECT pg_advisory_lock(" + std::to_string(kMigrationLock) + ")");
  } catch (const std::exception& e) {
    error = std::string("schema migration lock: ") + e.what();
    return std::nullopt;
  }
  std::optional<int> reached;
  try {
    // Every step and its version in one transaction: PostgreSQL's DDL is transactional, so a
    // failed migration leaves the database at the version it had.
    pqxx::work tx(connection);
    tx.exec("CREATE TABLE IF NOT EXISTS schema_version (version integer NOT NULL)");
    int version = tx.exec1("SELECT COALESCE(MAX(version), 0) FROM schema_version")[0].as<int>();
    if (version > kLatest) {
      error = "the database has schema version " + std::to_string(version) +
              ", newer than this server knows (" + std::to_string(kLatest) + ")";
    } else {
      for (; version < kLatest; ++version) {
        tx.exec(kMigrations[version]);
        if (version == kNameKeysStep) fill_name_keys(tx);
        tx.exec("INSERT INTO schema_version (version) VALUES (" + std::to_string(version + 1) +
                ")");
      }
      tx.commit();
      reached = version;
    }
  } catch (const std::exception& e) {
    error = std::string("schema migration: ") + e.what();
    reached.reset();
  }
  try {
    session("SELECT pg_advisory_unlock(" + std::to_string(kMigrationLock) + ")");
  } catch (const std::exception&) {
    // A connection that broke has given the lock up already.
  }
  return reached;
}

}  // namespace homerig
