// The races the rules must win on every backend that several servers may share: two instances on
// one database doing at the same moment what only one of them may do. Each race runs its two
// requests from two threads at once, each through a storage of its own on the same database, for
// many rounds, and checks that exactly one won and the other was refused cleanly (never both,
// never neither, never a 500), and that the database holds what the winner did and no more. The
// migrations race too: several storages opening one new database at once.
#include <gtest/gtest.h>

#include <barrier>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "admin/admin_verbs.h"
#include "service/router.h"
#include "storage_backends.h"
#include "wire/endpoints.h"
#include "wire/form_codec.h"
#include "wire/index.h"
#include "wire/keys.h"

namespace homerig {
namespace {

struct Post {
  std::string_view path;
  std::string body;
  std::string install;
};

// Each round has players of its own: player `who` of round `r`.
std::string code(int r, int who) { return std::to_string(2'000'000 + r * 10 + who); }
std::string secret(int r, int who) { return "s" + code(r, who); }
Post check_em(int r, int who) { return {paths::kCheckEm, "code=" + code(r, who), secret(r, who)}; }

struct Race {
  const char* name;
  std::function<std::vector<Post>(int r)> seed;                            // players made first
  std::function<std::vector<std::vector<std::string>>(int r)> verbs = {};  // admin verbs then
  std::function<std::vector<Post>(int r)> more = {};  // requests after the verbs
  std::function<std::pair<Post, Post>(int r)> racers;
  // The two reply texts (status:body), winner first, whichever racer won.
  std::string won, lost;
  // What the database must hold afterwards, checked through the first storage.
  std::function<void(StorageTx& tx, int r)> after = {};
};

std::vector<Post> players(int r, int count) {
  std::vector<Post> posts;
  for (int who = 1; who <= count; ++who) posts.push_back(check_em(r, who));
  return posts;
}

const Race kRaces[] = {
    {"OneName",
     [](int r) { return players(r, 2); },
     {},
     {},
     [](int r) {
       const std::string name = "Name" + std::to_string(r);
       return std::pair<Post, Post>{
           {paths::kGetEmail, "username=" + name + "&email=null&code=" + code(r, 1), secret(r, 1)},
           {paths::kGetEmail, "username=" + name + "&email=null&code=" + code(r, 2), secret(r, 2)}};
     },
     "200:1",
     "409"},
    {"OneCompanyName",
     [](int r) { return players(r, 2); },
     {},
     {},
     [](int r) {
       const std::string name = "&logo=1&company_name=Co" + std::to_string(r);
       return std::pair<Post, Post>{
           {paths::kGetHouseBalance, "code=" + code(r, 1) + name, secret(r, 1)},
           {paths::kGetHouseBalance, "code=" + code(r, 2) + name, secret(r, 2)}};
     },
     "200:1",
     "409"},
    // 100 dollars, two transfers of 60 to two friends.
    {"TwoTransfersOverTheBalance", [](int r) { return players(r, 3); },
     [](int r) {
       return std::vector<std::vector<std::string>>{{"friend", "add", code(r, 1), code(r, 2)},
                                                    {"friend", "add", code(r, 1), code(r, 3)}};
     },
     [](int r) {
       return std::vector<Post>{
           {paths::kGetMoneyBit, "code=" + code(r, 1) + "&balance=100&bitcoin=1", secret(r, 1)}};
     },
     [](int r) {
       return std::pair<Post, Post>{
           {paths::kSendMoney, "code=" + code(r, 2) + "&dollars=60", secret(r, 1)},
           {paths::kSendMoney, "code=" + code(r, 3) + "&dollars=60", secret(r, 1)}};
     },
     "200:1", "409",
     [](StorageTx& tx, int r) {
       EXPECT_EQ(tx.mirror(std::stoi(code(r, 1)), keys::kBalanceDollars), "40");
       EXPECT_EQ(tx.waiting_transfers(std::stoi(code(r, 2)), 10).size() +
                     tx.waiting_transfers(std::stoi(code(r, 3)), 10).size(),
                 1u);
     }},
    {"TwoReceiptsOfOneTransfer", [](int r) { return players(r, 2); },
     [](int r) {
       return std::vector<std::vector<std::string>>{{"friend", "add", code(r, 1), code(r, 2)}};
     },
     [](int r) {
       return std::vector<Post>{
           {paths::kGetMoneyBit, "code=" + code(r, 1) + "&balance=100&bitcoin=1", secret(r, 1)},
           {paths::kSendMoney, "code=" + code(r, 2) + "&dollars=10", secret(r, 1)}};
     },
     [](int r) {
       // The one transfer, numbered by the clock of send() below.
       const Post receipt{paths::kTransfersReceived, "code=" + code(r, 2) + "&id=1700000000000000",
                          secret(r, 2)};
       return std::pair<Post, Post>{receipt, receipt};
     },
     "200:1", "200:0"},
    {"TwoAcceptancesOfOneFriendRequest",
     [](int r) { return players(r, 2); },
     {},
     [](int r) {
       return std::vector<Post>{
           {paths::kFriendRequest, "code=" + code(r, 1) + "&friend=" + code(r, 2), secret(r, 1)}};
     },
     [](int r) {
       const Post answer{paths::kFriendAnswer,
                         "code=" + code(r, 2) + "&friend=" + code(r, 1) + "&accept=1",
                         secret(r, 2)};
       return std::pair<Post, Post>{answer, answer};
     },
     "200:accepted",
     "200:none",
     [](StorageTx& tx, int r) {
       EXPECT_EQ(tx.friend_count(std::stoi(code(r, 1))), 1);
       EXPECT_EQ(tx.friend_count(std::stoi(code(r, 2))), 1);
     }},
    // Players 1 and 3 each start a competition with their friend 2, at the same moment.
    {"ACompetitionCreatedWhileAnotherStarts",
     [](int r) { return players(r, 3); },
     [](int r) {
       return std::vector<std::vector<std::string>>{{"friend", "add", code(r, 1), code(r, 2)},
                                                    {"friend", "add", code(r, 3), code(r, 2)}};
     },
     {},
     [](int r) {
       return std::pair<Post, Post>{
           {paths::kFriendsComp, "code=" + code(r, 1) + "&Type=0&Text=0&P_1=" + code(r, 2),
            secret(r, 1)},
           {paths::kFriendsComp, "code=" + code(r, 3) + "&Type=0&Text=0&P_1=" + code(r, 2),
            secret(r, 3)}};
     },
     "200:1",
     "409"},
};

constexpr int kRounds = 25;

// The backends whose databases several storages may open at once (not SQLite in memory).
std::vector<StorageBackend> shared_backends() {
  std::vector<StorageBackend> shared;
  for (const StorageBackend& b : kStorageBackends) {
    if (b.shared) shared.push_back(b);
  }
  return shared;
}

class Concurrency : public ::testing::TestWithParam<StorageBackend> {
 protected:
  static HandlerReply send(const Router& router, Storage& storage, const Post& post) {
    const auto form = decode_form(post.body);
    if (!form) return {400, "malformed"};
    return dispatch(*router.find(post.path), *form,
                    RequestContext{post.install, "127.0.0.1", 1'700'000'000}, storage);
  }

  TempDir dir_;
  Router router_;
};

TEST_P(Concurrency, OfTwoInstancesDoingWhatOnlyOneMayExactlyOneWins) {
  for (const Race& race : kRaces) {
    std::string error;
    const std::string url = GetParam().shared(dir_.path() / race.name, error);
    std::filesystem::create_directories(dir_.path() / race.name);
    ASSERT_FALSE(url.empty()) << error;
    auto first = open_storage(url, error);
    ASSERT_NE(first, nullptr) << error;
    auto second = open_storage(url, error);
    ASSERT_NE(second, nullptr) << error;
    for (int r = 0; r < kRounds; ++r) {
      for (const Post& p : race.seed(r)) ASSERT_EQ(send(router_, *first, p).status, 200) << p.body;
      if (race.verbs) {
        for (const auto& words : race.verbs(r)) ASSERT_TRUE(run_admin_verb(*first, words).ok);
      }
      if (race.more) {
        for (const Post& p : race.more(r)) {
          ASSERT_EQ(send(router_, *first, p).status, 200) << p.path << " " << p.body;
        }
      }
      const auto racers = race.racers(r);
      const Post& a = racers.first;
      const Post& b = racers.second;
      HandlerReply ra, rb;
      std::barrier start(2);
      std::thread other([&] {
        start.arrive_and_wait();
        rb = send(router_, *second, b);
      });
      start.arrive_and_wait();
      ra = send(router_, *first, a);
      other.join();
      const auto text = [](const HandlerReply& reply) {
        return reply.status == 200 ? "200:" + reply.body : std::to_string(reply.status);
      };
      const std::multiset<std::string> got = {text(ra), text(rb)};
      EXPECT_EQ(got, (std::multiset<std::string>{race.won, race.lost}))
          << race.name << " round " << r << ": " << ra.body << " / " << rb.body;
      if (race.after) {
        first->transact(TxMode::Read, [&](StorageTx& tx) {
          race.after(tx, r);
          return true;
        });
      }
    }
  }
}

TEST_P(Concurrency, ServersStartingAtOnceOnANewDatabaseMigrateItOnce) {
  std::string error;
  const std::string url = GetParam().shared(dir_.path(), error);
  ASSERT_FALSE(url.empty()) << error;
  constexpr int kServers = 4;
  std::vector<std::unique_ptr<Storage>> opened(kServers);
  std::vector<std::string> errors(kServers);
  {
    std::barrier start(kServers);
    std::vector<std::thread> threads;
    for (int i = 0; i < kServers; ++i) {
      threads.emplace_back([&, i] {
        start.arrive_and_wait();
        opened[index_of(i)] = open_storage(url, errors[index_of(i)]);
      });
    }
    for (auto& t : threads) t.join();
  }
  for (int i = 0; i < kServers; ++i) ASSERT_NE(opened[index_of(i)], nullptr) << errors[index_of(i)];
  const std::string dump = dump_of(*opened[0]);
  EXPECT_NE(dump.find("schema_version|8\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("schema_version|9"), std::string::npos);
  // One row per version: nobody ran a step twice.
  std::size_t rows = 0;
  for (std::size_t at = 0; (at = dump.find("schema_version|", at)) != std::string::npos; ++at) {
    ++rows;
  }
  EXPECT_EQ(rows, 8u) << dump;
}

INSTANTIATE_TEST_SUITE_P(Backends, Concurrency, ::testing::ValuesIn(shared_backends()),
                         storage_backend_name);

}  // namespace
}  // namespace homerig
