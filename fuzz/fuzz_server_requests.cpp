// The game server's request handling without sockets: limits, routing, form parsing, the access
// rules and every handler. Each input starts on an empty database as the migrations leave it (one
// in-memory database for the process, reset between inputs: fresh_database.h).
//
// Input: one request a line, "METHOD PATH INSTALL BODY" (INSTALL "-" for a request without the
// install secret); a line "+SECONDS" moves the server's clock on, and "@ VERB ARGS..." runs an
// admin verb, so friendships, bans and settings can come into play.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "admin/admin_verbs.h"
#include "config.h"
#include "fresh_database.h"
#include "fuzz_check.h"
#include "handlers/access.h"
#include "net/restore.h"
#include "service/game_service.h"
#include "wire/endpoints.h"
#include "wire/form_codec.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// Forwards every call and notes whether the transaction wrote anything.
class WatchedTx final : public StorageTx {
 public:
  explicit WatchedTx(StorageTx& inner) : in_(inner) {}
  bool wrote() const { return wrote_; }

  std::optional<Player> player(std::int32_t code) override { return in_.player(code); }
  std::optional<std::int32_t> code_of_install(std::string_view install) override {
    return in_.code_of_install(install);
  }
  std::optional<std::int32_t> code_of_name(std::string_view name) override {
    return in_.code_of_name(name);
  }
  std::optional<std::int32_t> code_of_company(std::string_view company) override {
    return in_.code_of_company(company);
  }
  void insert_player(const Player& player) override {
    write();
    in_.insert_player(player);
  }
  void update_player(const Player& player) override {
    write();
    in_.update_player(player);
  }
  bool claim_name(std::int32_t code, std::string_view name) override {
    write();
    return in_.claim_name(code, name);
  }
  bool claim_company(std::int32_t code, std::string_view company, std::int32_t logo) override {
    write();
    return in_.claim_company(code, company, logo);
  }
  bool found_company(std::int32_t code, std::string_view name, std::int32_t logo,
                     std::int64_t founded) override {
    write();
    return in_.found_company(code, name, logo, founded);
  }
  std::optional<CompanyBook> company_book(std::int32_t code) override {
    return in_.company_book(code);
  }
  void set_company_capital(std::int32_t code, std::int32_t capital) override {
    write();
    in_.set_company_capital(code, capital);
  }
  std::optional<RankedCompany> company_at_place(std::int64_t place) override {
    return in_.company_at_place(place);
  }
  std::optional<std::string> mirror(std::int32_t code, std::string_view key) override {
    return in_.mirror(code, key);
  }
  void set_mirror(std::int32_t code, std::string_view key, std::string_view value) override {
    write();
    in_.set_mirror(code, key, value);
  }
  std::vector<std::pair<std::string, std::string>> mirror_all(std::int32_t code) override {
    return in_.mirror_all(code);
  }
  std::optional<std::string> setting(std::string_view key) override { return in_.setting(key); }
  void set_setting(std::string_view key, std::string_view value) override {
    write();
    in_.set_setting(key, value);
  }
  std::optional<std::int32_t> friend_at(std::int32_t code, std::int32_t slot) override {
    return in_.friend_at(code, slot);
  }
  bool are_friends(std::int32_t a, std::int32_t b) override { return in_.are_friends(a, b); }
  void add_friends(std::int32_t a, std::int32_t b) override {
    write();
    in_.add_friends(a, b);
  }
  bool remove_friends(std::int32_t a, std::int32_t b) override {
    write();
    return in_.remove_friends(a, b);
  }
  std::int32_t friend_count(std::int32_t code) override { return in_.friend_count(code); }
  bool add_friend_request(std::int32_t from, std::int32_t to, std::int64_t now) override {
    write();
    return in_.add_friend_request(from, to, now);
  }
  bool has_friend_request(std::int32_t from, std::int32_t to) override {
    return in_.has_friend_request(from, to);
  }
  bool remove_friend_request(std::int32_t from, std::int32_t to) override {
    write();
    return in_.remove_friend_request(from, to);
  }
  std::vector<FriendRequest> friend_requests_to(std::int32_t to, std::int32_t limit) override {
    return in_.friend_requests_to(to, limit);
  }
  std::int32_t friend_requests_from(std::int32_t from) override {
    return in_.friend_requests_from(from);
  }
  void add_friend_decline(std::int32_t from, std::int32_t decliner, std::int64_t now) override {
    write();
    in_.add_friend_decline(from, decliner, now);
  }
  std::vector<std::int32_t> take_friend_declines(std::int32_t from, std::int32_t limit) override {
    write();
    return in_.take_friend_declines(from, limit);
  }
  std::int64_t add_transfer(std::int32_t from, std::int32_t to, std::int64_t amount,
                            std::int64_t now) override {
    write();
    return in_.add_transfer(from, to, amount, now);
  }
  std::vector<Transfer> waiting_transfers(std::int32_t to, std::int32_t limit) override {
    return in_.waiting_transfers(to, limit);
  }
  std::int32_t receive_transfers(std::int32_t to, std::int64_t up_to) override {
    write();
    return in_.receive_transfers(to, up_to);
  }
  std::int64_t place_of(std::int32_t code) override { return in_.place_of(code); }
  std::optional<Ranked> at_place(std::int64_t place) override { return in_.at_place(place); }
  std::optional<Competition> running_competition(std::int32_t code, std::int64_t now) override {
    return in_.running_competition(code, now);
  }
  void insert_competition(const Competition& competition) override {
    write();
    in_.insert_competition(competition);
  }
  void stop_competition(std::int64_t id) override {
    write();
    in_.stop_competition(id);
  }
  std::string dump() override { return in_.dump(); }

 private:
  void write() { wrote_ = true; }
  StorageTx& in_;
  bool wrote_ = false;
};

// A route marked read-only must not write: a database that runs such transactions read-only
// (several server instances on one PostgreSQL) would refuse the request.
class WatchedStorage final : public Storage {
 public:
  explicit WatchedStorage(Storage& inner) : in_(inner) {}
  std::error_code transact(TxMode mode, const std::function<bool(StorageTx&)>& body) override {
    return in_.transact(mode, [&](StorageTx& tx) {
      WatchedTx watched(tx);
      const bool keep = body(watched);
      FUZZ_CHECK(mode == TxMode::Write || !watched.wrote(),
                 "a read-only route wrote: " + fuzz::quoted(line_));
      return keep;
    });
  }
  std::error_code check_health() override { return in_.check_health(); }
  std::error_code backup(const std::string& destination) override {
    return in_.backup(destination);
  }
  std::string line_;  // the request being handled, for the report (quoted only then)

 private:
  Storage& in_;
};

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

// The restore reply the server writes is what the game's restore reads: 24 fields, each a number
// the game can read, unless the mirror holds a computer or house the game has no such thing for.
void check_restore_reply(Storage& storage, const HttpIn& request, const std::string& reply,
                         const std::string& line) {
  const auto fields = split_list(reply);
  FUZZ_CHECK(fields.size() == kRestoreFields, line + " -> " + fuzz::quoted(reply));
  const auto form = decode_form(request.body, {1u << 20, 1u << 20});
  const auto code = form ? code_field(*form) : std::nullopt;
  FUZZ_CHECK(code.has_value(), line);
  std::optional<Player> player;
  storage.transact(TxMode::Read, [&](StorageTx& tx) {
    player = tx.player(*code);
    return true;
  });
  FUZZ_CHECK(player.has_value(), line);
  if (read_restore(reply, player->decimal)) return;
  const auto tier = read_int(fields[0]);
  const auto house = read_int(fields[9]);
  const bool outside = !tier || *tier < 0 || *tier > 20 || !house || *house < 0 || *house > 5;
  FUZZ_CHECK(outside, line + " -> unreadable restore " + fuzz::quoted(reply) + " with separator '" +
                          std::string(1, player->decimal) + "'");
}

// What every input shares, made on the first one: the database, reset before each input, and the
// service over it. The service keeps nothing from one input that changes an answer to the next:
// its limits by time are off, and its metrics only count.
struct Server {
  Server() : service(storage, game_limits(unlimited()), metrics, nullptr) {
    service.unix_now = [this] { return now; };
  }
  static ServerConfig unlimited() {
    ServerConfig config;
    config.rate_per_code = 0;  // limits by time would make a run depend on the machine's speed
    config.rate_per_address = 0;
    return config;
  }

  fuzz::FreshDatabase database{"fuzz_server_requests"};
  WatchedStorage storage{database.storage()};
  Metrics metrics;
  GameService service;
  std::int64_t now = 0;
};

void run(std::string_view input) {
  static Server server;
  server.database.reset();
  server.now = 1'700'000'000;
  Storage& database = server.database.storage();

  while (!input.empty()) {
    const auto end = input.find('\n');
    const std::string line(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    if (line.empty()) continue;
    if (line[0] == '+') {
      const auto seconds = read_int(std::string_view(line).substr(1));
      if (seconds && *seconds > 0) server.now += *seconds;
      continue;
    }
    if (line[0] == '@') {
      const auto verb = words(std::string_view(line).substr(1));
      if (!verb.empty()) (void)run_admin_verb(database, verb);
      continue;
    }
    // METHOD PATH INSTALL BODY, the body running to the end of the line.
    HttpIn request;
    std::string_view rest = line;
    const auto take = [&rest] {
      const auto cut = rest.find(' ');
      std::string word(rest.substr(0, cut));
      rest.remove_prefix(cut == std::string_view::npos ? rest.size() : cut + 1);
      return word;
    };
    request.method = take();
    request.target = take();
    request.install = take();
    if (request.install == "-") request.install.clear();
    request.body = std::string(rest);
    request.peer = "127.0.0.1";
    server.storage.line_ = line;

    const HttpOut out = server.service.handle(request);
    // A healthy database never fails a request, and no limit by time is on.
    FUZZ_CHECK(out.status == 200 || (out.status >= 400 && out.status < 500 && out.status != 429),
               std::to_string(out.status) + " " + out.body + " for " + fuzz::quoted(line));
    const std::string path = request.target.substr(0, request.target.find('?'));
    if (out.status == 200 && path == "/GetAll.php")
      check_restore_reply(database, request, out.body, fuzz::quoted(line));
    // The lists the game reads whole or not at all.
    if (out.status == 200 && path == paths::kTransfersWaiting)
      FUZZ_CHECK(decode_transfers(out.body).has_value(), fuzz::quoted(line) + " -> " + out.body);
    if (out.status == 200 && path == paths::kFriendRequests)
      FUZZ_CHECK(decode_requests(out.body).has_value(), fuzz::quoted(line) + " -> " + out.body);
  }
}

}  // namespace
}  // namespace homerig

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  homerig::run(std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
