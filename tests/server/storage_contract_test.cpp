// The StorageTx contract, checked through the interface on every backend of storage_backends.h:
// what one backend does here, every other must do the same, since the handlers rely on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "open_storage.h"
#include "storage_backends.h"
#include "wire/index.h"
#ifdef HOMERIG_TEST_POSTGRES
#include <pqxx/nontransaction>
#else
#include <sqlite3.h>
#endif

namespace homerig {
namespace {

// Drops a table of the database at `url` through a connection of its own, as a damaged or
// mishandled database would lose it under a running server.
void drop_table(const std::string& url, const std::string& table) {
#ifdef HOMERIG_TEST_POSTGRES
  pqxx::connection connection(url);
  pqxx::nontransaction(connection).exec("DROP TABLE " + table);
#else
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(url.substr(url.find(':') + 1).c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, ("DROP TABLE " + table).c_str(), nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
#endif
}

class StorageContract : public StorageTest {
 protected:
  static Player player_of(std::int32_t code, std::string install) {
    Player p;
    p.code = code;
    p.install = std::move(install);
    p.created = 1'700'000'000;
    return p;
  }
  // A player with a name, a leaderboard value and the time the value was reached.
  void ranked(std::int32_t code, const std::string& name, double profit, std::int64_t reached) {
    write([&](StorageTx& tx) {
      Player p = player_of(code, "install-" + std::to_string(code));
      p.profit = profit;
      p.profit_reached = reached;
      tx.insert_player(p);
      if (!name.empty()) {
        ASSERT_TRUE(tx.claim_name(code, name));
      }
    });
  }
};

void expect_same_player(const Player& got, const Player& want) {
  EXPECT_EQ(got.code, want.code);
  EXPECT_EQ(got.install, want.install);
  EXPECT_EQ(got.name, want.name);
  EXPECT_EQ(got.ban, want.ban);
  EXPECT_EQ(got.solution, want.solution);
  EXPECT_EQ(got.reentry, want.reentry);
  EXPECT_EQ(got.ads_off, want.ads_off);
  EXPECT_EQ(got.company, want.company);
  EXPECT_EQ(got.logo, want.logo);
  EXPECT_EQ(got.profit, want.profit);  // kept exactly: the leaderboard compares these values
  EXPECT_EQ(got.info_reported, want.info_reported);
  EXPECT_EQ(got.decimal, want.decimal);
  EXPECT_EQ(got.created, want.created);
  EXPECT_EQ(got.profit_reached, want.profit_reached);
}

TEST_P(StorageContract, PlayersKeepEveryFieldAndAreFoundByInstallNameAndCompany) {
  Player p = player_of(1234567, "digest-of-a");
  p.ban = 2;
  p.solution = 4;
  p.reentry = "letmein";
  p.ads_off = true;
  p.logo = 3;
  p.profit = 123.456789012345678;
  p.info_reported = true;
  p.decimal = ',';
  p.created = 5'000'000'000;  // past 32 bits
  p.profit_reached = 5'000'000'001;
  const auto stored = [&] {
    return *read<std::optional<Player>>([](StorageTx& tx) { return tx.player(1234567); });
  };
  // Name and company are not written by insert or update: only a claim sets them.
  Player named = p;
  named.name = "Miner";
  named.company = "Rigs";
  write([&](StorageTx& tx) {
    tx.insert_player(named);
    tx.insert_player(player_of(7654321, "digest-of-b"));
  });
  expect_same_player(stored(), p);

  p.ban = 0;
  p.ads_off = false;
  p.profit = 0.1;
  p.decimal = '.';
  p.install = "rebound";
  p.profit_reached = 7;
  named = p;
  named.name = "Miner";
  named.company = "Rigs";
  write([&](StorageTx& tx) { tx.update_player(named); });
  expect_same_player(stored(), p);

  write([&](StorageTx& tx) {
    EXPECT_TRUE(tx.claim_name(p.code, "Miner"));
    EXPECT_TRUE(tx.claim_company(p.code, "Rigs", 9));
  });
  p.name = "Miner";
  p.company = "Rigs";
  p.logo = 9;
  expect_same_player(stored(), p);

  using Code = std::optional<std::int32_t>;
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_install("rebound"); }), 1234567);
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_install("digest-of-a"); }),
            std::nullopt);
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_name("Miner"); }), 1234567);
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_company("Rigs"); }), 1234567);
  // A player without a name or company is not found by the empty text.
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_name(""); }), std::nullopt);
  EXPECT_EQ(read<Code>([](StorageTx& tx) { return tx.code_of_company(""); }), std::nullopt);
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.player(42).has_value(); }));
}

// A backend may leave the install column alone when it already holds the value, so an update
// that does change it must be told from one that does not, whatever the transaction read or
// wrote before.
TEST_P(StorageContract, AnUpdateKeepsTheInstallItIsGivenAfterAnyReadOrWrite) {
  // Each case rebinds player `code` from "old" + code to "new" + code; `other` is a second player.
  using Steps = std::function<void(StorageTx&, std::int32_t code, std::int32_t other)>;
  const auto fresh = [](std::int32_t code) { return "new" + std::to_string(code); };
  const std::pair<const char*, Steps> cases[] = {
      {"read, then rebind",
       [&](StorageTx& tx, std::int32_t code, std::int32_t) {
         auto p = tx.player(code);
         p->install = fresh(code);
         tx.update_player(*p);
       }},
      {"an update that keeps it, then one that rebinds",
       [&](StorageTx& tx, std::int32_t code, std::int32_t) {
         auto p = tx.player(code);
         p->ban = 1;
         tx.update_player(*p);
         p->install = fresh(code);
         tx.update_player(*p);
       }},
      {"another player read last",
       [&](StorageTx& tx, std::int32_t code, std::int32_t other) {
         auto p = tx.player(code);
         tx.player(other);
         p->install = fresh(code);
         tx.update_player(*p);
       }},
      {"rebound, back, and again",
       [&](StorageTx& tx, std::int32_t code, std::int32_t) {
         auto p = tx.player(code);
         p->install = fresh(code);
         tx.update_player(*p);
         p->install = "old" + std::to_string(code);
         tx.update_player(*p);
         p->install = fresh(code);
         tx.update_player(*p);
       }},
      {"inserted, then rebound",
       [&](StorageTx& tx, std::int32_t code, std::int32_t) {
         Player p = player_of(code + 5, "old" + std::to_string(code + 5));
         tx.insert_player(p);
         p.install = fresh(code + 5);
         tx.update_player(p);
         auto q = tx.player(code);
         q->install = fresh(code);
         tx.update_player(*q);
       }},
  };
  std::int32_t code = 100;
  for (const auto& c : cases) {
    // Not a structured binding: clang 14 cannot capture one in the lambda below.
    const Steps& steps = c.second;
    SCOPED_TRACE(c.first);
    code += 10;
    const std::int32_t other = code + 1;
    write([&](StorageTx& tx) {
      tx.insert_player(player_of(code, "old" + std::to_string(code)));
      tx.insert_player(player_of(other, "old" + std::to_string(other)));
    });
    write([&](StorageTx& tx) { steps(tx, code, other); });
    EXPECT_EQ(read<std::string>([&](StorageTx& tx) { return tx.player(code)->install; }),
              fresh(code));
    EXPECT_EQ(read<std::optional<std::int32_t>>(
                  [&](StorageTx& tx) { return tx.code_of_install(fresh(code)); }),
              code);
    EXPECT_FALSE(read<std::optional<std::int32_t>>(
        [&](StorageTx& tx) { return tx.code_of_install("old" + std::to_string(code)); }));
    EXPECT_EQ(read<std::string>([&](StorageTx& tx) { return tx.player(other)->install; }),
              "old" + std::to_string(other));
    // The player a case inserted itself, if any.
    const auto inserted =
        read<std::optional<Player>>([&](StorageTx& tx) { return tx.player(code + 5); });
    if (inserted) {
      EXPECT_EQ(inserted->install, fresh(code + 5));
    }
  }
}

TEST_P(StorageContract, ClaimsRefuseANameOrCompanyAnotherPlayerHolds) {
  write([](StorageTx& tx) {
    tx.insert_player(player_of(1, "a"));
    tx.insert_player(player_of(2, "b"));
  });
  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.claim_name(1, "Miner"));
    EXPECT_TRUE(tx.claim_company(1, "Rigs", 2));
  });
  // A refused claim is an answer, not a failure: the rest of the transaction commits.
  write([](StorageTx& tx) {
    EXPECT_FALSE(tx.claim_name(2, "Miner"));
    EXPECT_FALSE(tx.claim_company(2, "Rigs", 5));
    tx.set_mirror(2, "after", "kept");
    EXPECT_TRUE(tx.claim_name(1, "Miner"));  // the holder claiming again
    // One name in any case, Cyrillic and accented Latin letters too.
    EXPECT_FALSE(tx.claim_name(2, "miner"));
    EXPECT_FALSE(tx.claim_name(2, "MINER"));
    EXPECT_FALSE(tx.claim_company(2, "rIGS", 5));
    EXPECT_TRUE(tx.claim_name(2, "Miner2"));
    EXPECT_TRUE(tx.claim_company(2, "Miner", 1));  // names and companies are apart
  });
  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.claim_name(1, "Шахтёр Élan"));
    EXPECT_FALSE(tx.claim_name(2, "шахтёр élan"));
    EXPECT_FALSE(tx.claim_name(2, "ШАХТЁР ÉLAN"));
    EXPECT_EQ(tx.code_of_name("шахтёр ÉLAN"), 1);
    EXPECT_EQ(tx.code_of_company("miner"), 2);
    EXPECT_FALSE(tx.code_of_name("Шахтер Élan"));  // ё is not е
    EXPECT_TRUE(tx.claim_name(1, "Miner"));        // the holder's own name back, in its case
  });
  const auto a = read<std::optional<Player>>([](StorageTx& tx) { return tx.player(1); });
  const auto b = read<std::optional<Player>>([](StorageTx& tx) { return tx.player(2); });
  EXPECT_EQ(a->name, "Miner");
  EXPECT_EQ(a->company, "Rigs");
  EXPECT_EQ(a->logo, 2);
  EXPECT_EQ(b->name, "Miner2");
  EXPECT_EQ(b->company, "Miner");
  EXPECT_EQ(b->logo, 1);
  EXPECT_EQ(read<std::optional<std::string>>([](StorageTx& tx) { return tx.mirror(2, "after"); }),
            "kept");
}

// A company is founded whole or not at all; of two players only one holds a name; the ranking is
// by reported capital, then founding time, then code.
TEST_P(StorageContract, CompaniesAreFoundedOnceAndRankedByCapitalThenAge) {
  write([](StorageTx& tx) {
    for (const std::int32_t code : {1, 2, 3, 4})
      tx.insert_player(player_of(code, "i" + std::to_string(code)));
  });
  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.found_company(1, "Rigs", 2, 100));
    EXPECT_FALSE(tx.found_company(2, "Rigs", 3, 100));  // taken: an answer, not a failure
    EXPECT_TRUE(tx.found_company(2, "Hash", 3, 300));
    EXPECT_TRUE(tx.found_company(3, "Mine", 1, 200));
  });
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.company_book(4).has_value(); }));
  const auto book =
      read<std::optional<CompanyBook>>([](StorageTx& tx) { return tx.company_book(2); });
  ASSERT_TRUE(book.has_value());
  EXPECT_EQ(book->founded, 300);
  EXPECT_EQ(book->capital, 0);
  EXPECT_EQ(read<std::optional<Player>>([](StorageTx& tx) { return tx.player(2); })->logo, 3);

  write([](StorageTx& tx) {
    tx.set_company_capital(1, 50);
    tx.set_company_capital(2, 900);
    tx.set_company_capital(3, 50);  // as much as 1, founded later
    tx.set_company_capital(4, 7);   // no company: nothing
  });
  using Row = std::pair<std::int32_t, std::int32_t>;
  std::vector<Row> rows;
  for (std::int64_t place = 1; place <= 4; ++place) {
    const auto row = read<std::optional<RankedCompany>>(
        [&](StorageTx& tx) { return tx.company_at_place(place); });
    if (row) rows.emplace_back(row->code, row->capital);
  }
  EXPECT_EQ(rows, (std::vector<Row>{{2, 900}, {1, 50}, {3, 50}}));
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.company_at_place(0).has_value(); }));
  EXPECT_EQ(read<std::optional<RankedCompany>>([](StorageTx& tx) {
              return tx.company_at_place(1);
            })->name,
            "Hash");
}

TEST_P(StorageContract, MirrorKeepsTextsByPlayerAndKey) {
  write([](StorageTx& tx) {
    tx.set_mirror(1, "b", "2");
    tx.set_mirror(1, "a", "1");
    tx.set_mirror(2, "a", "other player");
    tx.set_mirror(1, "a", "0,5 ₿ ");  // overwritten, and kept byte for byte
    tx.set_mirror(1, "empty", "");
  });
  using Text = std::optional<std::string>;
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.mirror(1, "a"); }), "0,5 ₿ ");
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.mirror(2, "a"); }), "other player");
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.mirror(1, "empty"); }), "");
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.mirror(1, "never"); }), std::nullopt);
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(read<Rows>([](StorageTx& tx) { return tx.mirror_all(1); }),
            (Rows{{"a", "0,5 ₿ "}, {"b", "2"}, {"empty", ""}}));
  EXPECT_EQ(read<Rows>([](StorageTx& tx) { return tx.mirror_all(3); }), Rows{});
}

TEST_P(StorageContract, SettingsAreUnsetSetAndOverwritten) {
  using Text = std::optional<std::string>;
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.setting("course"); }), std::nullopt);
  write([](StorageTx& tx) {
    tx.set_setting("course", "1500");
    tx.set_setting("min_version", "");
  });
  write([](StorageTx& tx) { tx.set_setting("course", "900"); });
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.setting("course"); }), "900");
  // An empty text is set, not unset: the handlers tell the two apart.
  EXPECT_EQ(read<Text>([](StorageTx& tx) { return tx.setting("min_version"); }), "");
}

TEST_P(StorageContract, FriendshipsGoBothWaysInTheOrderTheyWereMade) {
  write([](StorageTx& tx) {
    tx.add_friends(1, 2);
    tx.add_friends(1, 3);
    tx.add_friends(4, 1);
    tx.add_friends(2, 1);  // already friends: no second slot
  });
  const auto slots = [&](std::int32_t code) {
    return read<std::vector<std::int32_t>>([&](StorageTx& tx) {
      std::vector<std::int32_t> codes;
      for (std::int32_t slot = 0; auto other = tx.friend_at(code, slot); ++slot) {
        codes.push_back(*other);
      }
      return codes;
    });
  };
  EXPECT_EQ(slots(1), (std::vector<std::int32_t>{2, 3, 4}));
  EXPECT_EQ(slots(2), (std::vector<std::int32_t>{1}));
  EXPECT_EQ(slots(4), (std::vector<std::int32_t>{1}));
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.friend_at(1, -1).has_value(); }));
  EXPECT_TRUE(read<bool>([](StorageTx& tx) { return tx.are_friends(3, 1); }));
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.are_friends(2, 3); }));

  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.remove_friends(2, 1));  // from either side
    EXPECT_FALSE(tx.remove_friends(1, 2));
  });
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.are_friends(1, 2); }));
  EXPECT_EQ(slots(1), (std::vector<std::int32_t>{3, 4}));
  EXPECT_EQ(slots(2), std::vector<std::int32_t>{});
  write([](StorageTx& tx) { tx.add_friends(2, 1); });  // made again: the newest
  EXPECT_EQ(slots(1), (std::vector<std::int32_t>{3, 4, 2}));
}

TEST_P(StorageContract, FriendCountIsTheNumberOfSlots) {
  write([](StorageTx& tx) {
    tx.add_friends(1, 2);
    tx.add_friends(1, 3);
    tx.add_friends(3, 1);  // already friends
  });
  EXPECT_EQ(read<std::int32_t>([](StorageTx& tx) { return tx.friend_count(1); }), 2);
  EXPECT_EQ(read<std::int32_t>([](StorageTx& tx) { return tx.friend_count(3); }), 1);
  EXPECT_EQ(read<std::int32_t>([](StorageTx& tx) { return tx.friend_count(9); }), 0);
}

TEST_P(StorageContract, FriendRequestsWaitOncePerDirectionOldestFirst) {
  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.add_friend_request(1, 9, 300));
    EXPECT_TRUE(tx.add_friend_request(2, 9, 100));
    EXPECT_TRUE(tx.add_friend_request(3, 9, 300));  // the same second as 1's: added later
    EXPECT_TRUE(tx.add_friend_request(9, 1, 50));   // the other way is a request of its own
    EXPECT_FALSE(tx.add_friend_request(1, 9, 400));
  });
  using Rows = std::vector<std::pair<std::int32_t, std::int64_t>>;
  const auto askers = [&](std::int32_t to, std::int32_t limit) {
    return read<Rows>([&](StorageTx& tx) {
      Rows out;
      for (const auto& r : tx.friend_requests_to(to, limit)) out.emplace_back(r.from, r.created);
      return out;
    });
  };
  EXPECT_EQ(askers(9, 10), (Rows{{2, 100}, {1, 300}, {3, 300}})) << "the repeat kept its time";
  EXPECT_EQ(askers(9, 2), (Rows{{2, 100}, {1, 300}}));
  EXPECT_EQ(askers(1, 10), (Rows{{9, 50}}));
  EXPECT_EQ(read<std::int32_t>([](StorageTx& tx) { return tx.friend_requests_from(9); }), 1);
  EXPECT_EQ(read<std::int32_t>([](StorageTx& tx) { return tx.friend_requests_from(4); }), 0);
  EXPECT_TRUE(read<bool>([](StorageTx& tx) { return tx.has_friend_request(1, 9); }));
  EXPECT_FALSE(read<bool>([](StorageTx& tx) { return tx.has_friend_request(9, 2); }));

  write([](StorageTx& tx) {
    EXPECT_TRUE(tx.remove_friend_request(1, 9));
    EXPECT_FALSE(tx.remove_friend_request(1, 9));
    EXPECT_FALSE(tx.remove_friend_request(9, 2));
  });
  EXPECT_EQ(askers(9, 10), (Rows{{2, 100}, {3, 300}}));
  EXPECT_EQ(askers(1, 10), (Rows{{9, 50}}));
  write([](StorageTx& tx) { EXPECT_TRUE(tx.add_friend_request(1, 9, 500)); });  // asked again
  EXPECT_EQ(askers(9, 10), (Rows{{2, 100}, {3, 300}, {1, 500}}));
}

// Numbers follow the clock (k to a second), and go on from the highest when the clock does not:
// several in one second, or a clock set back.
TEST_P(StorageContract, TransfersAreNumberedPerReceiverAndWaitUntilReceived) {
  constexpr std::int64_t k = kTransferNumbersPerSecond;
  write([](StorageTx& tx) {
    EXPECT_EQ(tx.add_transfer(1, 2, 100, 10, 0), 10 * k);
    EXPECT_EQ(tx.add_transfer(3, 2, 3'000'000'000, 10, 0), 10 * k + 1);  // past 32 bits
    EXPECT_EQ(tx.add_transfer(1, 4, 7, 12, 0), 12 * k);
    EXPECT_EQ(tx.add_transfer(1, 4, 8, 5, 0), 12 * k + 1);
    EXPECT_EQ(tx.add_transfer(1, 6, 1, 12, 250), 12 * k + 250);  // the microseconds count
  });
  using Rows = std::vector<std::tuple<std::int64_t, std::int32_t, std::int64_t, std::int64_t>>;
  const auto waiting = [&](std::int32_t to, std::int32_t limit) {
    return read<Rows>([&](StorageTx& tx) {
      Rows out;
      for (const auto& t : tx.waiting_transfers(to, limit))
        out.emplace_back(t.number, t.from, t.amount, t.created);
      return out;
    });
  };
  const auto dollars = [&](std::int32_t to) {
    return read<std::int64_t>([&](StorageTx& tx) { return tx.waiting_dollars(to); });
  };
  EXPECT_EQ(waiting(2, 10), (Rows{{10 * k, 1, 100, 10}, {10 * k + 1, 3, 3'000'000'000, 10}}));
  EXPECT_EQ(waiting(2, 1), (Rows{{10 * k, 1, 100, 10}}));
  EXPECT_EQ(waiting(2, 10).size(), 2u) << "reading marks nothing";
  EXPECT_EQ(waiting(9, 10), Rows{});
  EXPECT_EQ(dollars(2), 3'000'000'100);
  EXPECT_EQ(dollars(4), 15);
  EXPECT_EQ(dollars(9), 0);

  write([](StorageTx& tx) {
    EXPECT_EQ(tx.receive_transfers(2, 10 * k), 1);
    EXPECT_EQ(tx.receive_transfers(2, 10 * k), 0);
    EXPECT_EQ(tx.receive_transfers(9, 50 * k), 0);
  });
  EXPECT_EQ(waiting(2, 10), (Rows{{10 * k + 1, 3, 3'000'000'000, 10}}));
  EXPECT_EQ(waiting(4, 10), (Rows{{12 * k, 1, 7, 12}, {12 * k + 1, 1, 8, 5}}));
  EXPECT_EQ(dollars(2), 3'000'000'000);
  EXPECT_EQ(dollars(4), 15) << "another receiver's sum";

  // Numbers go on past received ones; receiving ahead of the numbers given marks what exists.
  write([](StorageTx& tx) {
    EXPECT_EQ(tx.receive_transfers(2, 50 * k), 1);
    EXPECT_EQ(tx.add_transfer(1, 2, 5, 10, 0), 10 * k + 2);
  });
  EXPECT_EQ(waiting(2, 10), (Rows{{10 * k + 2, 1, 5, 10}}));
  EXPECT_EQ(dollars(2), 5);
}

TEST_P(StorageContract, ATransferRolledBackGivesUpItsNumberAndItsDollars) {
  EXPECT_FALSE(storage_->transact(TxMode::Write, [](StorageTx& tx) {
    EXPECT_EQ(tx.add_transfer(1, 2, 100, 10, 0), 10 * kTransferNumbersPerSecond);
    return false;
  }));
  write([](StorageTx& tx) {
    EXPECT_EQ(tx.waiting_dollars(2), 0);
    EXPECT_EQ(tx.add_transfer(1, 2, 100, 10, 0), 10 * kTransferNumbersPerSecond);
  });
}

// A failed transaction leaves the database's own words about what failed, for the log line of
// its request, on the thread that asked for it; reads and writes alike.
TEST_P(StorageContract, AFailedTransactionLeavesTheDatabasesOwnWordsForTheLog) {
  if (!GetParam().shared) return;  // in memory: nothing outside the storage can break it
  std::string error;
  const std::string url = GetParam().shared(dir_.path(), error);
  ASSERT_FALSE(url.empty()) << error;
  auto storage = open_storage(url, error);
  ASSERT_NE(storage, nullptr) << error;
  drop_table(url, "settings");
  for (const TxMode mode : {TxMode::Read, TxMode::Write}) {
    EXPECT_TRUE(storage->transact(mode, [](StorageTx& tx) {
      tx.setting("course");
      return true;
    }));
    const std::string detail = storage->failure_detail();
    EXPECT_NE(detail.find("settings"), std::string::npos) << detail;
    EXPECT_EQ(detail.find('\n'), std::string::npos) << detail;
    std::string elsewhere = "unset";
    std::thread([&] { elsewhere = storage->failure_detail(); }).join();
    EXPECT_EQ(elsewhere, "") << "another thread's failure";
  }
}

TEST_P(StorageContract, AHealthyDatabaseSaysSoAndTheProbeChangesNoData) {
  write([](StorageTx& tx) { tx.insert_player(player_of(1, "a")); });
  const std::string before = dump_of(*storage_);
  EXPECT_FALSE(storage_->check_health());
  EXPECT_FALSE(storage_->check_health());
  EXPECT_EQ(dump_of(*storage_), before);
}

// A backup is the whole database, opens as a database of the same backend, and never replaces a
// file that is there already. Backends that keep no file of their own make no backups.
TEST_P(StorageContract, BackupCopiesEverythingIntoANewFileOnly) {
  if (storage_->backup((dir_.path() / "probe.db").string()) ==
      std::make_error_code(std::errc::operation_not_supported)) {
    // PostgreSQL: pg_dump makes the copies. Saying so, and writing nothing, is the whole contract.
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "probe.db"));
    return;
  }
  write([](StorageTx& tx) {
    tx.insert_player(player_of(1, "a"));
    EXPECT_TRUE(tx.claim_name(1, "Miner"));
    tx.set_mirror(1, "balancedollars", "250");
    tx.add_transfer(2, 1, 40, 10, 0);
    tx.set_setting("course", "1500");
  });
  const auto copy = dir_.path() / "copy.db";
  ASSERT_FALSE(storage_->backup(copy.string()));
  EXPECT_FALSE(std::filesystem::exists(copy.string() + ".partial"));
  std::string error;
  auto restored = open_storage("sqlite:" + copy.string(), error, IfMissing::Refuse);
  ASSERT_NE(restored, nullptr) << error;
  EXPECT_EQ(dump_of(*restored), dump_of(*storage_));

  // Every player's install secret (as its digest) is in it: for its owner's eyes only.
  EXPECT_EQ(std::filesystem::status(copy).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

  write([](StorageTx& tx) { tx.set_setting("course", "1"); });
  EXPECT_EQ(storage_->backup(copy.string()), std::make_error_code(std::errc::file_exists));
  EXPECT_NE(dump_of(*restored), dump_of(*storage_));  // the first copy is still the first
  EXPECT_TRUE(storage_->backup((dir_.path() / "no such folder" / "copy.db").string()));
}

// The database restored from a backup has forgotten every transfer made since the backup, and
// the game may have recorded their numbers: the next transfers must be numbered above them all,
// and what the backup holds must wait as it waited then.
TEST_P(StorageContract, ARestoredDatabaseNumbersAboveEverythingGivenSinceItsBackup) {
  constexpr std::int64_t k = kTransferNumbersPerSecond;
  const auto copy = dir_.path() / "backup.db";
  write([](StorageTx& tx) {
    tx.add_transfer(1, 2, 40, 10, 0);
    tx.add_transfer(1, 2, 50, 10, 0);
  });
  if (storage_->backup(copy.string()) == std::make_error_code(std::errc::operation_not_supported)) {
    return;  // PostgreSQL: pg_dump's copy keeps the same rows, and the numbering is the same SQL
  }
  // After the backup: many more transfers in one second, all received by the game.
  write([](StorageTx& tx) {
    for (int i = 0; i < 100; ++i) tx.add_transfer(1, 2, 1, 20, 0);
    EXPECT_EQ(tx.receive_transfers(2, 20 * k + 99), 102);
  });
  const std::int64_t recorded = 20 * k + 99;  // the highest number the game added
  std::string error;
  auto restored = open_storage("sqlite:" + copy.string(), error, IfMissing::Refuse);
  ASSERT_NE(restored, nullptr) << error;
  ASSERT_FALSE(restored->transact(TxMode::Write, [&](StorageTx& tx) {
    EXPECT_EQ(tx.waiting_transfers(2, 10).size(), 2u);
    EXPECT_EQ(tx.waiting_dollars(2), 90);
    // Even within the same second, so long as the clock went on.
    EXPECT_EQ(tx.add_transfer(1, 2, 7, 20, 500), 20 * k + 500);
    EXPECT_GT(20 * k + 500, recorded);
    return true;
  }));
}

TEST_P(StorageContract, PlacesRankByProfitThenWhoReachedItFirstThenCode) {
  ranked(50, "E", 10, 0);
  ranked(20, "B", 30, 900);
  ranked(40, "D", 20, 100);  // reached 20 before C did
  ranked(30, "C", 20, 200);
  ranked(60, "F", 20, 200);  // with C in the same second: the lower code first
  ranked(10, "", 100, 0);    // no name: not on the leaderboard
  struct Case {
    std::int32_t code;
    std::int64_t place;
    const char* name;
    double profit;
  };
  for (const Case& c : {Case{20, 1, "B", 30}, Case{40, 2, "D", 20}, Case{30, 3, "C", 20},
                        Case{60, 4, "F", 20}, Case{50, 5, "E", 10}}) {
    EXPECT_EQ(read<std::int64_t>([&](StorageTx& tx) { return tx.place_of(c.code); }), c.place)
        << c.code;
    const auto row =
        read<std::optional<Ranked>>([&](StorageTx& tx) { return tx.at_place(c.place); });
    ASSERT_TRUE(row.has_value()) << c.place;
    EXPECT_EQ(row->code, c.code);
    EXPECT_EQ(row->name, c.name);
    EXPECT_EQ(row->profit, c.profit);
  }
  for (const std::int64_t empty : {0, -1, 6}) {
    EXPECT_FALSE(read<bool>([&](StorageTx& tx) { return tx.at_place(empty).has_value(); }))
        << empty;
  }
  // An unnamed player learns where it would stand; a code nobody holds has no place.
  EXPECT_EQ(read<std::int64_t>([](StorageTx& tx) { return tx.place_of(10); }), 1);
  EXPECT_EQ(read<std::int64_t>([](StorageTx& tx) { return tx.place_of(99); }), 0);
}

TEST_P(StorageContract, CompetitionsRunUntilTheirEndOrAStop) {
  Competition c;
  c.id = 999;  // the storage chooses the id
  c.creator = 1;
  c.kind = 1;
  c.started = 1000;
  c.ends = 2000;
  c.members = {{1, 5.5}, {3, 0.25}, {2, 1.0}};
  write([&](StorageTx& tx) { tx.insert_competition(c); });
  using Running = std::optional<Competition>;
  const auto running = [&](std::int32_t code, std::int64_t now) {
    return read<Running>([&](StorageTx& tx) { return tx.running_competition(code, now); });
  };
  const auto found = running(2, 1500);
  ASSERT_TRUE(found.has_value());
  EXPECT_GT(found->id, 0);
  EXPECT_EQ(found->creator, 1);
  EXPECT_EQ(found->kind, 1);
  EXPECT_EQ(found->started, 1000);
  EXPECT_EQ(found->ends, 2000);
  ASSERT_EQ(found->members.size(), 3u);  // by code
  EXPECT_EQ(found->members[0].code, 1);
  EXPECT_EQ(found->members[0].start_value, 5.5);
  EXPECT_EQ(found->members[1].code, 2);
  EXPECT_EQ(found->members[1].start_value, 1.0);
  EXPECT_EQ(found->members[2].code, 3);
  EXPECT_EQ(found->members[2].start_value, 0.25);
  EXPECT_FALSE(running(4, 1500).has_value());
  EXPECT_TRUE(running(1, 1999).has_value());
  EXPECT_FALSE(running(1, 2000).has_value());  // over at its end

  write([&](StorageTx& tx) { tx.stop_competition(found->id); });
  for (const std::int32_t member : {1, 2, 3}) EXPECT_FALSE(running(member, 1500)) << member;

  Competition next = c;
  next.members = {{2, 0}, {4, 0}};
  write([&](StorageTx& tx) { tx.insert_competition(next); });
  const auto second = running(4, 1500);
  ASSERT_TRUE(second.has_value());
  EXPECT_NE(second->id, found->id);
  EXPECT_EQ(running(2, 1500)->id, second->id);
  EXPECT_FALSE(running(1, 1500).has_value());
}

// One write of each kind, on a database that has something of every kind to change.
struct WriteCase {
  const char* name;
  std::function<void(StorageTx&)> write;
};

const WriteCase kWrites[] = {
    {"insert_player", [](StorageTx& tx) { tx.insert_player({.code = 3, .install = "c"}); }},
    {"update_player",
     [](StorageTx& tx) {
       auto p = tx.player(1);
       p->ban = 3;
       tx.update_player(*p);
     }},
    {"claim_name", [](StorageTx& tx) { EXPECT_TRUE(tx.claim_name(2, "Bob")); }},
    {"claim_company", [](StorageTx& tx) { EXPECT_TRUE(tx.claim_company(1, "Rigs", 2)); }},
    {"set_mirror", [](StorageTx& tx) { tx.set_mirror(1, "balance", "2"); }},
    {"set_setting", [](StorageTx& tx) { tx.set_setting("course", "2"); }},
    {"add_friends", [](StorageTx& tx) { tx.add_friends(1, 3); }},
    {"remove_friends", [](StorageTx& tx) { EXPECT_TRUE(tx.remove_friends(1, 2)); }},
    {"add_friend_request", [](StorageTx& tx) { EXPECT_TRUE(tx.add_friend_request(1, 2, 7)); }},
    {"remove_friend_request", [](StorageTx& tx) { EXPECT_TRUE(tx.remove_friend_request(2, 1)); }},
    {"add_transfer", [](StorageTx& tx) { tx.add_transfer(2, 1, 5, 100, 0); }},
    {"receive_transfers",
     [](StorageTx& tx) { EXPECT_EQ(tx.receive_transfers(2, 100 * kTransferNumbersPerSecond), 1); }},
    {"insert_competition",
     [](StorageTx& tx) {
       tx.insert_competition({0, 3, 0, 100, 200, {{3, 0}, {4, 0}}});
     }},
    {"stop_competition",
     [](StorageTx& tx) { tx.stop_competition(tx.running_competition(1, 150)->id); }},
    {"found_company", [](StorageTx& tx) { EXPECT_TRUE(tx.found_company(2, "Hash", 1, 50)); }},
    {"set_company_capital", [](StorageTx& tx) { tx.set_company_capital(2, 300); }},
    {"mark_seen", [](StorageTx& tx) { tx.mark_seen(1, 12345); }},
    {"add_audit",
     [](StorageTx& tx) {
       AuditEntry e{0, 1, "cli", "op@host", "ban", "1 2", 1, "ok", "ban of 1 set to 2"};
       tx.add_audit(e);
     }},
};

class StorageWrites : public StorageContract {
 protected:
  void SetUp() override {
    // What each write of kWrites changes is there to change.
    write([](StorageTx& tx) {
      tx.insert_player({.code = 1, .install = "a"});
      tx.insert_player({.code = 2, .install = "b"});
      EXPECT_TRUE(tx.claim_name(1, "Alice"));
      tx.set_mirror(1, "balance", "1");
      tx.set_setting("course", "1");
      tx.add_friends(1, 2);
      tx.add_transfer(1, 2, 10, 100, 0);
      tx.add_friend_request(2, 1, 5);
      tx.insert_competition({0, 1, 0, 100, 200, {{1, 0}, {2, 0}}});
    });
  }
};

// Every kind of write shows in the dump when kept and leaves no trace when the body says no.
TEST_P(StorageWrites, ABodyReturningFalseRollsBackEveryKindOfWrite) {
  const std::string before = dump_of(*storage_);
  for (const WriteCase& c : kWrites) {
    EXPECT_FALSE(storage_->transact(TxMode::Write, [&](StorageTx& tx) {
      c.write(tx);
      return false;
    })) << c.name;
    EXPECT_EQ(dump_of(*storage_), before) << c.name;
  }
  EXPECT_FALSE(storage_->transact(TxMode::Write, [&](StorageTx& tx) {
    for (const WriteCase& c : kWrites) c.write(tx);
    return false;
  }));
  EXPECT_EQ(dump_of(*storage_), before);

  // The same writes kept, one after the other (none undoes another).
  std::string last = before;
  for (const WriteCase& c : kWrites) {
    write(c.write);
    const std::string now = dump_of(*storage_);
    EXPECT_NE(now, last) << c.name << " left no trace in the dump";
    last = now;
  }
}

// Inserting a taken code or install is a database failure: everything the transaction did is
// rolled back, every call after the failure gives an empty result, and transact reports it.
TEST_P(StorageWrites, AFailureRollsBackTheWholeTransactionAndIsReported) {
  const std::string before = dump_of(*storage_);
  for (const Player& taken :
       {Player{.code = 1, .install = "new"}, Player{.code = 9, .install = "a"}}) {
    bool found_after_failure = true;
    const auto error = storage_->transact(TxMode::Write, [&](StorageTx& tx) {
      tx.set_mirror(1, "balance", "99");
      tx.set_setting("course", "99");
      tx.insert_player(taken);
      found_after_failure = tx.player(1).has_value();
      tx.set_mirror(1, "after", "x");
      return true;
    });
    EXPECT_TRUE(error) << taken.code;
    EXPECT_FALSE(found_after_failure) << taken.code;
    EXPECT_EQ(dump_of(*storage_), before) << taken.code;
  }
  // The storage goes on: the next transaction commits.
  write([](StorageTx& tx) { tx.set_setting("course", "5"); });
  EXPECT_EQ(read<std::optional<std::string>>([](StorageTx& tx) { return tx.setting("course"); }),
            "5");
}

// Writes from many threads at once, as the server's threads send them: whatever a backend commits
// together, each transaction keeps all of its writes or none, a refusal or a failure touches no
// other's, and each hears its own outcome.
TEST_P(StorageWrites, ConcurrentWritesKeepExactlyTheOnesThatCommitted) {
  constexpr int kThreads = 8, kWrites = 60;
  std::vector<std::thread> threads;
  std::vector<std::vector<int>> outcomes(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int w = 0; w < kWrites; ++w) {
        const auto error = storage_->transact(TxMode::Write, [&](StorageTx& tx) {
          tx.set_mirror(100 + t, "k" + std::to_string(w), "v");
          if (w % 3 == 2) tx.insert_player({.code = 1, .install = "taken"});  // fails
          return w % 3 != 1;                                                  // 1: refused
        });
        outcomes[index_of(t)].push_back(error ? 2 : w % 3 == 1 ? 1 : 0);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (int w = 0; w < kWrites; ++w) {
      EXPECT_EQ(outcomes[index_of(t)][index_of(w)], w % 3) << t << " " << w;
      if (w % 3 == 0) expected.emplace_back("k" + std::to_string(w), "v");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ((read<std::vector<std::pair<std::string, std::string>>>(
                  [&](StorageTx& tx) { return tx.mirror_all(100 + t); })),
              expected)
        << t;
  }
}

// Writes handed over together, as the server's I/O threads hand them over without waiting: a
// backend may commit many as one transaction, yet each keeps all of its writes or none, and hears
// its own outcome exactly once, only after its work is committed (a read from there sees it).
TEST_P(StorageWrites, WritesHandedOverTogetherEachEndOnTheirOwn) {
  constexpr int kCount = 90;
  struct Outcome {
    int calls = 0;
    std::error_code error;
    std::optional<std::string> seen;
  };
  std::vector<Outcome> outcomes(kCount);
  std::mutex mutex;
  std::condition_variable all_done;
  int finished = 0;
  for (int i = 0; i < kCount; ++i) {
    const std::string key = "k" + std::to_string(i);
    storage_->transact_async(
        TxMode::Write,
        [i, key](StorageTx& tx) {
          tx.set_mirror(300, key, "v");
          if (i % 4 == 2) tx.insert_player({.code = 1, .install = "taken"});  // fails
          return i % 4 != 1;                                                  // 1: refused
        },
        [&, i, key](std::error_code error) {
          std::optional<std::string> seen;
          const auto read_error = storage_->transact(TxMode::Read, [&](StorageTx& tx) {
            seen = tx.mirror(300, key);
            return true;
          });
          std::lock_guard lock(mutex);
          EXPECT_FALSE(read_error) << read_error.message();
          ++outcomes[index_of(i)].calls;
          outcomes[index_of(i)].error = error;
          outcomes[index_of(i)].seen = seen;
          ++finished;
          all_done.notify_all();
        });
  }
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(
        all_done.wait_for(lock, std::chrono::seconds(60), [&] { return finished == kCount; }));
  }
  for (int i = 0; i < kCount; ++i) {
    EXPECT_EQ(outcomes[index_of(i)].calls, 1) << i;
    EXPECT_EQ(static_cast<bool>(outcomes[index_of(i)].error), i % 4 == 2) << i;
    EXPECT_EQ(outcomes[index_of(i)].seen,
              i % 4 == 0 || i % 4 == 3 ? std::optional<std::string>("v") : std::nullopt)
        << i;
  }
}

// A write committed together with others ranks players as the rows it reads say: a change of
// the leaderboard made by an earlier write of the same commit counts, one not seen does not.
TEST_P(StorageWrites, AWriteRanksByTheRowsItSeesWhateverItIsCommittedWith) {
  ranked(10, "Bob", 5.0, 1);
  ranked(11, "Carol", 3.0, 1);
  std::mutex mutex;
  std::condition_variable all_done;
  int finished = 0;
  const auto done = [&](std::error_code error) {
    EXPECT_FALSE(error) << error.message();
    std::lock_guard lock(mutex);
    ++finished;
    all_done.notify_all();
  };
  // The first holds the writer a moment, so that the next two are handed over meanwhile.
  storage_->transact_async(
      TxMode::Write,
      [](StorageTx& tx) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        tx.set_setting("course", "2");
        return true;
      },
      done);
  storage_->transact_async(
      TxMode::Write,
      [](StorageTx& tx) {
        auto carol = tx.player(11);
        carol->profit = 9.0;
        carol->profit_reached = 2;
        tx.update_player(*carol);
        return true;
      },
      done);
  std::optional<double> carol_seen;
  std::int64_t bob_place = 0;
  storage_->transact_async(
      TxMode::Write,
      [&](StorageTx& tx) {
        carol_seen = tx.player(11)->profit;
        bob_place = tx.place_of(10);
        return true;
      },
      done);
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(all_done.wait_for(lock, std::chrono::seconds(60), [&] { return finished == 3; }));
  }
  ASSERT_TRUE(carol_seen.has_value());
  // A write that does not see the change may find Bob's place counted either way: places come
  // from the leaderboard as committed now, which may hold a commit newer than the rows the write
  // reads (on PostgreSQL, where writes run side by side).
  if (*carol_seen == 9.0) {
    EXPECT_EQ(bob_place, 2);
  }
  EXPECT_EQ(read<std::int64_t>([](StorageTx& tx) { return tx.place_of(10); }), 2);
}

INSTANTIATE_TEST_SUITE_P(Backends, StorageContract, ::testing::ValuesIn(kStorageBackends),
                         storage_backend_name);
INSTANTIATE_TEST_SUITE_P(Backends, StorageWrites, ::testing::ValuesIn(kStorageBackends),
                         storage_backend_name);

}  // namespace
}  // namespace homerig
