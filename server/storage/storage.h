#pragma once
// What the game server keeps, behind an interface that each database backend implements.
//
// Handlers never talk to a database directly: they get a StorageTx inside Storage::transact, read
// and write through it, and say whether the work is to be kept. Everything one handler does is
// one transaction, so a refused request leaves the database exactly as it was.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace homerig {

// One player, keyed by the code the game draws at first launch.
struct Player {
  std::int32_t code = 0;
  std::string install;        // the install secret bound on first sight; never logged
  std::string name;           // unique; empty until registered
  std::int32_t ban = 0;       // ban state the operator set
  std::int32_t solution = 0;  // sanction the operator set
  std::string reentry;        // re-entry word the operator set; empty: none matches
  bool ads_off = false;
  std::string company;  // unique company name; empty until founded
  std::int32_t logo = 0;
  double profit = 0.0;  // lifetime mined bitcoin, the leaderboard value
  // Unix seconds when `profit` took its present value: of two equal values, the one reached
  // first ranks higher. Whoever changes `profit` sets this too (handlers/mirror.h store_profit).
  std::int64_t profit_reached = 0;
  bool info_reported = false;  // the one-time information report arrived
  char decimal = '.';          // decimal separator the player's device writes floats with
  std::int64_t created = 0;    // unix seconds
  // Unix seconds when the player's own install last sent a request that may change it, kept to
  // within kSeenResolution (a newer request writes it only once it is that much older); 0 for a
  // player not seen since the server began to keep it. Written by insert_player() (the created
  // time) and mark_seen(), never by update_player().
  std::int64_t seen = 0;
};
inline constexpr std::int64_t kSeenResolution = 900;

// One row of the leaderboard.
struct Ranked {
  std::int32_t code = 0;
  std::string name;
  double profit = 0.0;
};

// Transfer numbers come from the clock, in microseconds (StorageTx::add_transfer).
inline constexpr std::int64_t kTransferNumbersPerSecond = 1'000'000;

// A transfer of dollars as its receiver collects it.
struct Transfer {
  // Rising among the transfers to one receiver, in the order they were made; the game records
  // the highest number it has added and acknowledges by number.
  std::int64_t number = 0;
  std::int32_t from = 0;
  std::int64_t amount = 0;
  std::int64_t created = 0;  // unix seconds
};

// A friend request waiting for its receiver's answer.
struct FriendRequest {
  std::int32_t from = 0;
  std::int64_t created = 0;  // unix seconds
  std::int32_t to = 0;
};

// A company's books, kept per owner code; its name is the owner's Player::company.
struct CompanyBook {
  std::int64_t founded = 0;  // unix seconds of the registration
  std::int32_t capital = 0;  // the capital its owner last reported; 0 until then
};

// One row of the company ranking.
struct RankedCompany {
  std::int32_t code = 0;
  std::string name;
  std::int32_t capital = 0;
  std::int64_t founded = 0;
};

// A player found by the start of their name.
struct PlayerMatch {
  std::int32_t code = 0;
  std::string name;
};

// One player as the economy's figures count it (StorageTx::player_rows).
struct PlayerRow {
  std::int32_t code = 0;
  std::int64_t created = 0;
  std::int64_t seen = 0;
  bool named = false;
  std::optional<std::int32_t> capital;  // the company's reported capital; none without a company
};

// One mirrored value of one player (StorageTx::mirror_rows).
struct MirrorRow {
  std::int32_t code = 0;
  std::string key;
  std::string value;
};

// The transfers made in one hour.
struct TransferHour {
  std::int64_t hour = 0;  // unix seconds / 3600
  std::int64_t count = 0;
  std::int64_t dollars = 0;
};

// One admin action as the trail keeps it.
struct AuditEntry {
  std::int64_t id = 0;      // 1, 2, 3, ... in the order the actions were recorded; set by add_audit
  std::int64_t at = 0;      // unix seconds
  std::string source;       // the path it came by: "console", "http" or "cli"
  std::string origin;       // from where: the peer's address, or user@host of the command line
  std::string verb;         // the admin verb ("ban", "course", ...) or the console's own action
  std::string arguments;    // the verb's words after it, as shown to people
  std::int32_t player = 0;  // the player it touched first; 0 for none
  std::string outcome;      // "ok", "refused" or "error"
  std::string detail;       // what changed, or why nothing did
};

struct CompetitionMember {
  std::int32_t code = 0;
  double start_value = 0.0;  // the member's score measure when the competition began
};

struct Competition {
  std::int64_t id = 0;
  std::int32_t creator = 0;
  std::int32_t kind = 0;  // 0: tap-sequence score, 1: bitcoin mined since the start
  std::int64_t started = 0;
  std::int64_t ends = 0;                   // unix seconds; running while now < ends and not stopped
  std::vector<CompetitionMember> members;  // the creator included
};

// The operations of one transaction. A database failure inside makes the transaction fail as a
// whole: every later call returns an empty result and Storage::transact rolls back and reports
// the error, so handlers need not check each call. Valid only inside the transact body that
// handed it out; do not keep a reference to it.
class StorageTx {
 public:
  virtual ~StorageTx() = default;

  virtual std::optional<Player> player(std::int32_t code) = 0;
  virtual std::optional<std::int32_t> code_of_install(std::string_view install) = 0;
  virtual std::optional<std::int32_t> code_of_name(std::string_view name) = 0;
  virtual std::optional<std::int32_t> code_of_company(std::string_view company) = 0;
  // The code and the install must be free: inserting a taken one is a database failure. Its
  // `seen` is its `created`.
  virtual void insert_player(const Player& player) = 0;
  // Writes every column except name and company, which are claimed below.
  virtual void update_player(const Player& player) = 0;
  // False when another player holds the name (the uniqueness lives in the database).
  virtual bool claim_name(std::int32_t code, std::string_view name) = 0;
  virtual bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) = 0;
  // Sets Player::seen.
  virtual void mark_seen(std::int32_t code, std::int64_t now) = 0;

  // Companies: a player has at most one, and no two hold one name.
  //
  // Founds the company of `code` (an existing player without one): claims `name` as its
  // Player::company with `logo`, and opens its books, founded at `founded` with capital 0. Both
  // happen or neither: false, with nothing changed, when another player's company holds the name.
  // The uniqueness is the database's own (a UNIQUE column), so of two transactions founding one
  // name at once exactly one succeeds, whatever the interleaving: the other returns false (it must
  // not be an error of the transaction, and must not leave the books opened).
  virtual bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                             std::int64_t founded) = 0;
  // The books of the company of `code`; nullopt when the player has none.
  virtual std::optional<CompanyBook> company_book(std::int32_t code) = 0;
  // Replaces the reported capital; nothing when `code` has no company.
  virtual void set_company_capital(std::int32_t code, std::int32_t capital) = 0;
  // The company at a place of the ranking, 1 the first: by reported capital, highest first; equal
  // capitals by founding time, earlier first; equal times by code, lower first. A total order, so
  // every place names one company and each company one place. nullopt for a place below 1 or past
  // the last company.
  virtual std::optional<RankedCompany> company_at_place(std::int64_t place) = 0;

  // The mirror of the player's own values, by the game's store key; texts as the game sent them.
  virtual std::optional<std::string> mirror(std::int32_t code, std::string_view key) = 0;
  virtual void set_mirror(std::int32_t code, std::string_view key, std::string_view value) = 0;
  virtual std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) = 0;

  // Server-wide values the operator sets (rate, ad network, minimum version, ...).
  virtual std::optional<std::string> setting(std::string_view key) = 0;
  virtual void set_setting(std::string_view key, std::string_view value) = 0;

  // Friendships are mutual; each side sees its friends in the order they were made.
  virtual std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) = 0;
  virtual bool are_friends(std::int32_t a, std::int32_t b) = 0;
  virtual void add_friends(std::int32_t a, std::int32_t b) = 0;
  // False when they were not friends.
  virtual bool remove_friends(std::int32_t a, std::int32_t b) = 0;
  // How many friends the player has: the number of slots friend_at() answers.
  virtual std::int32_t friend_count(std::int32_t code) = 0;

  // Friend requests are one-way: at most one waits from `from` to `to` (a request the other way
  // is a second, separate one). Adding a request that already waits is not a failure: it returns
  // false and changes nothing. The uniqueness is the database's (a unique key on the ordered
  // pair), so of two transactions adding the same request at once only one can commit.
  virtual bool add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) = 0;
  virtual bool has_friend_request(std::int32_t from, std::int32_t to) = 0;
  // False when no such request waited.
  virtual bool remove_friend_request(std::int32_t from, std::int32_t to) = 0;
  // The requests waiting for `to`, oldest first (equal times in the order they were added), at
  // most `limit` of them.
  virtual std::vector<FriendRequest> friend_requests_to(std::int32_t to, std::int32_t limit) = 0;
  // How many requests `from` has sent that still wait.
  virtual std::int32_t friend_requests_from(std::int32_t from) = 0;
  // A request of `from` that `decliner` declined, kept until `from` hears of it.
  virtual void add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) = 0;
  // The players who declined requests of `from`, oldest first, at most `limit` of them; those
  // returned are forgotten in the same transaction.
  virtual std::vector<std::int32_t> take_friend_declines(std::int32_t from, std::int32_t limit) = 0;
  // The requests `from` has sent that still wait, oldest first, at most `limit` of them.
  virtual std::vector<FriendRequest> friend_requests_sent(std::int32_t from,
                                                          std::int32_t limit) = 0;

  // Records a transfer made at `now` (unix seconds) and `micros` microseconds, and returns its
  // number: that moment in microseconds (now * kTransferNumbersPerSecond + micros), or one more
  // than the highest number any transfer to `to` in this database ever got (received or not)
  // when that is more. Numbers are unique per receiver and
  // the database enforces it: of two transactions numbering a transfer to one receiver at once,
  // at most one commits (a backend that lets both read the same highest number must fail the
  // second). So a transfer committed later always has a higher number than every transfer to
  // the same receiver committed before it, which the game's "highest number added" relies on;
  // and since the number follows the clock rather than the rows, that holds across a restore
  // too: a database restored from a backup of any age numbers its next transfers above every
  // number given before the restore, which the game may have recorded.
  virtual std::int64_t add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                                    std::int64_t now, std::int64_t micros) = 0;
  // The transfers to `to` not yet received, lowest number first, at most `limit` of them.
  // Reading them changes nothing: they stay waiting until receive_transfers().
  virtual std::vector<Transfer> waiting_transfers(std::int32_t to, std::int32_t limit) = 0;
  // Marks every transfer to `to` numbered up to `up_to` as received, for good; returns how many
  // were waiting. Numbers above `up_to`, including those not yet made, stay waiting.
  virtual std::int32_t receive_transfers(std::int32_t to, std::int64_t up_to) = 0;
  // The dollars of every transfer waiting for `to`, 0 when none: a sum the two calls above keep,
  // so reading it costs the same however many wait.
  virtual std::int64_t waiting_dollars(std::int32_t to) = 0;

  // The leaderboard: named players, more lifetime mined bitcoin (`profit`) first; of equal
  // values, the earlier `profit_reached` first; of those, the lower code. This order is the one
  // ranking rule: at_place() walks it and place_of() counts in it, and both must agree
  // (at_place(place_of(c))->code == c for every named player c).
  // 1 + the number of named players ranked ahead of `code` (ranked as if named when it has no
  // name); 0 for a code nobody holds.
  virtual std::int64_t place_of(std::int32_t code) = 0;
  // The named player at that place (1 for the first), or nullopt when nobody holds it.
  virtual std::optional<Ranked> at_place(std::int64_t place) = 0;

  // The operator's reads. None of them is on a game request's path.
  //
  // Named players whose name starts with `prefix`, ASCII letters of both compared without case
  // (other bytes as they are), ordered by that lower-case name and then by code; `limit` of them
  // after skipping `offset`. An empty prefix matches every named player.
  virtual std::vector<PlayerMatch> players_named(std::string_view prefix, std::int32_t limit,
                                                 std::int64_t offset) = 0;
  // The players with a code above `after`, lowest first, at most `limit`: a whole table is read
  // in pieces, each in a transaction of its own.
  virtual std::vector<PlayerRow> player_rows(std::int32_t after, std::int32_t limit) = 0;
  // The mirrored values of `keys` of the players with codes from `first` to `last`, by code and
  // then key. The keys are store keys (no comma, quote or backslash in them).
  virtual std::vector<MirrorRow> mirror_rows(std::int32_t first, std::int32_t last,
                                             const std::vector<std::string_view>& keys) = 0;
  // The transfers made from `since` (unix seconds) on, hour by hour, oldest first; hours without
  // a transfer are left out.
  virtual std::vector<TransferHour> transfer_hours(std::int64_t since) = 0;

  // The trail of admin actions. add_audit sets entry.id to the new entry's number.
  virtual void add_audit(AuditEntry& entry) = 0;
  // Entries numbered below `before` (0: from the newest), newest first, at most `limit`.
  virtual std::vector<AuditEntry> audit_entries(std::int64_t before, std::int32_t limit) = 0;

  virtual std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) = 0;
  virtual void insert_competition(const Competition& competition) = 0;
  virtual void stop_competition(std::int64_t id) = 0;

  // Every row of every table, in an order fixed by the rows' contents, one line each: two dumps
  // are equal exactly when the databases hold the same data (what the health probe writes is
  // none). For tests that compare a database
  // before and after; it reads everything, so no request handler calls it.
  virtual std::string dump() = 0;
};

enum class TxMode { Read, Write };

// A database. Thread-safe: transactions may be run from any thread; a backend serialises or
// isolates them as it needs.
class Storage {
 public:
  virtual ~Storage() = default;

  // Runs body in one transaction. body returns true to commit, false to roll back. Returns a
  // database error when the transaction could not run or commit (it is then rolled back).
  virtual std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) = 0;

  // The same transaction without waiting for it: body runs (perhaps on another thread, perhaps
  // more than once when a backend runs a conflicting transaction again), then done gets what
  // transact() would have returned, exactly once, after the commit or the rollback, on the thread
  // that finished the transaction. Nothing of body's work is visible to others before done runs
  // without an error. Both must stay callable until done has run. The default runs transact() on
  // the calling thread; a backend that commits many writes together takes a write into its next
  // batch and returns at once.
  using TxBody = std::function<bool(StorageTx&)>;
  using TxDone = std::function<void(std::error_code)>;
  // By value for the backends that keep both for a later batch; this default needs neither after.
  // NOLINTNEXTLINE(performance-unnecessary-value-param)
  virtual void transact_async(TxMode mode, TxBody body, TxDone done) { done(transact(mode, body)); }

  // The database's own message about the transaction that failed last on the calling thread (the
  // first line of it: no values of the request), for the log line of the failed request: read it
  // after transact() returned an error, or inside the done of transact_async(), which runs on
  // the thread that finished the transaction. Empty when the backend has none. Never for a
  // client: it names tables and constraints.
  virtual std::string failure_detail() const { return {}; }

  // Whether the database takes writes now, for the health and readiness probes: an error while
  // it does not. A backend commits a small write of its own, outside the data StorageTx reads
  // (so that a full disk, a file made read-only or a lost server shows), and also reports a
  // write transaction that failed in the last kWriteFailureMemory when no write transaction has
  // succeeded since (a full disk may still take the probe's small write). As slow as a write
  // transaction; call it no more than about once a second.
  virtual std::error_code check_health() = 0;
  static constexpr std::chrono::seconds kWriteFailureMemory{30};

  // Writes a copy of the whole database, as it was at one moment, to a new file at
  // `destination`, while other transactions (of this process or others) go on; the copy opens as
  // a database of this backend. The file appears whole or not at all. An error when destination
  // exists already or cannot be written, and std::errc::operation_not_supported for a backend that
  // keeps no file of its own (PostgreSQL: pg_dump makes its backups).
  virtual std::error_code backup(const std::string& destination) = 0;
};

}  // namespace homerig
