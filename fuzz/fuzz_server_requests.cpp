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
#include "storage/forwarding_tx.h"
#include "wire/endpoints.h"
#include "wire/form_codec.h"
#include "wire/social_lists.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

// Forwards every call and notes whether the transaction wrote anything.
class WatchedTx final : public ForwardingTx {
 public:
  explicit WatchedTx(StorageTx& inner) : ForwardingTx(inner) {}
  bool wrote() const { return wrote_; }

 private:
  bool pass(Access access) override {
    if (access == Access::Write) wrote_ = true;
    return true;
  }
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
  std::string failure_detail() const override { return in_.failure_detail(); }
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
  Server() : service(storage, unlimited().game, metrics, nullptr) {
    service.unix_micros = [this] { return now * kTransferNumbersPerSecond; };
  }
  static ServerConfig unlimited() {
    ServerConfig config;
    config.game.rate_per_code = 0;  // limits by time would make a run depend on the machine's speed
    config.game.rate_per_address = 0;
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
