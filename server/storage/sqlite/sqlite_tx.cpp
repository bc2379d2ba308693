/*
 * Carries out the storage operations of one transaction as SQL on the connection it was given.
 * Apart from the table reads of dump(), each statement goes through query(), which binds the
 * arguments in order and returns a Query to run or step. The first failure is kept in failure_;
 * after it query() hands out no statement, so a method can issue several steps in a row and leave
 * the outcome to failure(). Changes of names and leaderboard values note the player in a list
 * shared by the batch, and place lookups set that list against the index in memory, which knows
 * only what is committed.
 */
#include "storage/sqlite/sqlite_tx.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <type_traits>

#include "storage/dump_text.h"
#include "storage/name_key.h"
#include "storage/name_prefix.h"

namespace homerig {
namespace {

// An empty text goes to the database as NULL, so that UNIQUE columns allow many players without
// a name or company.
struct NullIfEmpty {
  // Only a view: the text it points at must stay alive while the statement is bound.
  std::string_view text;
};

template <typename T>
void bind_one(Query& q, int index, const T& value) {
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

// One column value of a dump line, its type showing (a real ends in 'r', a text is quoted), so
// 1, 1.0 and '1' stay apart.
void dump_value(std::string& out, sqlite3_stmt* stmt, int column) {
  // The switch goes by the type of the stored value, not the column's declared type, because
  // SQLite lets the two differ from row to row.
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
      out += "NULL";
      return;
    case SQLITE_INTEGER:
      out += std::to_string(sqlite3_column_int64(stmt, column));
      return;
    case SQLITE_FLOAT: {
      char text[32];
      // Seventeen significant digits tell any two different doubles apart. The value 1.0 comes out
      // as 1r, while the integer 1 comes out as 1.
      std::snprintf(text, sizeof text, "%.17gr", sqlite3_column_double(stmt, column));
      out += text;
      return;
    }
    // Text and blobs both end here. The pointer is fetched before the size, the order SQLite asks
    // for, and the size rather than a terminator ends the value, so embedded zero bytes are kept.
    default: {
      const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      const int size = sqlite3_column_bytes(stmt, column);
      append_dump_text(out, std::string_view(p, static_cast<std::size_t>(size)));
    }
  }
}

}  // namespace

// The nth argument is bound to ?n, so the order of the arguments has to follow the numbers in the
// SQL, not the places where they appear. A number may be used twice in the text and still takes
// one argument, as ?3 does in insert_player().
template <typename... Args>
Query SqliteTx::query(const char* sql, const Args&... args) {
  int rc = SQLITE_OK;
  // Once the transaction has failed no statement is fetched, rc stays SQLITE_OK and the Query gets
  // a null statement. That is how later operations come to leave the database alone.
  sqlite3_stmt* stmt = failure_ == SQLITE_OK ? connection_.statement(sql, rc) : nullptr;
  if (rc != SQLITE_OK && failure_ == SQLITE_OK) failure_ = rc;
  Query q(stmt, failure_);
  if (stmt != nullptr) {
    // SQLite numbers its parameters from 1, not 0.
    int index = 1;
    (bind_one(q, index++, args), ...);
  }
  return q;
}

// For lookups on one text value: the SQL takes the value as ?1 and gives the code as its first
// column. A failed query also ends as nullopt, so a caller tells it from an absent row by
// failure().
std::optional<std::int32_t> SqliteTx::code_where(const char* sql, std::string_view value) {
  auto q = query(sql, value);
  if (!q.next()) return std::nullopt;
  return static_cast<std::int32_t>(q.integer(0));
}

std::optional<Player> SqliteTx::player(std::int32_t code) {
  auto q = query(
      "SELECT code, install, name, ban, solution, reentry, ads_off, company, logo, profit, "
      "info_reported, decimal, created, profit_reached, seen FROM players WHERE code = ?1",
      code);
  if (!q.next()) return std::nullopt;
  Player p;
  p.code = static_cast<std::int32_t>(q.integer(0));
  p.install = q.text(1);
  p.name = q.text(2);
  p.ban = static_cast<std::int32_t>(q.integer(3));
  p.solution = static_cast<std::int32_t>(q.integer(4));
  p.reentry = q.text(5);
  p.ads_off = q.integer(6) != 0;
  p.company = q.text(7);
  p.logo = static_cast<std::int32_t>(q.integer(8));
  p.profit = q.real(9);
  p.info_reported = q.integer(10) != 0;
  // Anything but a stored comma, NULL included, reads as a point.
  p.decimal = q.text_is(11, ",") ? ',' : '.';
  p.created = q.integer(12);
  p.profit_reached = q.integer(13);
  p.seen = q.integer(14);
  // Remembers which install the row holds, so that a following update_player() for this player can
  // leave that column out.
  install_code_ = p.code;
  install_ = p.install;
  return p;
}

std::optional<std::int32_t> SqliteTx::code_of_install(std::string_view install) {
  return code_where("SELECT code FROM players WHERE install = ?1", install);
}
// The holder of the name as typed first: names that differ only in case and were taken before
// keys were kept may both be held (name_key.h), and each finds its own holder.
std::optional<std::int32_t> SqliteTx::code_by_name(const char* sql, std::string_view name) {
  // The SQL must put exact matches first itself, because only the first row is looked at here.
  auto q = query(sql, name, name_key(name));
  if (!q.next()) return std::nullopt;
  return static_cast<std::int32_t>(q.integer(0));
}
// The comparison in ORDER BY gives 1 for the name exactly as typed and 0 for a match by key alone,
// so DESC puts the exact holder first. If player 3 holds BOB and player 7 holds Bob, asking for
// Bob finds 7 despite the lower code 3.
std::optional<std::int32_t> SqliteTx::code_of_name(std::string_view name) {
  return code_by_name(
      "SELECT code FROM players WHERE name = ?1 OR name_key = ?2 "
      "ORDER BY name = ?1 DESC, code LIMIT 1",
      name);
}
std::optional<std::int32_t> SqliteTx::code_of_company(std::string_view company) {
  return code_by_name(
      "SELECT code FROM players WHERE company = ?1 OR company_key = ?2 "
      "ORDER BY company = ?1 DESC, code LIMIT 1",
      company);
}

// Adds the row with its identity only, then lets update_player() fill in the rest. The seen time
// starts equal to created; p.seen is not used. Neither step writes the name or the company: these
// go in through claim_name() and claim_company(), which can be refused.
void SqliteTx::insert_player(const Player& p) {
  query("INSERT INTO players (code, install, created, seen) VALUES (?1, ?2, ?3, ?3)", p.code,
        p.install, p.created)
      .run();
  // Set before the call below, so that update_player() finds the install already in place and does
  // not write it a second time.
  if (failure_ == SQLITE_OK) {
    install_code_ = p.code;
    install_ = p.install;
  }
  update_player(p);
}

void SqliteTx::mark_seen(std::int32_t code, std::int64_t now) {
  query("UPDATE players SET seen = ?2 WHERE code = ?1", code, now).run();
}

// Keeps each code once, so that pending_ranks() gives one row for each player however often the
// batch moved it. The search is linear, which suits a list no longer than the players one batch
// touches.
void SqliteTx::note_rank_change(std::int32_t code) {
  if (std::find(rank_changes_.begin(), rank_changes_.end(), code) == rank_changes_.end()) {
    rank_changes_.push_back(code);
  }
}

// Reads the row through this connection, so uncommitted changes of this transaction and of those
// before it in the batch are seen. A player without a name still gives a row, marked as not named;
// nullopt means no such row, or a failure.
std::optional<RankOverride> SqliteTx::rank_row(std::int32_t code) {
  auto q =
      query("SELECT name IS NOT NULL, profit, profit_reached FROM players WHERE code = ?1", code);
  if (!q.next()) return std::nullopt;
  return RankOverride{code, q.integer(0) != 0, RankKey{q.real(1), q.integer(2), code}};
}

// Builds the rows from the database as it stands now, not from values saved when the change was
// noted. A code noted for a change that was refused or undone therefore just yields its present
// state.
std::vector<RankOverride> SqliteTx::pending_ranks() {
  std::vector<RankOverride> rows;
  for (const std::int32_t code : rank_changes_) {
    if (auto row = rank_row(code)) rows.push_back(*row);
  }
  return rows;
}

// Writes neither name, company, created nor seen: changes to those fields of p are not stored
// here, and mark_seen() and the claim methods are the way to change three of them.
void SqliteTx::update_player(const Player& p) {
  // Only a named player's value moves it on the leaderboard. The index holds what the database
  // held before this batch (this connection is the file's only writer of names and values); a
  // player this batch named or moved already is noted, and its row read again at the commit.
  if (const auto held = ranks_.entry(p.code);
      held && held->named &&
      (held->key.profit != p.profit || held->key.reached != p.profit_reached)) {
    // Comparing with the index is enough even when a value goes back within a batch. If one body
    // moves a profit from 5 to 7 and the next moves it back to 5, the second sees no difference,
    // but the first has noted the player already.
    note_rank_change(p.code);
  }
  // The install's unique index is a page of its own that every write of the column rewrites,
  // whether or not the value changed: the column is left out when it holds the value already.
  const bool same_install = install_code_ == p.code && install_ == p.install;
  // Both forms number their parameters alike, so one argument list serves them. The shorter one
  // never mentions ?2, yet binding it is valid, since SQLite counts parameters up to the highest
  // number used, here 11.
  query(same_install
            ? "UPDATE players SET ban = ?3, solution = ?4, reentry = ?5, ads_off = ?6, logo = ?7, "
              "profit = ?8, info_reported = ?9, decimal = ?10, profit_reached = ?11 "
              "WHERE code = ?1"
            : "UPDATE players SET install = ?2, ban = ?3, solution = ?4, reentry = ?5, "
              "ads_off = ?6, logo = ?7, profit = ?8, info_reported = ?9, decimal = ?10, "
              "profit_reached = ?11 WHERE code = ?1",
        p.code, p.install, p.ban, p.solution, p.reentry, p.ads_off, p.logo, p.profit,
        p.info_reported, std::string_view(&p.decimal, 1), p.profit_reached)
      .run();
  // The remembered install follows the row only after a write that succeeded, or a later update
  // could leave out a column that still needs writing.
  if (failure_ == SQLITE_OK) {
    install_code_ = p.code;
    install_ = p.install;
  }
}

// The unique indexes on the name and on its key refuse a name another player holds in any case.
bool SqliteTx::claim_name(std::int32_t code, std::string_view name) {
  // Noted before the outcome is known; if the name is refused, pending_ranks() merely reads an
  // unchanged row. An empty name is stored as NULL, which takes the player off the leaderboard, so
  // that has to be noted too.
  note_rank_change(code);
  const std::string key = name_key(name);
  return query("UPDATE players SET name = ?2, name_key = ?3 WHERE code = ?1", code,
               NullIfEmpty{name}, NullIfEmpty{key})
             .run_allowing(SQLITE_CONSTRAINT) == SQLITE_DONE;
}
// The logo is set in the same statement, so a refused company leaves the old logo as well. No rank
// change is noted, because the leaderboard depends on the name and the profit, not on the company.
bool SqliteTx::claim_company(std::int32_t code, std::string_view company, std::int32_t logo) {
  const std::string key = name_key(company);
  return query("UPDATE players SET company = ?2, company_key = ?4, logo = ?3 WHERE code = ?1", code,
               NullIfEmpty{company}, logo, NullIfEmpty{key})
             .run_allowing(SQLITE_CONSTRAINT) == SQLITE_DONE;
}

bool SqliteTx::found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                             std::int64_t founded) {
  // The claim comes first, so a refused name leaves the company's books untouched.
  if (!claim_company(code, name, logo)) return false;
  // A player who founded before still has a row here; founding again starts it over with the new
  // date and a capital of 0.
  query(
      "INSERT INTO companies (code, founded, capital) VALUES (?1, ?2, 0) "
      "ON CONFLICT (code) DO UPDATE SET founded = excluded.founded, capital = 0",
      code, founded)
      .run();
  return true;
}
// A row in companies is not enough: the player must also hold a company name at present, so the
// books of a company whose name was cleared read as no company.
std::optional<CompanyBook> SqliteTx::company_book(std::int32_t code) {
  auto q = query(
      "SELECT c.founded, c.capital FROM companies AS c JOIN players AS p ON p.code = c.code "
      "WHERE c.code = ?1 AND p.company IS NOT NULL",
      code);
  if (!q.next()) return std::nullopt;
  return CompanyBook{q.integer(0), static_cast<std::int32_t>(q.integer(1))};
}
void SqliteTx::set_company_capital(std::int32_t code, std::int32_t capital) {
  query("UPDATE companies SET capital = ?2 WHERE code = ?1", code, capital).run();
}
// Places start at 1. Higher capital goes first, then the earlier founding, then the lower code:
// with capitals of 500 founded at 20, 500 founded at 10 and 300, place 1 is the company founded at
// 10 and place 3 the one with 300.
std::optional<RankedCompany> SqliteTx::company_at_place(std::int64_t place) {
  // SQLite treats a negative OFFSET as 0, so without this check place 0 would answer with the
  // first company.
  if (place < 1) return std::nullopt;
  auto q = query(
      "SELECT c.code, p.company, c.capital, c.founded FROM companies AS c "
      "JOIN players AS p ON p.code = c.code WHERE p.company IS NOT NULL "
      "ORDER BY c.capital DESC, c.founded, c.code LIMIT 1 OFFSET ?1",
      place - 1);
  if (!q.next()) return std::nullopt;
  return RankedCompany{static_cast<std::int32_t>(q.integer(0)), q.text(1),
                       static_cast<std::int32_t>(q.integer(2)), q.integer(3)};
}

// An absent key gives nullopt, which a caller can tell from a key stored with an empty value.
std::optional<std::string> SqliteTx::mirror(std::int32_t code, std::string_view key) {
  auto q = query("SELECT value FROM mirror WHERE code = ?1 AND key = ?2", code, key);
  if (!q.next()) return std::nullopt;
  return q.text(0);
}
void SqliteTx::set_mirror(std::int32_t code, std::string_view key, std::string_view value) {
  query(
      "INSERT INTO mirror (code, key, value) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (code, key) DO UPDATE SET value = excluded.value",
      code, key, value)
      .run();
}
std::vector<std::pair<std::string, std::string>> SqliteTx::mirror_all(std::int32_t code) {
  std::vector<std::pair<std::string, std::string>> rows;
  auto q = query("SELECT key, value FROM mirror WHERE code = ?1 ORDER BY key", code);
  while (q.next()) rows.emplace_back(q.text(0), q.text(1));
  return rows;
}

std::optional<std::string> SqliteTx::setting(std::string_view key) {
  auto q = query("SELECT value FROM settings WHERE key = ?1", key);
  if (!q.next()) return std::nullopt;
  return q.text(0);
}
void SqliteTx::set_setting(std::string_view key, std::string_view value) {
  query(
      "INSERT INTO settings (key, value) VALUES (?1, ?2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      key, value)
      .run();
}

// Slots count from 0 in the order of the row ids and are not stored, so removing a friend moves
// the later ones down. With rows 4, 9 and 12, slot 1 is row 9; once row 4 is gone, slot 1 is row
// 12.
std::optional<std::int32_t> SqliteTx::friend_at(std::int32_t code, std::int32_t slot) {
  if (slot < 0) return std::nullopt;
  auto q = query("SELECT friend FROM friends WHERE owner = ?1 ORDER BY id LIMIT 1 OFFSET ?2", code,
                 slot);
  if (!q.next()) return std::nullopt;
  return static_cast<std::int32_t>(q.integer(0));
}
// Looking one way is enough, because add_friends() and remove_friends() handle both directions
// together.
bool SqliteTx::are_friends(std::int32_t a, std::int32_t b) {
  return query("SELECT 1 FROM friends WHERE owner = ?1 AND friend = ?2", a, b).next();
}
// A friendship is two rows, one for each owner, so that friend_at() and friend_count() need to
// look at the owner alone. A row already there is kept, with its id and so its slot.
void SqliteTx::add_friends(std::int32_t a, std::int32_t b) {
  constexpr const char* sql = "INSERT OR IGNORE INTO friends (owner, friend) VALUES (?1, ?2)";
  query(sql, a, b).run();
  query(sql, b, a).run();
}
bool SqliteTx::remove_friends(std::int32_t a, std::int32_t b) {
  // Asked before the DELETE, which would make the answer false.
  const bool were = are_friends(a, b);
  query("DELETE FROM friends WHERE (owner = ?1 AND friend = ?2) OR (owner = ?2 AND friend = ?1)", a,
        b)
      .run();
  return were;
}

std::int32_t SqliteTx::friend_count(std::int32_t code) {
  auto q = query("SELECT COUNT(*) FROM friends WHERE owner = ?1", code);
  return q.next() ? static_cast<std::int32_t>(q.integer(0)) : 0;
}

// True only when a new row went in. A repeated request changes nothing, keeps its first created
// time and gives false.
bool SqliteTx::add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) {
  auto q = query(
      "INSERT INTO friend_requests (sender, receiver, created) VALUES (?1, ?2, ?3) "
      "ON CONFLICT (sender, receiver) DO NOTHING",
      from, to, now);
  q.run();
  // The failure check must come first: sqlite3_changes() tells of the last statement that
  // completed, which after a failure may be an earlier, unrelated one.
  return failure_ == SQLITE_OK && sqlite3_changes(connection_.db()) == 1;
}
bool SqliteTx::has_friend_request(std::int32_t from, std::int32_t to) {
  return query("SELECT 1 FROM friend_requests WHERE sender = ?1 AND receiver = ?2", from, to)
      .next();
}
bool SqliteTx::remove_friend_request(std::int32_t from, std::int32_t to) {
  query("DELETE FROM friend_requests WHERE sender = ?1 AND receiver = ?2", from, to).run();
  return failure_ == SQLITE_OK && sqlite3_changes(connection_.db()) == 1;
}
// Oldest first, with the id settling requests of the same created time, so that a limit cuts at
// the same point on each call.
std::vector<FriendRequest> SqliteTx::friend_requests_to(std::int32_t to, std::int32_t limit) {
  std::vector<FriendRequest> rows;
  auto q = query(
      "SELECT sender, created FROM friend_requests WHERE receiver = ?1 "
      "ORDER BY created, id LIMIT ?2",
      to, limit);
  while (q.next()) rows.push_back({static_cast<std::int32_t>(q.integer(0)), q.integer(1), to});
  return rows;
}
std::int32_t SqliteTx::friend_requests_from(std::int32_t from) {
  auto q = query("SELECT COUNT(*) FROM friend_requests WHERE sender = ?1", from);
  return q.next() ? static_cast<std::int32_t>(q.integer(0)) : 0;
}
std::vector<FriendRequest> SqliteTx::friend_requests_sent(std::int32_t from, std::int32_t limit) {
  std::vector<FriendRequest> rows;
  auto q = query(
      "SELECT receiver, created FROM friend_requests WHERE sender = ?1 "
      "ORDER BY created, id LIMIT ?2",
      from, limit);
  while (q.next()) rows.push_back({from, q.integer(1), static_cast<std::int32_t>(q.integer(0))});
  return rows;
}
void SqliteTx::add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) {
  query("INSERT INTO friend_declines (sender, decliner, created) VALUES (?1, ?2, ?3)", from,
        decliner, now)
      .run();
}
// Hands over the oldest declines and deletes exactly those, so each is reported once. With ids 3,
// 5 and 8 and a limit of 2, rows 3 and 5 are returned, last becomes 5, and the DELETE up to 5
// leaves 8 for the next call.
std::vector<std::int32_t> SqliteTx::take_friend_declines(std::int32_t from, std::int32_t limit) {
  std::vector<std::int32_t> decliners;
  std::int64_t last = 0;
  {
    auto q =
        query("SELECT decliner, id FROM friend_declines WHERE sender = ?1 ORDER BY id LIMIT ?2",
              from, limit);
    while (q.next()) {
      decliners.push_back(static_cast<std::int32_t>(q.integer(0)));
      last = q.integer(1);
    }
  }
  // Deleting by the highest id read is exact only because the rows were read in id order for this
  // same sender.
  if (!decliners.empty()) {
    query("DELETE FROM friend_declines WHERE sender = ?1 AND id <= ?2", from, last).run();
  }
  return decliners;
}

// The next number is read and used in this one write transaction, and SQLite runs one writer at
// a time, so no other transfer to the receiver can take it meanwhile; the unique index on
// (receiver, number) would refuse it if one did.
std::int64_t SqliteTx::add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                                    std::int64_t now, std::int64_t micros) {
  std::int64_t number = 0;
  {
    // The inner MAX is the aggregate and the outer one picks the larger of two values, so numbers
    // for a receiver rise even if the clock stands still or goes back. With 900 as the highest
    // number and a clock value of 1000 the next is 1000; with the highest at 1000 and the same
    // clock value it is 1001.
    auto q =
        query("SELECT MAX(COALESCE(MAX(number), 0) + 1, ?2) FROM transfers WHERE receiver = ?1", to,
              now * kTransferNumbersPerSecond + micros);
    // An aggregate without GROUP BY gives one row even for a receiver with no transfers, so no row
    // means a failure. Returning 0 marks it, since a first number is at least 1.
    if (!q.next()) return 0;
    number = q.integer(0);
  }
  query(
      "INSERT INTO transfers (sender, receiver, amount, created, number) "
      "VALUES (?1, ?2, ?3, ?4, ?5)",
      from, to, amount, now, number)
      .run();
  // Keeps a running total of the undelivered amounts for each receiver, so waiting_dollars() reads
  // one row instead of adding up transfers. Whatever changes delivered or adds a transfer must
  // change this total in the same transaction.
  query(
      "INSERT INTO waiting_dollars (receiver, dollars) VALUES (?1, ?2) "
      "ON CONFLICT (receiver) DO UPDATE SET dollars = dollars + excluded.dollars",
      to, amount)
      .run();
  return failure_ == SQLITE_OK ? number : 0;
}
// Only reads: the transfers stay waiting until receive_transfers() is called with the number of
// the last one that arrived.
std::vector<Transfer> SqliteTx::waiting_transfers(std::int32_t to, std::int32_t limit) {
  std::vector<Transfer> rows;
  auto q = query(
      "SELECT number, sender, amount, created FROM transfers "
      "WHERE receiver = ?1 AND delivered = 0 ORDER BY number LIMIT ?2",
      to, limit);
  while (q.next()) {
    rows.push_back(
        {q.integer(0), static_cast<std::int32_t>(q.integer(1)), q.integer(2), q.integer(3)});
  }
  return rows;
}
// Marks the waiting transfers up to and including up_to as delivered and returns how many there
// were. With 30, 20 and 50 dollars under numbers 7, 8 and 9, an up_to of 8 returns 2 and lowers
// the total from 100 to 50. A repeat with the same number finds nothing waiting and returns 0, so
// no amount is taken off twice.
std::int32_t SqliteTx::receive_transfers(std::int32_t to, std::int64_t up_to) {
  std::int64_t dollars = 0;
  {
    // The sum has to be taken before the UPDATE, after which these rows no longer count as
    // undelivered.
    auto q = query(
        "SELECT COALESCE(SUM(amount), 0) FROM transfers "
        "WHERE receiver = ?1 AND delivered = 0 AND number <= ?2",
        to, up_to);
    if (!q.next()) return 0;
    dollars = q.integer(0);
  }
  query("UPDATE transfers SET delivered = 1 WHERE receiver = ?1 AND delivered = 0 AND number <= ?2",
        to, up_to)
      .run();
  // Read at once, because the next UPDATE or DELETE replaces the count.
  const int received = sqlite3_changes(connection_.db());
  if (received > 0) {
    query("UPDATE waiting_dollars SET dollars = dollars - ?2 WHERE receiver = ?1", to, dollars)
        .run();
    // A total of 0 is kept as no row at all, which waiting_dollars() reads as 0.
    query("DELETE FROM waiting_dollars WHERE receiver = ?1 AND dollars = 0", to).run();
  }
  return failure_ == SQLITE_OK ? received : 0;
}
std::int64_t SqliteTx::waiting_dollars(std::int32_t to) {
  auto q = query("SELECT dollars FROM waiting_dollars WHERE receiver = ?1", to);
  return q.next() ? q.integer(0) : 0;
}

namespace {

// The ranking rule as SQL (storage.h, at place_of; rank_index.h ranks_ahead is the same rule for
// the index): more lifetime mined bitcoin first, then whoever reached the value first, then the
// lower code.
constexpr const char* kAtPlace =
    "SELECT code FROM players WHERE name IS NOT NULL "
    "ORDER BY profit DESC, profit_reached, code LIMIT 1 OFFSET ?1";

}  // namespace

// Counted in the index, with this transaction's own changes in place of what it holds.
std::int64_t SqliteTx::place_of(std::int32_t code) {
  // The player's own key comes from the database, so a value changed in this transaction counts at
  // once. A code without a row has place 0.
  const auto me = rank_row(code);
  if (!me) return 0;
  return ranks_.place_of(me->key, pending_ranks());
}

std::optional<Ranked> SqliteTx::at_place(std::int64_t place) {
  if (place < 1) return std::nullopt;
  std::optional<std::int32_t> code;
  // The list also holds changes by earlier transactions of the same batch, so the database is
  // walked after those too, even if this transaction changed nothing itself.
  if (rank_changes_.empty()) {
    code = ranks_.code_at(place);
  } else {
    // The index does not hold this transaction's changes: walk the database's order instead
    // (no handler reads a row of places after changing one).
    auto q = query(kAtPlace, place - 1);
    if (q.next()) code = static_cast<std::int32_t>(q.integer(0));
  }
  if (!code) return std::nullopt;
  // The index path and the SQL path both yield just a code; the name and profit shown with it are
  // read here, as this transaction sees them.
  auto q = query("SELECT name, profit FROM players WHERE code = ?1 AND name IS NOT NULL", *code);
  if (!q.next()) return std::nullopt;
  return Ranked{*code, q.text(0), q.real(1)};
}

std::vector<PlayerMatch> SqliteTx::players_named(std::string_view prefix, std::int32_t limit,
                                                 std::int64_t offset) {
  // Folded the way SQLite's built-in lower() does it, ASCII letters only, so that the bound
  // compares properly with lower(name) in the SQL.
  const std::string from = ascii_lower(prefix);
  // The prefix search is a range on the lowered name, from the prefix up to but not including this
  // end. Without an end the range is open above, and the limit and offset become ?2 and ?3.
  const auto end = prefix_end(from);
  // Both forms name the partial index's condition, so that the index on lower(name) serves.
  auto q = end ? query(
                     "SELECT code, name FROM players WHERE name IS NOT NULL AND lower(name) >= ?1 "
                     "AND lower(name) < ?2 ORDER BY lower(name), code LIMIT ?3 OFFSET ?4",
                     from, *end, limit, offset)
               : query(
                     "SELECT code, name FROM players WHERE name IS NOT NULL AND lower(name) >= ?1 "
                     "ORDER BY lower(name), code LIMIT ?2 OFFSET ?3",
                     from, limit, offset);
  std::vector<PlayerMatch> rows;
  while (q.next()) rows.push_back({static_cast<std::int32_t>(q.integer(0)), q.text(1)});
  return rows;
}

// Pages by key: the caller passes the last code it received as after, so rows added or removed
// earlier in the order do not shift the next page. The company condition stands in the join rather
// than in WHERE, so players without a company are listed too.
std::vector<PlayerRow> SqliteTx::player_rows(std::int32_t after, std::int32_t limit) {
  auto q = query(
      "SELECT p.code, p.created, p.seen, p.name IS NOT NULL, c.capital FROM players AS p "
      "LEFT JOIN companies AS c ON c.code = p.code AND p.company IS NOT NULL "
      "WHERE p.code > ?1 ORDER BY p.code LIMIT ?2",
      after, limit);
  std::vector<PlayerRow> rows;
  while (q.next()) {
    PlayerRow row{static_cast<std::int32_t>(q.integer(0)), q.integer(1), q.integer(2),
                  q.integer(3) != 0, std::nullopt};
    // An unset capital means no company, which is different from a company with a capital of 0.
    if (!q.is_null(4)) row.capital = static_cast<std::int32_t>(q.integer(4));
    rows.push_back(row);
  }
  return rows;
}

// Both first and last are included. An empty list of keys becomes an empty array, which matches no
// row.
std::vector<MirrorRow> SqliteTx::mirror_rows(std::int32_t first, std::int32_t last,
                                             const std::vector<std::string_view>& keys) {
  // The keys go in as one JSON array, so that one statement serves any list of them.
  std::string list = "[";
  for (const auto key : keys) {
    // A list longer than its opening bracket already holds a key, so a comma is due before this
    // one.
    list += (list.size() > 1 ? ",\"" : "\"");
    list += key;
    list += '"';
  }
  list += ']';
  auto q = query(
      "SELECT code, key, value FROM mirror WHERE code BETWEEN ?1 AND ?2 "
      "AND key IN (SELECT value FROM json_each(?3)) ORDER BY code, key",
      first, last, list);
  std::vector<MirrorRow> rows;
  while (q.next()) rows.push_back({static_cast<std::int32_t>(q.integer(0)), q.text(1), q.text(2)});
  return rows;
}

// Groups by whole hours through integer division: a created time of 7300 falls in hour 2. Hours
// without transfers have no row, and a since inside an hour gives that first hour only in part.
std::vector<TransferHour> SqliteTx::transfer_hours(std::int64_t since) {
  auto q = query(
      "SELECT created / 3600, COUNT(*), SUM(amount) FROM transfers WHERE created >= ?1 "
      "GROUP BY created / 3600 ORDER BY 1",
      since);
  std::vector<TransferHour> rows;
  while (q.next()) rows.push_back({q.integer(0), q.integer(1), q.integer(2)});
  return rows;
}

void SqliteTx::add_audit(AuditEntry& e) {
  query(
      "INSERT INTO admin_audit (at, source, origin, verb, arguments, player, outcome, detail) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)",
      e.at, e.source, e.origin, e.verb, e.arguments, e.player, e.outcome, e.detail)
      .run();
  // The entry learns its id only when the row was written; after a failure e.id is left as it was.
  if (failure_ == SQLITE_OK) e.id = sqlite3_last_insert_rowid(connection_.db());
}

// Newest first, and before is exclusive, so the id of the last entry received asks for the next
// page. A before of 0 or less starts from the newest entry.
std::vector<AuditEntry> SqliteTx::audit_entries(std::int64_t before, std::int32_t limit) {
  auto q = query(
      "SELECT id, at, source, origin, verb, arguments, player, outcome, detail FROM admin_audit "
      "WHERE id < ?1 ORDER BY id DESC LIMIT ?2",
      before > 0 ? before : std::numeric_limits<std::int64_t>::max(), limit);
  std::vector<AuditEntry> rows;
  while (q.next()) {
    rows.push_back({q.integer(0), q.integer(1), q.text(2), q.text(3), q.text(4), q.text(5),
                    static_cast<std::int32_t>(q.integer(6)), q.text(7), q.text(8)});
  }
  return rows;
}

// Finds the newest competition the player is a member of that is neither stopped nor over. The end
// is exclusive: with ends equal to now it no longer counts as running.
std::optional<Competition> SqliteTx::running_competition(std::int32_t code, std::int64_t now) {
  Competition c;
  {
    auto q = query(
        "SELECT c.id, c.creator, c.kind, c.started, c.ends FROM competitions AS c "
        "JOIN competition_members AS m ON m.competition = c.id "
        "WHERE m.code = ?1 AND c.stopped = 0 AND c.ends > ?2 ORDER BY c.id DESC LIMIT 1",
        code, now);
    if (!q.next()) return std::nullopt;
    c.id = q.integer(0);
    c.creator = static_cast<std::int32_t>(q.integer(1));
    c.kind = static_cast<std::int32_t>(q.integer(2));
    c.started = q.integer(3);
    c.ends = q.integer(4);
  }
  // Fetches all members, the player asked about included, in code order.
  auto q = query(
      "SELECT code, start_value FROM competition_members WHERE competition = ?1 ORDER BY code",
      c.id);
  while (q.next()) {
    c.members.push_back({static_cast<std::int32_t>(q.integer(0)), q.real(1)});
  }
  return c;
}
void SqliteTx::insert_competition(const Competition& c) {
  query("INSERT INTO competitions (creator, kind, started, ends) VALUES (?1, ?2, ?3, ?4)",
        c.creator, c.kind, c.started, c.ends)
      .run();
  // Taken before the member rows go in, since each of those inserts may replace the last row id.
  // The id in c is not used. If the first insert failed, this number means nothing, but the member
  // queries then do not run.
  const std::int64_t id = sqlite3_last_insert_rowid(connection_.db());
  for (const auto& m : c.members) {
    query("INSERT INTO competition_members (competition, code, start_value) VALUES (?1, ?2, ?3)",
          id, m.code, m.start_value)
        .run();
  }
}
// Only sets a mark: the competition and its members stay in the database, and
// running_competition() passes over them.
void SqliteTx::stop_competition(std::int64_t id) {
  query("UPDATE competitions SET stopped = 1 WHERE id = ?1", id).run();
}

// The statements are built from the schema's own table names, so they cannot be cached by
// literal like the others; each is prepared, run and finalised here.
std::string SqliteTx::dump() {
  std::vector<std::string> tables;
  {
    // The health probe's row is no data of the database (Storage::check_health).
    auto q = query(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'health' ORDER BY name");
    while (q.next()) tables.push_back(q.text(0));
  }
  std::string out;
  for (const auto& table : tables) {
    if (failure_ != SQLITE_OK) break;
    // Returns the statement with its owner, so it is finalised however the loop is left. A failed
    // prepare notes the failure and gives a null pointer.
    const auto prepare = [&](const std::string& sql) {
      sqlite3_stmt* stmt = nullptr;
      const int rc = sqlite3_prepare_v2(connection_.db(), sql.c_str(), -1, &stmt, nullptr);
      if (rc != SQLITE_OK && failure_ == SQLITE_OK) failure_ = rc;
      return std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)>(stmt, sqlite3_finalize);
    };
    const std::string select = "SELECT * FROM \"" + table + "\"";
    int columns = 0;
    // Prepared only to learn the number of columns and never stepped, because the ORDER BY below
    // has to be written before the real statement can be prepared.
    if (auto probe = prepare(select)) columns = sqlite3_column_count(probe.get());
    // Every column in the order, so rows without a key of their own still come out in one order.
    std::string order;
    // Orders by column position, so no column names are needed: three columns give ORDER BY 1, 2,
    // 3.
    for (int i = 1; i <= columns; ++i) order += (i == 1 ? " ORDER BY " : ", ") + std::to_string(i);
    auto stmt = prepare(select + order);
    if (!stmt) break;
    // Declared after stmt and so destroyed before it, which keeps the statement alive as long as
    // the Query uses it.
    Query rows(stmt.get(), failure_);
    while (rows.next()) {
      out += table;
      for (int i = 0; i < columns; ++i) {
        out += '|';
        dump_value(out, stmt.get(), i);
      }
      out += '\n';
    }
  }
  // A failure midway gives an empty text rather than part of a dump that could pass for a whole
  // one.
  return failure_ == SQLITE_OK ? out : std::string();
}

}  // namespace homerig
