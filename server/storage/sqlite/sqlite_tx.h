#pragma once
// The operations of one SQLite transaction. SqliteStorage::transact opens the transaction, hands
// this to the body, and commits or rolls back by its failure().

#include <memory>

#include "storage/rank_index.h"
#include "storage/sqlite/sqlite_connection.h"
#include "storage/storage.h"

namespace homerig {

class SqliteTx final : public StorageTx {
 public:
  // connection, ranks and rank_changes must outlive the transaction, and the connection be used
  // by nothing else meanwhile. ranks is the committed leaderboard; the players whose place this
  // transaction (and the transactions before it in the same batch) changed are noted in
  // rank_changes, and their places read from the database until they are committed and handed
  // to the index (pending_ranks()).
  SqliteTx(SqliteConnection& connection, const RankIndex& ranks,
           std::vector<std::int32_t>& rank_changes)
      : connection_(connection), ranks_(ranks), rank_changes_(rank_changes) {}

  // The first SQLite failure of the transaction; SQLITE_OK while there was none. After one, every
  // operation returns an empty result without touching the database.
  int failure() const { return failure_; }

  // The leaderboard state, as of now in this transaction, of every player whose name or value it
  // changed: what the index is to hold once the transaction commits.
  std::vector<RankOverride> pending_ranks();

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
  template <typename... Args>
  Query query(const char* sql, const Args&... args);
  std::optional<std::int32_t> code_where(const char* sql, std::string_view value);
  // The code `sql` finds with the name as ?1 and its key (name_key.h) as ?2.
  std::optional<std::int32_t> code_by_name(const char* sql, std::string_view name);
  void note_rank_change(std::int32_t code);
  std::optional<RankOverride> rank_row(std::int32_t code);

  SqliteConnection& connection_;
  const RankIndex& ranks_;
  std::vector<std::int32_t>& rank_changes_;
  int failure_ = SQLITE_OK;
  // The install the row of install_code_ holds as of now in this transaction, as player(),
  // insert_player() or update_player() last saw it; code 0 is nobody's.
  std::int32_t install_code_ = 0;
  std::string install_;
};

}  // namespace homerig
