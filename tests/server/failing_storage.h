#pragma once
// A storage that breaks down at its Nth call: it wraps a real one and counts every transact, every
// StorageTx call and every commit; from the Nth on it behaves as a database failure does (see
// StorageTx): calls return empty results without reaching the real storage, the real transaction
// is rolled back, and transact reports an error.

#include <functional>
#include <string>
#include <system_error>

#include "storage/storage.h"

namespace homerig {

class FailingStorage final : public Storage {
 public:
  // fail_from: the number of the first call that fails, counting from 1. inner must outlive this.
  FailingStorage(Storage& inner, int fail_from) : inner_(inner), fail_from_(fail_from) {}

  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override;
  // Counted as one call each, like transact.
  std::error_code check_health() override {
    return fails_now() ? std::make_error_code(std::errc::io_error) : inner_.check_health();
  }
  std::error_code backup(const std::string& destination) override {
    return fails_now() ? std::make_error_code(std::errc::io_error) : inner_.backup(destination);
  }

  // Calls counted so far; below fail_from when none failed.
  int calls() const { return calls_; }

  // Counts one call; true when it is to fail.
  bool fails_now() { return ++calls_ >= fail_from_; }

 private:
  Storage& inner_;
  const int fail_from_;
  int calls_ = 0;
};

class FailingTx final : public StorageTx {
 public:
  FailingTx(StorageTx& inner, FailingStorage& owner) : in_(inner), owner_(owner) {}

  bool failed() const { return failed_; }

  std::optional<Player> player(std::int32_t code) override {
    return call([&] { return in_.player(code); });
  }
  std::optional<std::int32_t> code_of_install(std::string_view install) override {
    return call([&] { return in_.code_of_install(install); });
  }
  std::optional<std::int32_t> code_of_name(std::string_view name) override {
    return call([&] { return in_.code_of_name(name); });
  }
  std::optional<std::int32_t> code_of_company(std::string_view company) override {
    return call([&] { return in_.code_of_company(company); });
  }
  void insert_player(const Player& player) override {
    call([&] { in_.insert_player(player); });
  }
  void update_player(const Player& player) override {
    call([&] { in_.update_player(player); });
  }
  bool claim_name(std::int32_t code, std::string_view name) override {
    return call([&] { return in_.claim_name(code, name); });
  }
  bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) override {
    return call([&] { return in_.claim_company(code, company, logo); });
  }
  std::optional<std::string> mirror(std::int32_t code, std::string_view key) override {
    return call([&] { return in_.mirror(code, key); });
  }
  void set_mirror(std::int32_t code, std::string_view key, std::string_view value) override {
    call([&] { in_.set_mirror(code, key, value); });
  }
  std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) override {
    return call([&] { return in_.mirror_all(code); });
  }
  std::optional<std::string> setting(std::string_view key) override {
    return call([&] { return in_.setting(key); });
  }
  void set_setting(std::string_view key, std::string_view value) override {
    call([&] { in_.set_setting(key, value); });
  }
  std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) override {
    return call([&] { return in_.friend_at(code, slot); });
  }
  bool are_friends(std::int32_t a, std::int32_t b) override {
    return call([&] { return in_.are_friends(a, b); });
  }
  void add_friends(std::int32_t a, std::int32_t b) override {
    call([&] { in_.add_friends(a, b); });
  }
  bool remove_friends(std::int32_t a, std::int32_t b) override {
    return call([&] { return in_.remove_friends(a, b); });
  }
  bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                     std::int64_t founded) override {
    return call([&] { return in_.found_company(code, name, logo, founded); });
  }
  std::optional<CompanyBook> company_book(std::int32_t code) override {
    return call([&] { return in_.company_book(code); });
  }
  void set_company_capital(std::int32_t code, std::int32_t capital) override {
    call([&] { in_.set_company_capital(code, capital); });
  }
  std::optional<RankedCompany> company_at_place(std::int64_t place) override {
    return call([&] { return in_.company_at_place(place); });
  }
  std::int32_t friend_count(std::int32_t code) override {
    return call([&] { return in_.friend_count(code); });
  }
  bool add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) override {
    return call([&] { return in_.add_friend_request(from, to, now); });
  }
  bool has_friend_request(std::int32_t from, std::int32_t to) override {
    return call([&] { return in_.has_friend_request(from, to); });
  }
  bool remove_friend_request(std::int32_t from, std::int32_t to) override {
    return call([&] { return in_.remove_friend_request(from, to); });
  }
  std::vector<FriendRequest> friend_requests_to(std::int32_t to, std::int32_t limit) override {
    return call([&] { return in_.friend_requests_to(to, limit); });
  }
  std::int32_t friend_requests_from(std::int32_t from) override {
    return call([&] { return in_.friend_requests_from(from); });
  }
  void add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) override {
    call([&] { in_.add_friend_decline(from, decliner, now); });
  }
  std::vector<std::int32_t> take_friend_declines(std::int32_t from, std::int32_t limit) override {
    return call([&] { return in_.take_friend_declines(from, limit); });
  }
  std::int64_t add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                            std::int64_t now) override {
    return call([&] { return in_.add_transfer(from, to, amount, now); });
  }
  std::vector<Transfer> waiting_transfers(std::int32_t to, std::int32_t limit) override {
    return call([&] { return in_.waiting_transfers(to, limit); });
  }
  std::int32_t receive_transfers(std::int32_t to, std::int64_t up_to) override {
    return call([&] { return in_.receive_transfers(to, up_to); });
  }
  std::int64_t place_of(std::int32_t code) override {
    return call([&] { return in_.place_of(code); });
  }
  std::optional<Ranked> at_place(std::int64_t place) override {
    return call([&] { return in_.at_place(place); });
  }
  std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) override {
    return call([&] { return in_.running_competition(code, now); });
  }
  void insert_competition(const Competition& competition) override {
    call([&] { in_.insert_competition(competition); });
  }
  void stop_competition(std::int64_t id) override {
    call([&] { in_.stop_competition(id); });
  }
  std::string dump() override {
    return call([&] { return in_.dump(); });
  }

 private:
  // The call forwarded, or the empty result of a failed database.
  template <typename F>
  auto call(F&& forward) -> decltype(forward()) {
    if (failed_ || owner_.fails_now()) {
      failed_ = true;
      return decltype(forward())();
    }
    return forward();
  }

  StorageTx& in_;
  FailingStorage& owner_;
  bool failed_ = false;
};

inline std::error_code FailingStorage::transact(TxMode mode,
                                                const std::function<bool(StorageTx&)>& body) {
  const auto failure = std::make_error_code(std::errc::io_error);
  if (fails_now()) return failure;  // as a database that cannot begin
  bool failed = false;
  const auto error = inner_.transact(mode, [&](StorageTx& tx) {
    FailingTx failing(tx, *this);
    const bool keep = body(failing);
    failed = failing.failed();
    if (failed || !keep) return false;
    failed = fails_now();  // the commit
    return !failed;
  });
  if (error) return error;
  return failed ? failure : std::error_code();
}

}  // namespace homerig
