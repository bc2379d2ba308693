#pragma once
// The operations of one PostgreSQL transaction. PgStorage::transact opens the transaction, hands
// this to the body, and commits, retries or rolls back by its failure().

#include <pqxx/transaction_base>
#include <string>
#include <vector>

#include "storage/rank_index.h"
#include "storage/storage.h"

namespace homerig {

// The channel on which PgTx::publish_ranks tells every instance of a committed change of the
// leaderboard, and on which PgStorage listens for them.
inline constexpr const char* kRankChannel = "homerig_ranks";

// How a transaction's first failure is to be handled.
enum class PgFailure {
  None,
  Retry,  // a conflict with a concurrent transaction: running the whole body again settles it
  Lost,   // the connection broke before the commit: nothing was kept
  Fatal,  // anything else: the request fails
};

class PgTx final : public StorageTx {
 public:
  // tx and ranks must outlive this. ranks is the committed leaderboard this instance knows; the
  // transaction's own changes are read from the database until they are committed.
  PgTx(pqxx::transaction_base& tx, const RankIndex& ranks)
      : tx_(tx), ranks_(ranks), rank_changes_(own_rank_changes_) {}
  // One request of several in one transaction: rank_changes holds the players whose place the
  // requests before it changed, and gets this one's; it must outlive this. Before the request's
  // first statement that changes something, the transaction takes the savepoint kSavepoint, so
  // that the request alone can be rolled back (saved() tells whether it was taken): a request
  // that only reads leaves nothing to roll back, and costs no round trip for a savepoint.
  static constexpr const char* kSavepoint = "request";
  PgTx(pqxx::transaction_base& tx, const RankIndex& ranks, std::vector<std::int32_t>& rank_changes,
       bool savepoint_before_write)
      : tx_(tx),
        ranks_(ranks),
        rank_changes_(rank_changes),
        savepoint_before_write_(savepoint_before_write) {}
  bool saved() const { return saved_; }

  PgFailure failure() const { return failure_; }
  const std::string& failure_text() const { return failure_text_; }

  // Gives every player whose place this transaction changed the next rank version, and sends
  // the other instances a notification of the change, delivered at the commit. What the index
  // is to hold once the transaction commits, each with its version.
  struct VersionedRank {
    RankOverride rank;
    std::int64_t version = 0;
  };
  std::vector<VersionedRank> publish_ranks();

  std::optional<Player> player(std::int32_t code) override;
  std::optional<std::int32_t> code_of_install(std::string_view install) override;
  std::optional<std::int32_t> code_of_name(std::string_view name) override;
  std::optional<std::int32_t> code_of_company(std::string_view company) override;
  void insert_player(const Player& player) override;
  void update_player(const Player& player) override;
  bool claim_name(std::int32_t code, std::string_view name) override;
  bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) override;
  void mark_seen(std::int32_t code, std::int64_t now) override;
  bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                     std::int64_t founded) override;
  std::optional<CompanyBook> company_book(std::int32_t code) override;
  void set_company_capital(std::int32_t code, std::int32_t capital) override;
  std::optional<RankedCompany> company_at_place(std::int64_t place) override;

  std::optional<std::string> mirror(std::int32_t code, std::string_view key) override;
  void set_mirror(std::int32_t code, std::string_view key, std::string_view value) override;
  std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) override;

  std::optional<std::string> setting(std::string_view key) override;
  void set_setting(std::string_view key, std::string_view value) override;

  std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) override;
  bool are_friends(std::int32_t a, std::int32_t b) override;
  void add_friends(std::int32_t a, std::int32_t b) override;
  bool remove_friends(std::int32_t a, std::int32_t b) override;
  std::int32_t friend_count(std::int32_t code) override;

  bool add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) override;
  bool has_friend_request(std::int32_t from, std::int32_t to) override;
  bool remove_friend_request(std::int32_t from, std::int32_t to) override;
  std::vector<FriendRequest> friend_requests_to(std::int32_t to, std::int32_t limit) override;
  std::int32_t friend_requests_from(std::int32_t from) override;
  std::vector<FriendRequest> friend_requests_sent(std::int32_t from, std::int32_t limit) override;
  void add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) override;
  std::vector<std::int32_t> take_friend_declines(std::int32_t from, std::int32_t limit) override;

  std::int64_t add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                            std::int64_t now, std::int64_t micros) override;
  std::vector<Transfer> waiting_transfers(std::int32_t to, std::int32_t limit) override;
  std::int32_t receive_transfers(std::int32_t to, std::int64_t up_to) override;
  std::int64_t waiting_dollars(std::int32_t to) override;

  std::int64_t place_of(std::int32_t code) override;
  std::optional<Ranked> at_place(std::int64_t place) override;

  std::vector<PlayerMatch> players_named(std::string_view prefix, std::int32_t limit,
                                         std::int64_t offset) override;
  std::vector<PlayerRow> player_rows(std::int32_t after, std::int32_t limit) override;
  std::vector<MirrorRow> mirror_rows(std::int32_t first, std::int32_t last,
                                     const std::vector<std::string_view>& keys) override;
  std::vector<TransferHour> transfer_hours(std::int64_t since) override;
  void add_audit(AuditEntry& entry) override;
  std::vector<AuditEntry> audit_entries(std::int64_t before, std::int32_t limit) override;

  std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) override;
  void insert_competition(const Competition& competition) override;
  void stop_competition(std::int64_t id) override;

  std::string dump() override;

 private:
  // Runs one statement; after the transaction's first failure, runs nothing and gives an empty
  // result. `conflict_retries`: a unique violation here means a concurrent transaction took the
  // same value first, and running the body again gives the refusal its own read then sees.
  template <typename... Args>
  pqxx::result run_as(bool conflict_retries, const std::string& sql, Args&&... args);
  template <typename... Args>
  pqxx::result run(const std::string& sql, Args&&... args) {
    return run_as(false, sql, std::forward<Args>(args)...);
  }
  // A statement whose unique violation means a concurrent transaction won the race.
  template <typename... Args>
  pqxx::result run_racing(const std::string& sql, Args&&... args) {
    return run_as(true, sql, std::forward<Args>(args)...);
  }
  void fail(PgFailure kind, const std::string& text);
  // The code of the player found by `sql` with `value` as $1.
  std::optional<std::int32_t> code_where(const std::string& sql, std::string_view value);
  // The code `sql` finds with the name as $1 and its key (name_key.h) as $2.
  std::optional<std::int32_t> code_by_name(const std::string& sql, std::string_view name);
  void note_rank_change(std::int32_t code, bool named, double profit, std::int64_t reached);
  std::optional<RankOverride> rank_row(std::int32_t code);
  std::vector<RankOverride> pending_ranks();

  pqxx::transaction_base& tx_;
  const RankIndex& ranks_;
  std::vector<std::int32_t> own_rank_changes_;
  std::vector<std::int32_t>& rank_changes_;
  const bool savepoint_before_write_ = false;
  bool saved_ = false;
  PgFailure failure_ = PgFailure::None;
  std::string failure_text_;
};

}  // namespace homerig
