// The operator's reads and the trail of admin actions, checked through the StorageTx interface on
// every backend of storage_backends.h.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "storage_backends.h"

namespace homerig {
namespace {

// Runs one set of expectations about names, player pieces, mirror rows, transfer hours, friend
// requests and audit entries against each storage backend. A test first fills the storage inside
// `write`, then copies what it needs out of a `read` transaction into plain vectors or tuples, and
// compares those after the transaction has returned. Since whole vectors are mostly compared, the
// order of the rows is checked along with their content. The two helpers of the fixture create
// players and turn a name search into a list of codes.
class ConsoleStorage : public StorageTest {
 protected:
  // A player created at `created`, named when name is not empty.
  void player(std::int32_t code, const std::string& name, std::int64_t created = 1000) {
    write([&](StorageTx& tx) {
      Player p;
      p.code = code;
      p.install = "install-" + std::to_string(code);
      p.created = created;
      tx.insert_player(p);
      if (!name.empty()) {
        // A failed ASSERT returns from this lambda only, so the test that called `player` still
        // goes on. The row is inserted before the name is claimed for its code.
        ASSERT_TRUE(tx.claim_name(code, name));
      }
    });
  }

  std::vector<std::int32_t> named(std::string_view prefix, std::int32_t limit = 100,
                                  std::int64_t offset = 0) {
    return read<std::vector<std::int32_t>>([&](StorageTx& tx) {
      std::vector<std::int32_t> codes;
      for (const auto& m : tx.players_named(prefix, limit, offset)) codes.push_back(m.code);
      return codes;
    });
  }
};

using Codes = std::vector<std::int32_t>;

TEST_P(ConsoleStorage, NamesAreFoundByTheirStartWithAsciiCaseIgnoredInLowerCaseOrder) {
  player(1, "alice");
  player(2, "Alicia");
  player(3, "ALBERT");
  player(4, "bob");
  player(5, "a_b");
  player(6, "axb");
  player(7,
         "\xC3\x89"
         "dith");  // "Édith": only ASCII letters lose their case
  player(8, "ALICE2");
  player(9, "");  // no name: never found
  player(10, "al");

  struct Case {
    std::string prefix;
    Codes codes;
  };
  // Expected codes stand in the order of the lower-cased names, compared byte by byte. With the
  // empty prefix "a_b" comes before "al" because "_" (0x5F) is below "l" (0x6C); against an
  // upper-case "L" (0x4C) it would come after. "Édith" is last, as its first byte 0xC3 is above
  // all of ASCII.
  const Case cases[] = {
      {"al", {10, 3, 1, 8, 2}},  // al, albert, alice, alice2, alicia
      {"ALIC", {1, 8, 2}},
      {"alice", {1, 8}},
      {"a_", {5}},  // no wildcard: "_" is the character itself
      {"b", {4}},
      {"bobby", {}},
      {"\xC3\x89", {7}},
      {"\xC3\xA9", {}},  // "é" is not "É"
      {"\xFF", {}},      // no name starts with a byte that has no successor
      {"", {5, 10, 3, 1, 8, 2, 6, 4, 7}},
  };
  for (const auto& c : cases) EXPECT_EQ(named(c.prefix), c.codes) << "prefix '" << c.prefix << "'";

  // The prefix has five matches, 10, 3, 1, 8, 2, so pages of two end with a page of one, and an
  // offset past the end gives an empty list, not an error.
  EXPECT_EQ(named("al", 2, 0), (Codes{10, 3}));
  EXPECT_EQ(named("al", 2, 2), (Codes{1, 8}));
  EXPECT_EQ(named("al", 2, 4), (Codes{2}));
  EXPECT_EQ(named("al", 2, 6), Codes{});
  const auto names = read<std::vector<std::string>>([](StorageTx& tx) {
    std::vector<std::string> out;
    for (const auto& m : tx.players_named("ALI", 10, 0)) out.push_back(m.name);
    return out;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"alice", "ALICE2", "Alicia"})) << "names as claimed";
}

TEST_P(ConsoleStorage, SeenStartsAtCreationAndMovesOnlyByMarkSeen) {
  player(1, "", 5000);
  // Each call opens a read of its own, so it sees what the write before it left in the storage.
  // Player 1 must exist, as the result is dereferenced unchecked.
  const auto seen = [&] {
    return read<std::int64_t>([](StorageTx& tx) { return tx.player(1)->seen; });
  };
  EXPECT_EQ(seen(), 5000);
  write([](StorageTx& tx) { tx.mark_seen(1, 9000); });
  EXPECT_EQ(seen(), 9000);
  write([](StorageTx& tx) {
    Player p = *tx.player(1);
    // A value unlike the stored 9000, so that an update which wrote this field would show up as 1
    // in the next read.
    p.seen = 1;
    p.ban = 2;
    tx.update_player(p);
  });
  EXPECT_EQ(seen(), 9000) << "update_player leaves seen alone";
}

TEST_P(ConsoleStorage, PlayerRowsReadEveryPlayerOnceInPiecesByCode) {
  // Inserted out of order, so the ascending codes expected below must come from the storage. 20
  // and 40 are divisible by 20 and get no name; `created` equals the code.
  for (const std::int32_t code : {40, 10, 30, 20, 50})
    player(code, code % 20 == 0 ? "" : "p" + std::to_string(code), code);
  write([](StorageTx& tx) {
    ASSERT_TRUE(tx.found_company(30, "Rigs", 1, 100));
    tx.set_company_capital(30, 777);
    ASSERT_TRUE(tx.found_company(50, "Mines", 1, 100));  // founded, never reported: capital 0
  });
  using Row = std::tuple<std::int32_t, std::int64_t, bool, std::optional<std::int32_t>>;
  std::vector<Row> rows;
  // The code to read after, itself excluded; 0 lies below every code used here. The pieces are
  // {10, 20}, {30, 40}, {50} and then an empty one, which ends the loop.
  std::int32_t after = 0;
  for (int pieces = 0;; ++pieces) {
    // Keeps the loop from running forever if a backend ignored `after` and returned the same piece
    // again.
    ASSERT_LT(pieces, 10);
    const auto piece =
        read<std::vector<PlayerRow>>([&](StorageTx& tx) { return tx.player_rows(after, 2); });
    if (piece.empty()) break;
    EXPECT_LE(piece.size(), 2u);
    for (const auto& r : piece) rows.emplace_back(r.code, r.created, r.named, r.capital);
    after = piece.back().code;
  }
  EXPECT_EQ(rows, (std::vector<Row>{{10, 10, true, std::nullopt},
                                    {20, 20, false, std::nullopt},
                                    {30, 30, true, 777},
                                    {40, 40, false, std::nullopt},
                                    {50, 50, true, 0}}));
}

TEST_P(ConsoleStorage, MirrorRowsHoldOnlyTheKeysAskedForInTheCodeRange) {
  write([](StorageTx& tx) {
    for (const std::int32_t code : {1, 2, 3}) {
      tx.set_mirror(code, "pc", std::to_string(code));
      tx.set_mirror(code, "balance", "1.5");
      tx.set_mirror(code, "email", "x");
    }
    tx.set_mirror(2, "times", "7");
  });
  using Row = std::tuple<std::int32_t, std::string, std::string>;
  const auto rows = read<std::vector<Row>>([](StorageTx& tx) {
    std::vector<Row> out;
    // Both ends of the range count: codes 2 and 3 are in, 1 is out. A key that no player has, like
    // "nothing", adds no row.
    for (auto& r : tx.mirror_rows(2, 3, {"pc", "times", "nothing"}))
      out.emplace_back(r.code, r.key, r.value);
    return out;
  });
  EXPECT_EQ(rows, (std::vector<Row>{{2, "pc", "2"}, {2, "times", "7"}, {3, "pc", "3"}}));
}

TEST_P(ConsoleStorage, TransferHoursCountFromSinceAndStartOnTheHour) {
  constexpr std::int64_t kHour = 3600;
  write([](StorageTx& tx) {
    tx.add_transfer(1, 2, 100, 10 * kHour - 1, 0);  // before `since`
    tx.add_transfer(1, 2, 5, 10 * kHour, 0);        // the first second of hour 10
    tx.add_transfer(1, 3, 7, 11 * kHour - 1, 0);    // its last
    // More than a signed 32-bit integer holds, so the sum must be kept in 64 bits.
    tx.add_transfer(1, 2, 3'000'000'000, 12 * kHour + 5, 0);
  });
  using Row = std::tuple<std::int64_t, std::int64_t, std::int64_t>;
  const auto rows = read<std::vector<Row>>([](StorageTx& tx) {
    std::vector<Row> out;
    for (const auto& h : tx.transfer_hours(10 * kHour))
      out.emplace_back(h.hour, h.count, h.dollars);
    return out;
  });
  // The hour is the time divided by 3600: 36000 and 39599 both fall in hour 10, giving 2 transfers
  // and 5 + 7 = 12 dollars. Hour 11 had none and gets no row.
  EXPECT_EQ(rows, (std::vector<Row>{{10, 2, 12}, {12, 1, 3'000'000'000}}));
}

TEST_P(ConsoleStorage, FriendRequestsSentNameTheirReceiversOldestFirst) {
  write([](StorageTx& tx) {
    // The later request is added first, so the order by creation time differs from the order of
    // insertion.
    tx.add_friend_request(1, 7, 300);
    tx.add_friend_request(1, 8, 100);
    tx.add_friend_request(2, 7, 50);
  });
  using Row = std::tuple<std::int32_t, std::int32_t, std::int64_t>;
  const auto sent = [&](std::int32_t from, std::int32_t limit) {
    return read<std::vector<Row>>([&](StorageTx& tx) {
      std::vector<Row> out;
      for (const auto& r : tx.friend_requests_sent(from, limit))
        out.emplace_back(r.from, r.to, r.created);
      return out;
    });
  };
  EXPECT_EQ(sent(1, 10), (std::vector<Row>{{1, 8, 100}, {1, 7, 300}}));
  // The limit applies after sorting: the one row kept is the oldest.
  EXPECT_EQ(sent(1, 1), (std::vector<Row>{{1, 8, 100}}));
  const auto to7 = read<std::vector<Row>>([](StorageTx& tx) {
    std::vector<Row> out;
    for (const auto& r : tx.friend_requests_to(7, 10)) out.emplace_back(r.from, r.to, r.created);
    return out;
  });
  EXPECT_EQ(to7, (std::vector<Row>{{2, 7, 50}, {1, 7, 300}}));
}

TEST_P(ConsoleStorage, AuditEntriesAreNumberedAndReadNewestFirstPageByPage) {
  std::vector<std::int64_t> ids;
  write([&](StorageTx& tx) {
    for (int i = 1; i <= 5; ++i) {
      AuditEntry e{0,           1000 + i, "console",
                   "127.0.0.1", "ban",    std::to_string(i) + " 2",
                   1000000 + i, "ok",     "ban of \"x\" set to 2 \xE2\x82\xBF"};
      tx.add_audit(e);
      // `add_audit` writes the number it gave into the entry, which went in with id 0.
      ids.push_back(e.id);
    }
  });
  // Only rising ids are required; gaps between them are allowed.
  for (std::size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]);
  // A `before` of 0 starts at the newest entry; any other value gives only entries with smaller
  // ids, so the last id of a page fetches the next one without repeating it.
  const auto page = [&](std::int64_t before, std::int32_t limit) {
    return read<std::vector<AuditEntry>>(
        [&](StorageTx& tx) { return tx.audit_entries(before, limit); });
  };
  const auto first = page(0, 2);
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].id, ids[4]);
  EXPECT_EQ(first[1].id, ids[3]);
  const auto rest = page(first[1].id, 10);
  ASSERT_EQ(rest.size(), 3u);
  EXPECT_EQ(rest[0].id, ids[2]);
  EXPECT_EQ(rest[2].id, ids[0]);
  // The oldest entry, made with i = 1: hence time 1001, arguments "1 2" and player 1000001.
  const AuditEntry& e = rest[2];
  EXPECT_EQ(std::tie(e.at, e.source, e.origin, e.verb, e.arguments, e.player, e.outcome, e.detail),
            std::make_tuple(std::int64_t{1001}, std::string("console"), std::string("127.0.0.1"),
                            std::string("ban"), std::string("1 2"), 1000001, std::string("ok"),
                            std::string("ban of \"x\" set to 2 \xE2\x82\xBF")));
  EXPECT_TRUE(page(ids[0], 10).empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, ConsoleStorage, ::testing::ValuesIn(kStorageBackends),
                         storage_backend_name);

}  // namespace
}  // namespace homerig
