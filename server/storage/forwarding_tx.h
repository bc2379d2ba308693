/*
 * Wraps a storage transaction so that a derived class can observe or block its calls in one place.
 * Each override names its access, Read or Write, and puts the real call in a lambda; forward()
 * asks pass() first and then either runs the lambda on the inner transaction or returns an empty
 * value. No results are kept here, so what a caller sees comes straight from the inner transaction
 * unless pass() said no.
 */
#pragma once
// A transaction that hands every call on to another one: the base of decorators that watch or
// break a real transaction (the tests' failing storage, the fuzzer's check of read-only routes).
// A decorator overrides pass(), which sees each call first, and no more.

#include "storage/storage.h"

namespace homerig {

// A method added to StorageTx needs an override here with the right access. A pure virtual left
// out makes this class abstract, which the compiler reports; one with a body would run that body
// and skip both pass() and the inner transaction.
class ForwardingTx : public StorageTx {
 public:
  // `inner` must outlive this.
  explicit ForwardingTx(StorageTx& inner) : in_(inner) {}

  // The pattern of the methods below: the lambda refers to the arguments instead of copying them,
  // which is fine because forward() runs it before it returns. A blocked call gives nullopt here,
  // so the caller cannot tell it from an inner transaction that returned nullopt.
  std::optional<Player> player(std::int32_t code) override {
    return forward(Access::Read, [&] { return in_.player(code); });
  }
  std::optional<std::int32_t> code_of_install(std::string_view install) override {
    return forward(Access::Read, [&] { return in_.code_of_install(install); });
  }
  std::optional<std::int32_t> code_of_name(std::string_view name) override {
    return forward(Access::Read, [&] { return in_.code_of_name(name); });
  }
  std::optional<std::int32_t> code_of_company(std::string_view company) override {
    return forward(Access::Read, [&] { return in_.code_of_company(company); });
  }
  // A call without a result leaves its caller no sign that it was blocked; a decorator that needs
  // one has to record it in pass().
  void insert_player(const Player& player) override {
    forward(Access::Write, [&] { in_.insert_player(player); });
  }
  void update_player(const Player& player) override {
    forward(Access::Write, [&] { in_.update_player(player); });
  }
  // Counts as a write although only a time is passed along, so a route that calls it does not pass
  // as read-only.
  void mark_seen(std::int32_t code, std::int64_t now) override {
    forward(Access::Write, [&] { in_.mark_seen(code, now); });
  }
  // When writes are blocked this returns false, the same answer as a false from the inner
  // transaction, and the caller goes on as for that.
  bool claim_name(std::int32_t code, std::string_view name) override {
    return forward(Access::Write, [&] { return in_.claim_name(code, name); });
  }
  bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) override {
    return forward(Access::Write, [&] { return in_.claim_company(code, company, logo); });
  }
  std::optional<std::string> mirror(std::int32_t code, std::string_view key) override {
    return forward(Access::Read, [&] { return in_.mirror(code, key); });
  }
  void set_mirror(std::int32_t code, std::string_view key, std::string_view value) override {
    forward(Access::Write, [&] { in_.set_mirror(code, key, value); });
  }
  std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) override {
    return forward(Access::Read, [&] { return in_.mirror_all(code); });
  }
  std::optional<std::string> setting(std::string_view key) override {
    return forward(Access::Read, [&] { return in_.setting(key); });
  }
  void set_setting(std::string_view key, std::string_view value) override {
    forward(Access::Write, [&] { in_.set_setting(key, value); });
  }
  std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) override {
    return forward(Access::Read, [&] { return in_.friend_at(code, slot); });
  }
  // Blocked reads answer false as well, so with them shut off no two players count as friends.
  bool are_friends(std::int32_t a, std::int32_t b) override {
    return forward(Access::Read, [&] { return in_.are_friends(a, b); });
  }
  void add_friends(std::int32_t a, std::int32_t b) override {
    forward(Access::Write, [&] { in_.add_friends(a, b); });
  }
  bool remove_friends(std::int32_t a, std::int32_t b) override {
    return forward(Access::Write, [&] { return in_.remove_friends(a, b); });
  }
  // A write, not a lookup, whatever the name suggests; company_book() below is passed as a read.
  bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                     std::int64_t founded) override {
    return forward(Access::Write, [&] { return in_.found_company(code, name, logo, founded); });
  }
  std::optional<CompanyBook> company_book(std::int32_t code) override {
    return forward(Access::Read, [&] { return in_.company_book(code); });
  }
  void set_company_capital(std::int32_t code, std::int32_t capital) override {
    forward(Access::Write, [&] { in_.set_company_capital(code, capital); });
  }
  std::optional<RankedCompany> company_at_place(std::int64_t place) override {
    return forward(Access::Read, [&] { return in_.company_at_place(place); });
  }
  std::int32_t friend_count(std::int32_t code) override {
    return forward(Access::Read, [&] { return in_.friend_count(code); });
  }
  bool add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) override {
    return forward(Access::Write, [&] { return in_.add_friend_request(from, to, now); });
  }
  bool has_friend_request(std::int32_t from, std::int32_t to) override {
    return forward(Access::Read, [&] { return in_.has_friend_request(from, to); });
  }
  bool remove_friend_request(std::int32_t from, std::int32_t to) override {
    return forward(Access::Write, [&] { return in_.remove_friend_request(from, to); });
  }
  std::vector<FriendRequest> friend_requests_to(std::int32_t to, std::int32_t limit) override {
    return forward(Access::Read, [&] { return in_.friend_requests_to(to, limit); });
  }
  void add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) override {
    forward(Access::Write, [&] { in_.add_friend_decline(from, decliner, now); });
  }
  // Hands back a list like the reads around it but is classed as a write, so a decorator that
  // blocks only writes makes this list empty while friend_requests_sent() still reaches the inner
  // transaction.
  std::vector<std::int32_t> take_friend_declines(std::int32_t from, std::int32_t limit) override {
    return forward(Access::Write, [&] { return in_.take_friend_declines(from, limit); });
  }
  std::int32_t friend_requests_from(std::int32_t from) override {
    return forward(Access::Read, [&] { return in_.friend_requests_from(from); });
  }
  std::vector<FriendRequest> friend_requests_sent(std::int32_t from, std::int32_t limit) override {
    return forward(Access::Read, [&] { return in_.friend_requests_sent(from, limit); });
  }
  // A blocked call returns 0 in place of the inner transaction's number.
  std::int64_t add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                            std::int64_t now, std::int64_t micros) override {
    return forward(Access::Write, [&] { return in_.add_transfer(from, to, amount, now, micros); });
  }
  std::vector<Transfer> waiting_transfers(std::int32_t to, std::int32_t limit) override {
    return forward(Access::Read, [&] { return in_.waiting_transfers(to, limit); });
  }
  // A write as well, unlike waiting_transfers() and waiting_dollars() beside it: a route that
  // calls it needs TxMode::Write, or a check of read-only routes built on pass() will see a write.
  std::int32_t receive_transfers(std::int32_t to, std::int64_t up_to) override {
    return forward(Access::Write, [&] { return in_.receive_transfers(to, up_to); });
  }
  std::int64_t waiting_dollars(std::int32_t to) override {
    return forward(Access::Read, [&] { return in_.waiting_dollars(to); });
  }
  std::int64_t place_of(std::int32_t code) override {
    return forward(Access::Read, [&] { return in_.place_of(code); });
  }
  std::optional<Ranked> at_place(std::int64_t place) override {
    return forward(Access::Read, [&] { return in_.at_place(place); });
  }
  std::vector<PlayerMatch> players_named(std::string_view prefix, std::int32_t limit,
                                         std::int64_t offset) override {
    return forward(Access::Read, [&] { return in_.players_named(prefix, limit, offset); });
  }
  std::vector<PlayerRow> player_rows(std::int32_t after, std::int32_t limit) override {
    return forward(Access::Read, [&] { return in_.player_rows(after, limit); });
  }
  // The keys are views and are handed on as they are, so the texts behind them must stay alive
  // during the call.
  std::vector<MirrorRow> mirror_rows(std::int32_t first, std::int32_t last,
                                     const std::vector<std::string_view>& keys) override {
    return forward(Access::Read, [&] { return in_.mirror_rows(first, last, keys); });
  }
  std::vector<TransferHour> transfer_hours(std::int64_t since) override {
    return forward(Access::Read, [&] { return in_.transfer_hours(since); });
  }
  // The entry is passed by a reference that is not const, so the inner transaction may change the
  // caller's object. When the call is blocked, the entry stays just as the caller filled it in.
  void add_audit(AuditEntry& entry) override {
    forward(Access::Write, [&] { in_.add_audit(entry); });
  }
  std::vector<AuditEntry> audit_entries(std::int64_t before, std::int32_t limit) override {
    return forward(Access::Read, [&] { return in_.audit_entries(before, limit); });
  }
  std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) override {
    return forward(Access::Read, [&] { return in_.running_competition(code, now); });
  }
  void insert_competition(const Competition& competition) override {
    forward(Access::Write, [&] { in_.insert_competition(competition); });
  }
  void stop_competition(std::int64_t id) override {
    forward(Access::Write, [&] { in_.stop_competition(id); });
  }
  // Blocked, it gives an empty text and not an error, so a comparison of two dumps should not run
  // through a decorator that stops reads.
  std::string dump() override {
    return forward(Access::Read, [&] { return in_.dump(); });
  }

 protected:
  // Whether a call only reads or may write; dump() reads.
  enum class Access { Read, Write };
  // Called before each call. False: the call does not reach the inner transaction and returns
  // its empty result (nullopt, false, 0, nothing), as the calls of a failed database do.
  virtual bool pass(Access) { return true; }

 private:
  // The return type is that of the lambda, and a blocked call returns a value-initialised one:
  // nullopt for an optional, false for a bool, 0 for a number, an empty vector or string. For void
  // the same expression is void(), which may be returned, so one template serves both kinds of
  // method. pass() runs once per call and before it; if it throws, the inner transaction is not
  // touched.
  template <typename F>
  auto forward(Access access, F&& call) -> decltype(call()) {
    if (!pass(access)) return decltype(call())();
    return call();
  }

  // Not owned: destroying the decorator leaves the inner transaction as it is. It is private, so a
  // derived class reaches it through the methods above, and thus through pass(), unless it keeps a
  // reference of its own.
  StorageTx& in_;
};

}  // namespace homerig
