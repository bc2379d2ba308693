/*
 * Turns each storage operation into SQL text sent over one transaction's connection and turns the
 * rows that come back into the storage's own types. Statements end up in run_as, which throws
 * nothing for a failed one: it remembers the first failure and from then on answers with empty
 * results without reaching the database. So a method may send several statements in a row, but an
 * empty answer can mean a failure as well as no rows, and the failure has to be looked at before
 * the answer is relied on. Writes that move a player on the leaderboard leave the code in
 * rank_changes_, which the place queries lay over the shared index. publish_ranks reads the same
 * list, so it belongs after the last change and before the commit.
 */
#include "storage/postgres/pg_tx.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <limits>
#include <pqxx/except>
#include <pqxx/result>

#include "storage/dump_text.h"
#include "storage/name_key.h"
#include "storage/name_prefix.h"

namespace homerig {
namespace {

std::string text_of(std::string_view value) { return std::string(value); }

// Fields arrive as text, so a bigint such as COUNT(*) converts too as long as it fits 32 bits.
// NULL or a larger value throws here, outside run_as, so the exception leaves the calling method
// instead of being kept as a failure.
std::int32_t int32_of(const pqxx::field& f) { return f.as<std::int32_t>(); }

// The ranking rule as SQL, the same as the SQLite backend's and rank_index.h ranks_ahead.
constexpr const char* kAtPlace =
    "SELECT code FROM players WHERE name IS NOT NULL "
    "ORDER BY profit DESC, profit_reached, code LIMIT 1 OFFSET $1";

// One column value of a dump line, its type showing as in the SQLite backend's dump.
void dump_value(std::string& out, const pqxx::field& f, pqxx::oid type) {
  // These are PostgreSQL's fixed ids of its built-in types. A column of another type, numeric or
  // boolean for instance, takes the last branch and is written as text.
  constexpr pqxx::oid kInt8 = 20, kInt2 = 21, kInt4 = 23, kFloat8 = 701;
  if (f.is_null()) {
    out += "NULL";
  } else if (type == kInt8 || type == kInt2 || type == kInt4) {
    out += f.c_str();
  } else if (type == kFloat8) {
    char text[32];
    // 17 significant digits are enough to read the same double back. The r after the format is a
    // plain letter that marks a float: 3.0 gives 3r where an integer column gives 3. The longest
    // finite double takes 24 characters, so the letter and the final zero still fit.
    std::snprintf(text, sizeof text, "%.17gr", f.as<double>());
    out += text;
  } else {
    append_dump_text(out, std::string_view(f.c_str(), f.size()));
  }
}

}  // namespace

// The first failure is the cause and decides what happens to the transaction; a later one must not
// replace it or its message.
void PgTx::fail(PgFailure kind, const std::string& text) {
  if (failure_ != PgFailure::None) return;
  failure_ = kind;
  failure_text_ = text;
}

// Runs one statement and sorts what it throws into Retry, Lost or Fatal. conflict_retries says
// what a unique violation means: Retry where another transaction may have claimed the same value a
// moment earlier, so that a new run sees it, and Fatal elsewhere, where running again would not
// help. The handler for std::exception has to stay last, as it would catch the others too.
template <typename... Args>
pqxx::result PgTx::run_as(bool conflict_retries, const std::string& sql, Args&&... args) {
  // After an error PostgreSQL refuses further statements until a rollback, so none is sent.
  if (failure_ != PgFailure::None) return {};
  try {
    // The savepoint is put off until the first statement that does not begin with SELECT, so a
    // body that only reads pays no extra round trip. The test looks at six characters, in capitals
    // and without leading blanks: a statement that changes data must not begin with SELECT, or it
    // runs before the savepoint. The WITH of publish_ranks counts as a write. saved_ is set after
    // the SAVEPOINT has succeeded, so it tells whether there is one to roll back to.
    if (savepoint_before_write_ && !saved_ && sql.compare(0, 6, "SELECT") != 0) {
      tx_.exec(std::string("SAVEPOINT ") + kSavepoint);
      saved_ = true;
    }
    // Each text is prepared once per connection (on its first use there) and then only bound
    // and run: the server parses and plans it once. The name is made from the text; declaring
    // it again on the same connection with the same text changes nothing.
    const std::string name = "h" + std::to_string(std::hash<std::string>{}(sql));
    tx_.conn().prepare(name, sql);
    return tx_.exec_prepared(name, std::forward<Args>(args)...);
  } catch (const pqxx::transaction_rollback& e) {  // serialization failure, deadlock
    fail(PgFailure::Retry, e.what());
  } catch (const pqxx::unique_violation& e) {
    fail(conflict_retries ? PgFailure::Retry : PgFailure::Fatal, e.what());
  } catch (const pqxx::broken_connection& e) {
    fail(PgFailure::Lost, e.what());
  } catch (const std::exception& e) {
    fail(PgFailure::Fatal, e.what());
  }
  return {};
}

// The fields are read by position, so the column list and the indexes below must change together.
std::optional<Player> PgTx::player(std::int32_t code) {
  const auto r =
      run("SELECT code, install, name, ban, solution, reentry, ads_off, company, logo, profit, "
          "info_reported, decimal, created, profit_reached, seen FROM players WHERE code = $1",
          code);
  if (r.empty()) return std::nullopt;
  const auto row = r[0];
  Player p;
  p.code = int32_of(row[0]);
  p.install = row[1].c_str();
  // No name is NULL in the table and an empty string in Player; claim_name converts the other way
  // with NULLIF. The company is handled alike.
  p.name = row[2].is_null() ? "" : row[2].c_str();
  p.ban = int32_of(row[3]);
  p.solution = int32_of(row[4]);
  p.reentry = row[5].c_str();
  p.ads_off = row[6].as<int>() != 0;
  p.company = row[7].is_null() ? "" : row[7].c_str();
  p.logo = int32_of(row[8]);
  p.profit = row[9].as<double>();
  p.info_reported = row[10].as<int>() != 0;
  // The view compares the characters, where comparing c_str() itself would compare addresses. Text
  // other than a comma reads as a point.
  p.decimal = std::string_view(row[11].c_str()) == "," ? ',' : '.';
  p.created = row[12].as<std::int64_t>();
  p.profit_reached = row[13].as<std::int64_t>();
  p.seen = row[14].as<std::int64_t>();
  return p;
}

// The statement must take one parameter and select the code as its first column.
std::optional<std::int32_t> PgTx::code_where(const std::string& sql, std::string_view value) {
  const auto r = run(sql, text_of(value));
  if (r.empty()) return std::nullopt;
  return int32_of(r[0][0]);
}

std::optional<std::int32_t> PgTx::code_of_install(std::string_view install) {
  return code_where("SELECT code FROM players WHERE install = $1", install);
}
// The holder of the name as typed first, as in the SQLite backend.
std::optional<std::int32_t> PgTx::code_by_name(const std::string& sql, std::string_view name) {
  // $1 is the name as given and $2 its key. In the callers' ORDER BY true sorts after false, so
  // DESC puts an exact match first: player 9 whose name is the very text wins over player 4 who
  // matches by key alone. Among equals the lowest code wins.
  const auto r = run(sql, text_of(name), name_key(name));
  if (r.empty()) return std::nullopt;
  return int32_of(r[0][0]);
}
std::optional<std::int32_t> PgTx::code_of_name(std::string_view name) {
  return code_by_name(
      "SELECT code FROM players WHERE name = $1 OR name_key = $2 "
      "ORDER BY name = $1 DESC, code LIMIT 1",
      name);
}
std::optional<std::int32_t> PgTx::code_of_company(std::string_view company) {
  return code_by_name(
      "SELECT code FROM players WHERE company = $1 OR company_key = $2 "
      "ORDER BY company = $1 DESC, code LIMIT 1",
      company);
}

// The insert gives the row its code, install and times, with seen starting equal to created
// whatever p.seen holds; update_player then fills the other columns. Neither writes p.name or
// p.company, which go through claim_name and claim_company because they can be refused.
void PgTx::insert_player(const Player& p) {
  run("INSERT INTO players (code, install, created, seen) VALUES ($1, $2, $3, $3)", p.code,
      p.install, p.created);
  update_player(p);
}

void PgTx::mark_seen(std::int32_t code, std::int64_t now) {
  run("UPDATE players SET seen = $2 WHERE code = $1", code, now);
}

// Remembers that this transaction may have moved the player. Only the code is kept, once, because
// pending_ranks and publish_ranks read the row again and so see its last values, however often it
// was written.
void PgTx::note_rank_change(std::int32_t code, bool named, double profit, std::int64_t reached) {
  // A write that leaves the place as this instance knows it needs no new version. The knowledge
  // may be old, but then another transaction changed the row since this one's snapshot, and the
  // write here fails as a serialization conflict anyway.
  const auto held = ranks_.entry(code);
  // Without a name before the write and after it, the player is on no leaderboard whatever its
  // value (the index holds no entry for most such players: it loads only the named ones).
  if (!named && !(held && held->named)) return;
  // If the index holds a named player with profit 500 reached at 100, saving a new logo passes the
  // same three values and stops here, while profit 501 adds the code. A code added earlier stays
  // in the list even if a later write brings the old values back.
  if (held && held->named == named && held->key.profit == profit && held->key.reached == reached) {
    return;
  }
  if (std::find(rank_changes_.begin(), rank_changes_.end(), code) == rank_changes_.end()) {
    rank_changes_.push_back(code);
  }
}

// RETURNING tells whether the player has a name without a second query. A code without a row
// changes nothing and notes nothing. Name, company, created and seen are left as they are, even
// where p differs from the row.
void PgTx::update_player(const Player& p) {
  const auto r =
      run("UPDATE players SET install = $2, ban = $3, solution = $4, reentry = $5, ads_off = $6, "
          "logo = $7, profit = $8, info_reported = $9, decimal = $10, profit_reached = $11 "
          "WHERE code = $1 RETURNING name IS NOT NULL",
          p.code, p.install, p.ban, p.solution, p.reentry, p.ads_off ? 1 : 0, p.logo, p.profit,
          p.info_reported ? 1 : 0, std::string(1, p.decimal), p.profit_reached);
  if (!r.empty()) note_rank_change(p.code, r[0][0].as<bool>(), p.profit, p.profit_reached);
}

// The check and the claim in one statement; a concurrent claim of the same name (or of one that
// differs only in case) that commits first makes this one a unique violation, and the body runs
// again to find the name taken.
bool PgTx::claim_name(std::int32_t code, std::string_view name) {
  // An empty name clears the old one. It is stored as NULL, which equals nothing in SQL, so
  // players without a name never stand in each other's way.
  const std::string key = name_key(name);
  const auto r = run_racing(
      "UPDATE players SET name = NULLIF($2, ''), name_key = NULLIF($3, '') WHERE code = $1 "
      "AND NOT EXISTS (SELECT 1 FROM players WHERE (name = $2 OR name_key = $3) AND code <> $1) "
      "RETURNING name IS NOT NULL, profit, profit_reached",
      code, text_of(name), key);
  // Without this test a failed update would go on to the query below, which then returns an empty
  // result too, and the claim would be reported as made.
  if (failure_ != PgFailure::None) return false;
  if (r.empty()) {
    // No row changed: the name is another's, or the code is nobody's (then nothing to refuse).
    return run("SELECT 1 FROM players WHERE (name = $1 OR name_key = $3) AND code <> $2",
               text_of(name), code, key)
        .empty();
  }
  // Going from one name to another keeps the place and is dropped there; gaining the first name or
  // losing the name is what counts.
  note_rank_change(code, r[0][0].as<bool>(), r[0][1].as<double>(), r[0][2].as<std::int64_t>());
  return true;
}
bool PgTx::claim_company(std::int32_t code, std::string_view company, std::int32_t logo) {
  // Works as claim_name does, but $3 is the logo and $4 the key. The logo is set in the same
  // statement, so a refused company leaves the old logo in place. No rank change is noted, since
  // the players' order does not depend on the company.
  const std::string key = name_key(company);
  const auto r = run_racing(
      "UPDATE players SET company = NULLIF($2, ''), company_key = NULLIF($4, ''), logo = $3 "
      "WHERE code = $1 AND NOT EXISTS "
      "(SELECT 1 FROM players WHERE (company = $2 OR company_key = $4) AND code <> $1) "
      "RETURNING 1",
      code, text_of(company), logo, key);
  if (failure_ != PgFailure::None) return false;
  if (!r.empty()) return true;
  return run("SELECT 1 FROM players WHERE (company = $1 OR company_key = $3) AND code <> $2",
             text_of(company), code, key)
      .empty();
}

// The claim comes first, so a refused name opens no book. A player who founded a company before
// may still have a row in companies; founding again resets its date and puts the capital back to
// 0.
bool PgTx::found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                         std::int64_t founded) {
  if (!claim_company(code, name, logo)) return false;
  run("INSERT INTO companies (code, founded, capital) VALUES ($1, $2, 0) "
      "ON CONFLICT (code) DO UPDATE SET founded = excluded.founded, capital = 0",
      code, founded);
  return failure_ == PgFailure::None;
}
// Clearing a company through claim_company leaves its row in companies, so the join asks for a
// company name and hides such a leftover book.
std::optional<CompanyBook> PgTx::company_book(std::int32_t code) {
  const auto r =
      run("SELECT c.founded, c.capital FROM companies AS c JOIN players AS p ON p.code = c.code "
          "WHERE c.code = $1 AND p.company IS NOT NULL",
          code);
  if (r.empty()) return std::nullopt;
  return CompanyBook{r[0][0].as<std::int64_t>(), int32_of(r[0][1])};
}
void PgTx::set_company_capital(std::int32_t code, std::int32_t capital) {
  run("UPDATE companies SET capital = $2 WHERE code = $1", code, capital);
}
// Places count from 1 and OFFSET from 0. PostgreSQL rejects a negative OFFSET, which would fail
// the whole transaction, so a place below 1 is answered without a query. Equal capital goes to the
// earlier founded: with 50 founded at 200, 50 founded at 100 and 30, place 1 is the one founded at
// 100.
std::optional<RankedCompany> PgTx::company_at_place(std::int64_t place) {
  if (place < 1) return std::nullopt;
  const auto r =
      run("SELECT c.code, p.company, c.capital, c.founded FROM companies AS c "
          "JOIN players AS p ON p.code = c.code WHERE p.company IS NOT NULL "
          "ORDER BY c.capital DESC, c.founded, c.code LIMIT 1 OFFSET $1",
          place - 1);
  if (r.empty()) return std::nullopt;
  return RankedCompany{int32_of(r[0][0]), r[0][1].c_str(), int32_of(r[0][2]),
                       r[0][3].as<std::int64_t>()};
}

// A stored empty value comes back as an empty string; nullopt means there is no such row or the
// statement failed.
std::optional<std::string> PgTx::mirror(std::int32_t code, std::string_view key) {
  const auto r = run("SELECT value FROM mirror WHERE code = $1 AND key = $2", code, text_of(key));
  if (r.empty()) return std::nullopt;
  return std::string(r[0][0].c_str(), r[0][0].size());
}
void PgTx::set_mirror(std::int32_t code, std::string_view key, std::string_view value) {
  run("INSERT INTO mirror (code, key, value) VALUES ($1, $2, $3) "
      "ON CONFLICT (code, key) DO UPDATE SET value = excluded.value",
      code, text_of(key), text_of(value));
}
std::vector<std::pair<std::string, std::string>> PgTx::mirror_all(std::int32_t code) {
  std::vector<std::pair<std::string, std::string>> rows;
  // COLLATE "C": the same byte order as SQLite's.
  for (const auto& row :
       run("SELECT key, value FROM mirror WHERE code = $1 ORDER BY key COLLATE \"C\"", code)) {
    rows.emplace_back(row[0].c_str(), std::string(row[1].c_str(), row[1].size()));
  }
  return rows;
}

std::optional<std::string> PgTx::setting(std::string_view key) {
  const auto r = run("SELECT value FROM settings WHERE key = $1", text_of(key));
  if (r.empty()) return std::nullopt;
  return std::string(r[0][0].c_str(), r[0][0].size());
}
void PgTx::set_setting(std::string_view key, std::string_view value) {
  run("INSERT INTO settings (key, value) VALUES ($1, $2) "
      "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
      text_of(key), text_of(value));
}

// A slot is a position counted from 0 in the order of the row ids and is not stored. When the
// friend in slot 1 is removed, the one in slot 2 moves to slot 1.
std::optional<std::int32_t> PgTx::friend_at(std::int32_t code, std::int32_t slot) {
  if (slot < 0) return std::nullopt;
  const auto r =
      run("SELECT friend FROM friends WHERE owner = $1 ORDER BY id LIMIT 1 OFFSET $2", code, slot);
  if (r.empty()) return std::nullopt;
  return int32_of(r[0][0]);
}
// One direction is enough to ask for, because add_friends and remove_friends treat both rows
// together.
bool PgTx::are_friends(std::int32_t a, std::int32_t b) {
  return !run("SELECT 1 FROM friends WHERE owner = $1 AND friend = $2", a, b).empty();
}
void PgTx::add_friends(std::int32_t a, std::int32_t b) {
  // A friendship is two rows, one for each owner, so that listing and counting look at the owner
  // alone. Adding an existing friend again keeps the old row and with it the friend's slot.
  const std::string sql =
      "INSERT INTO friends (owner, friend) VALUES ($1, $2) ON CONFLICT (owner, friend) DO NOTHING";
  run(sql, a, b);
  run(sql, b, a);
}
bool PgTx::remove_friends(std::int32_t a, std::int32_t b) {
  const bool were = are_friends(a, b);
  run("DELETE FROM friends WHERE (owner = $1 AND friend = $2) OR (owner = $2 AND friend = $1)", a,
      b);
  return were && failure_ == PgFailure::None;
}
std::int32_t PgTx::friend_count(std::int32_t code) {
  const auto r = run("SELECT COUNT(*) FROM friends WHERE owner = $1", code);
  return r.empty() ? 0 : int32_of(r[0][0]);
}

// RETURNING yields a row only for a request really inserted. A repeated one gives false and keeps
// its first time.
bool PgTx::add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) {
  const auto r =
      run("INSERT INTO friend_requests (sender, receiver, created) VALUES ($1, $2, $3) "
          "ON CONFLICT (sender, receiver) DO NOTHING RETURNING 1",
          from, to, now);
  return failure_ == PgFailure::None && r.size() == 1;
}
bool PgTx::has_friend_request(std::int32_t from, std::int32_t to) {
  return !run("SELECT 1 FROM friend_requests WHERE sender = $1 AND receiver = $2", from, to)
              .empty();
}
bool PgTx::remove_friend_request(std::int32_t from, std::int32_t to) {
  const auto r =
      run("DELETE FROM friend_requests WHERE sender = $1 AND receiver = $2 RETURNING 1", from, to);
  return failure_ == PgFailure::None && r.size() == 1;
}
std::vector<FriendRequest> PgTx::friend_requests_to(std::int32_t to, std::int32_t limit) {
  std::vector<FriendRequest> rows;
  for (const auto& row : run("SELECT sender, created FROM friend_requests WHERE receiver = $1 "
                             "ORDER BY created, id LIMIT $2",
                             to, limit)) {
    rows.push_back({int32_of(row[0]), row[1].as<std::int64_t>(), to});
  }
  return rows;
}
std::int32_t PgTx::friend_requests_from(std::int32_t from) {
  const auto r = run("SELECT COUNT(*) FROM friend_requests WHERE sender = $1", from);
  return r.empty() ? 0 : int32_of(r[0][0]);
}
std::vector<FriendRequest> PgTx::friend_requests_sent(std::int32_t from, std::int32_t limit) {
  std::vector<FriendRequest> rows;
  for (const auto& row : run("SELECT receiver, created FROM friend_requests WHERE sender = $1 "
                             "ORDER BY created, id LIMIT $2",
                             from, limit)) {
    // Here the sender is the parameter and the receiver comes from the row, the reverse of
    // friend_requests_to; both fill the fields in the order sender, time, receiver.
    rows.push_back({from, row[1].as<std::int64_t>(), int32_of(row[0])});
  }
  return rows;
}
void PgTx::add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) {
  run("INSERT INTO friend_declines (sender, decliner, created) VALUES ($1, $2, $3)", from, decliner,
      now);
}
// Deleted by the ids read, not up to the highest: ids are drawn before their transactions
// commit, so a lower one may still commit after this one reads.
std::vector<std::int32_t> PgTx::take_friend_declines(std::int32_t from, std::int32_t limit) {
  const auto r =
      run("DELETE FROM friend_declines WHERE id IN "
          "(SELECT id FROM friend_declines WHERE sender = $1 ORDER BY id LIMIT $2) "
          "RETURNING id, decliner",
          from, limit);
  std::vector<std::pair<std::int64_t, std::int32_t>> rows;
  for (const auto& row : r) rows.emplace_back(row[0].as<std::int64_t>(), int32_of(row[1]));
  // DELETE returns its rows in no promised order, so they are sorted by id, the first of each
  // pair, to give the oldest decline first.
  std::sort(rows.begin(), rows.end());
  std::vector<std::int32_t> decliners;
  for (const auto& [id, decliner] : rows) decliners.push_back(decliner);
  return decliners;
}

// Two transactions numbering a transfer to one receiver at once read the same highest number:
// the unique index on (receiver, number) refuses the second insert (or the serializable
// isolation does first), and its body runs again to take the next number.
std::int64_t PgTx::add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                                std::int64_t now, std::int64_t micros) {
  // The number is the larger of the receiver's highest plus one and one made from the clock, so it
  // rises even if the clock steps back: after 900, a clock value of 880 gives 901. MAX without
  // GROUP BY yields one row even when the receiver has no transfers, so the first one is inserted
  // too, with COALESCE turning the NULL into 0.
  const auto r = run_racing(
      "INSERT INTO transfers (sender, receiver, amount, created, number) "
      "SELECT $1, $2, $3, $4, GREATEST(COALESCE(MAX(number), 0) + 1, $5) FROM transfers "
      "WHERE receiver = $2 RETURNING number",
      from, to, amount, now, now * kTransferNumbersPerSecond + micros);
  // waiting_dollars keeps the sum of the receiver's undelivered transfers. It has to change in the
  // same transaction as they do, here and in receive_transfers, or the two drift apart.
  run("INSERT INTO waiting_dollars (receiver, dollars) VALUES ($1, $2) "
      "ON CONFLICT (receiver) DO UPDATE SET dollars = waiting_dollars.dollars + excluded.dollars",
      to, amount);
  // 0 means failure, as a real number is at least 1. The failure is tested as well because the
  // second statement can fail after the first has returned a number.
  return r.empty() || failure_ != PgFailure::None ? 0 : r[0][0].as<std::int64_t>();
}
// Rising numbers let the receiver confirm a page with the last number in it: each undelivered
// transfer up to that number is in the list, even when the limit cut it short.
std::vector<Transfer> PgTx::waiting_transfers(std::int32_t to, std::int32_t limit) {
  std::vector<Transfer> rows;
  for (const auto& row : run("SELECT number, sender, amount, created FROM transfers "
                             "WHERE receiver = $1 AND delivered = 0 ORDER BY number LIMIT $2",
                             to, limit)) {
    rows.push_back({row[0].as<std::int64_t>(), int32_of(row[1]), row[2].as<std::int64_t>(),
                    row[3].as<std::int64_t>()});
  }
  return rows;
}
std::int32_t PgTx::receive_transfers(std::int32_t to, std::int64_t up_to) {
  // The condition delivered = 0 makes a repeated receipt change no rows and return 0. The dollars
  // are summed from the rows really changed: with numbers 5, 6 and 9 for 10, 20 and 30 dollars,
  // up_to 6 marks two, takes 30 off the 60 and returns 2.
  const auto r = run(
      "UPDATE transfers SET delivered = 1 WHERE receiver = $1 AND delivered = 0 AND number <= $2 "
      "RETURNING amount",
      to, up_to);
  if (!r.empty()) {
    std::int64_t dollars = 0;
    for (const auto& row : r) dollars += row[0].as<std::int64_t>();
    run("UPDATE waiting_dollars SET dollars = dollars - $2 WHERE receiver = $1", to, dollars);
    // A receiver with nothing waiting has no row, which waiting_dollars reads as 0; add_transfer
    // inserts it anew.
    run("DELETE FROM waiting_dollars WHERE receiver = $1 AND dollars = 0", to);
  }
  return failure_ == PgFailure::None ? static_cast<std::int32_t>(r.size()) : 0;
}
std::int64_t PgTx::waiting_dollars(std::int32_t to) {
  const auto r = run("SELECT dollars FROM waiting_dollars WHERE receiver = $1", to);
  return r.empty() ? 0 : r[0][0].as<std::int64_t>();
}

// Reads the row inside the transaction, so it includes this transaction's own writes, which the
// shared index does not.
std::optional<RankOverride> PgTx::rank_row(std::int32_t code) {
  const auto r =
      run("SELECT name IS NOT NULL, profit, profit_reached FROM players WHERE code = $1", code);
  if (r.empty()) return std::nullopt;
  return RankOverride{code, r[0][0].as<bool>(),
                      RankKey{r[0][1].as<double>(), r[0][2].as<std::int64_t>(), code}};
}

std::vector<RankOverride> PgTx::pending_ranks() {
  std::vector<RankOverride> rows;
  for (const std::int32_t code : rank_changes_) {
    if (auto row = rank_row(code)) rows.push_back(*row);
  }
  return rows;
}

// Gives each changed player a new version and announces it. PostgreSQL delivers a notification
// only when its transaction commits, so a body rolled back announces nothing. The state is read at
// this moment: a change made to the player afterwards would be missing from it.
std::vector<PgTx::VersionedRank> PgTx::publish_ranks() {
  std::vector<VersionedRank> rows;
  for (const std::int32_t code : rank_changes_) {
    // The payload carries the whole new state, so no instance reads the row back: code,
    // version, named (0/1), reached, profit (PostgreSQL's shortest text that reads back exact).
    const auto r =
        run("WITH u AS (UPDATE players SET rank_version = nextval('rank_version') WHERE code = $1 "
            "RETURNING code, rank_version, name IS NOT NULL AS named, profit_reached, profit) "
            "SELECT rank_version, named, profit_reached, profit, pg_notify($2, "
            "concat_ws(' ', code, rank_version, named::int, profit_reached, profit::text)) FROM u",
            code, text_of(kRankChannel));
    // A failure also gives an empty result, here and for the codes that follow, so after one the
    // list is incomplete.
    if (r.empty()) continue;
    rows.push_back({RankOverride{code, r[0][1].as<bool>(),
                                 RankKey{r[0][3].as<double>(), r[0][2].as<std::int64_t>(), code}},
                    r[0][0].as<std::int64_t>()});
  }
  return rows;
}

// 0 means there is no such player. The index knows committed states, and pending_ranks supplies
// this transaction's own changes on top.
std::int64_t PgTx::place_of(std::int32_t code) {
  const auto me = rank_row(code);
  if (!me) return 0;
  return ranks_.place_of(me->key, pending_ranks());
}

std::optional<Ranked> PgTx::at_place(std::int64_t place) {
  if (place < 1) return std::nullopt;
  std::optional<std::int32_t> code;
  // The index finds the place in memory, whereas the query has the database step over all rows
  // before it, so the query is kept for transactions that changed a place themselves.
  if (rank_changes_.empty()) {
    code = ranks_.code_at(place);
  } else {
    // The index does not hold this transaction's changes: walk the database's order instead.
    const auto r = run(kAtPlace, place - 1);
    if (!r.empty()) code = int32_of(r[0][0]);
  }
  if (!code) return std::nullopt;
  // The index follows commits by notification and may differ from this snapshot. Name and profit
  // are therefore read from the row, and a player without a name in it gives nullopt.
  const auto r =
      run("SELECT name, profit FROM players WHERE code = $1 AND name IS NOT NULL", *code);
  if (r.empty()) return std::nullopt;
  return Ranked{*code, r[0][0].c_str(), r[0][1].as<double>()};
}

std::vector<PlayerMatch> PgTx::players_named(std::string_view prefix, std::int32_t limit,
                                             std::int64_t offset) {
  // A prefix search written as a range of lower-case text: from the prefix itself up to, but not
  // including, prefix_end. If that is ao for an, andy is inside and aoki is not. Unlike with LIKE,
  // a percent sign or underscore in the prefix stands for itself. Without an end the range is open
  // above.
  const std::string from = ascii_lower(prefix);
  const auto end = prefix_end(from);
  // lower(name COLLATE "C") is the indexed expression, compared in its byte order.
  const auto r = end ? run("SELECT code, name FROM players WHERE name IS NOT NULL AND "
                           "lower(name COLLATE \"C\") >= $1 AND lower(name COLLATE \"C\") < $2 "
                           "ORDER BY lower(name COLLATE \"C\"), code LIMIT $3 OFFSET $4",
                           from, *end, limit, offset)
                     : run("SELECT code, name FROM players WHERE name IS NOT NULL AND "
                           "lower(name COLLATE \"C\") >= $1 "
                           "ORDER BY lower(name COLLATE \"C\"), code LIMIT $2 OFFSET $3",
                           from, limit, offset);
  std::vector<PlayerMatch> rows;
  for (const auto& row : r) rows.push_back({int32_of(row[0]), row[1].c_str()});
  return rows;
}

// To page through the players, pass the last code of one page as after for the next; rows added
// meanwhile do not shift the pages as they would with OFFSET. The test for a company name stands
// in the join condition because in WHERE it would drop the players without a company, who should
// come back with no capital.
std::vector<PlayerRow> PgTx::player_rows(std::int32_t after, std::int32_t limit) {
  std::vector<PlayerRow> rows;
  for (const auto& row :
       run("SELECT p.code, p.created, p.seen, p.name IS NOT NULL, c.capital FROM players AS p "
           "LEFT JOIN companies AS c ON c.code = p.code AND p.company IS NOT NULL "
           "WHERE p.code > $1 ORDER BY p.code LIMIT $2",
           after, limit)) {
    PlayerRow p{int32_of(row[0]), row[1].as<std::int64_t>(), row[2].as<std::int64_t>(),
                row[3].as<bool>(), std::nullopt};
    if (!row[4].is_null()) p.capital = int32_of(row[4]);
    rows.push_back(p);
  }
  return rows;
}

std::vector<MirrorRow> PgTx::mirror_rows(std::int32_t first, std::int32_t last,
                                         const std::vector<std::string_view>& keys) {
  // The keys go in as one array literal (store keys need no escaping in it).
  std::string list = "{";
  // A size above 1 means a key already follows the brace, so a comma is due: keys a and b give
  // {"a","b"}. No keys give {}, which matches no row.
  for (const auto key : keys) {
    list += (list.size() > 1 ? ",\"" : "\"");
    list += key;
    list += '"';
  }
  list += '}';
  std::vector<MirrorRow> rows;
  for (const auto& row : run("SELECT code, key, value FROM mirror WHERE code BETWEEN $1 AND $2 "
                             "AND key = ANY($3::text[]) ORDER BY code, key COLLATE \"C\"",
                             first, last, list)) {
    rows.push_back({int32_of(row[0]), row[1].c_str(), std::string(row[2].c_str(), row[2].size())});
  }
  return rows;
}

// Integer division numbers the hours: a transfer created at 7300 falls in hour 2, which begins at
// 7200. If since lies inside an hour, the first group counts only the part from since on.
std::vector<TransferHour> PgTx::transfer_hours(std::int64_t since) {
  std::vector<TransferHour> rows;
  for (const auto& row : run("SELECT created / 3600, COUNT(*), SUM(amount) FROM transfers "
                             "WHERE created >= $1 GROUP BY created / 3600 ORDER BY 1",
                             since)) {
    rows.push_back(
        {row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), row[2].as<std::int64_t>()});
  }
  return rows;
}

// The id is drawn by the database and written back to e; on failure e.id keeps its old value. The
// entry belongs to the transaction, so it is kept or lost together with the other writes.
void PgTx::add_audit(AuditEntry& e) {
  const auto r =
      run("INSERT INTO admin_audit (at, source, origin, verb, arguments, player, outcome, detail) "
          "VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
          e.at, e.source, e.origin, e.verb, e.arguments, e.player, e.outcome, e.detail);
  if (!r.empty()) e.id = r[0][0].as<std::int64_t>();
}

// Newest first. Of ids 1 to 5 with limit 2, before 0 gives 5 and 4, and before 4 then gives 3 and
// 2. Zero or less is replaced by the largest id possible, which means starting at the newest.
std::vector<AuditEntry> PgTx::audit_entries(std::int64_t before, std::int32_t limit) {
  std::vector<AuditEntry> rows;
  for (const auto& row :
       run("SELECT id, at, source, origin, verb, arguments, player, outcome, detail "
           "FROM admin_audit WHERE id < $1 ORDER BY id DESC LIMIT $2",
           before > 0 ? before : std::numeric_limits<std::int64_t>::max(), limit)) {
    const auto text = [&](int i) { return std::string(row[i].c_str(), row[i].size()); };
    rows.push_back({row[0].as<std::int64_t>(), row[1].as<std::int64_t>(), text(2), text(3), text(4),
                    text(5), int32_of(row[6]), text(7), text(8)});
  }
  return rows;
}

// A competition whose end equals now is over. If several match, the one with the highest id is
// taken.
std::optional<Competition> PgTx::running_competition(std::int32_t code, std::int64_t now) {
  const auto r =
      run("SELECT c.id, c.creator, c.kind, c.started, c.ends FROM competitions AS c "
          "JOIN competition_members AS m ON m.competition = c.id "
          "WHERE m.code = $1 AND c.stopped = 0 AND c.ends > $2 ORDER BY c.id DESC LIMIT 1",
          code, now);
  if (r.empty()) return std::nullopt;
  Competition c;
  c.id = r[0][0].as<std::int64_t>();
  c.creator = int32_of(r[0][1]);
  c.kind = int32_of(r[0][2]);
  c.started = r[0][3].as<std::int64_t>();
  c.ends = r[0][4].as<std::int64_t>();
  for (const auto& row : run("SELECT code, start_value FROM competition_members "
                             "WHERE competition = $1 ORDER BY code",
                             c.id)) {
    c.members.push_back({int32_of(row[0]), row[1].as<double>()});
  }
  // The members are read by a second statement; if it failed, the competition would look complete
  // with members missing.
  if (failure_ != PgFailure::None) return std::nullopt;
  return c;
}
void PgTx::insert_competition(const Competition& c) {
  const auto r =
      run("INSERT INTO competitions (creator, kind, started, ends) VALUES ($1, $2, $3, $4) "
          "RETURNING id",
          c.creator, c.kind, c.started, c.ends);
  // Without an id there is nothing to attach the members to. The database draws it, so c.id is not
  // used.
  if (r.empty()) return;
  const auto id = r[0][0].as<std::int64_t>();
  for (const auto& m : c.members) {
    run("INSERT INTO competition_members (competition, code, start_value) VALUES ($1, $2, $3)", id,
        m.code, m.start_value);
  }
}
// The row and its end time stay; running_competition leaves out stopped ones.
void PgTx::stop_competition(std::int64_t id) {
  run("UPDATE competitions SET stopped = 1 WHERE id = $1", id);
}

// Writes one line for each row, the table's name and then each value after a bar. Tables and rows
// are sorted, because PostgreSQL promises no order of its own and two dumps of the same data could
// otherwise differ.
std::string PgTx::dump() {
  std::vector<std::string> tables;
  // The health probe's row is no data of the database (Storage::check_health).
  for (const auto& row : run("SELECT tablename FROM pg_tables WHERE schemaname = current_schema() "
                             "AND tablename <> 'health' ORDER BY tablename COLLATE \"C\"")) {
    tables.emplace_back(row[0].c_str());
  }
  std::string out;
  for (const auto& table : tables) {
    const std::string select = "SELECT * FROM \"" + table + "\"";
    // LIMIT 0 returns no rows but does tell the number of columns, which the ORDER BY needs before
    // the rows are read. Three columns give ORDER BY 1, 2, 3.
    const auto probe = run(select + " LIMIT 0");
    if (failure_ != PgFailure::None) break;
    const auto columns = probe.columns();
    std::string order;
    for (pqxx::row::size_type i = 1; i <= columns; ++i) {
      order += (i == 1 ? " ORDER BY " : ", ") + std::to_string(i);
    }
    const auto rows = run(select + order);
    for (const auto& row : rows) {
      out += table;
      for (pqxx::row::size_type i = 0; i < columns; ++i) {
        out += '|';
        dump_value(out, row[i], rows.column_type(i));
      }
      out += '\n';
    }
  }
  // A dump broken off midway is dropped whole, so that a part of the tables cannot pass for all of
  // them.
  return failure_ == PgFailure::None ? out : std::string();
}

}  // namespace homerig
