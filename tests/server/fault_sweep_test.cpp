// Every request of the game, and every admin verb, with the database failing at its 1st call, its
// 2nd, and so on until the request gets through whole: at every failure point the answer is 500
// (a refused verb) and the database is exactly as before. A handler that split its work over two
// transactions, or a reply that half-applied, shows here as a changed dump.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "admin/admin_verbs.h"
#include "failing_storage.h"
#include "handlers/operator_settings.h"
#include "service/router.h"
#include "storage_backends.h"
#include "wire/endpoints.h"
#include "wire/form_codec.h"

namespace homerig {
namespace {

// No request takes more storage calls than this; a sweep that gets there never ends.
constexpr int kMostCalls = 500;

// One row of the sweep. The last field picks the final check: after the run in which nothing
// fails, the dump has to differ from the seeded one if it is true and equal it if false, so a
// wrong flag fails the test even when the handler is right.
struct SweptRequest {
  std::string path;
  std::string body;
  std::string install;
  bool changes;  // the request, answered whole, changes the database
};

// The state report of a player with the first four computers and the second house.
std::string state_report() {
  std::string flags, levels;
  // The dash goes before every entry but the first, so twenty entries are joined by nineteen
  // dashes: flags reads 1-1-1-1-0-0 and on to the twentieth, levels is twenty ones.
  for (int k = 1; k <= 20; ++k) {
    flags += std::string(k == 1 ? "" : "-") + (k <= 4 ? "1" : "0");
    levels += std::string(k == 1 ? "" : "-") + "1";
  }
  // One list of levels serves all four upgrades. The fractions in this report carry a decimal
  // comma, 1,5 and 0,25, where the other requests write a point.
  return "code=1111111&pc=" + flags + "*-1-1-0*&upgrades=CPU " + levels + " motherboard " + levels +
         " powersupply " + levels + " graphiccard " + levels +
         "*&money=250*&bitcoin=1,5*&profit=0,25";
}

// The endpoints answered by handlers of their own, each with a request that the state of
// FaultSweep::seed() lets through.
std::vector<SweptRequest> own_requests() {
  namespace p = paths;
  // The order of the rows is free, as every_request() finds them by path and each runs on a
  // database seeded afresh. The values do depend on the seed: 1111111 can send 10 dollars because
  // it was given 500 and has sent 100, and 2222222 can ask Carol because those two are not yet
  // friends.
  return {
      {std::string(p::kCheckEm), "code=5555555", "e", true},
      {std::string(p::kFindUser), "name=Alice", "", false},
      {std::string(p::kGetEmail), "username=Dave&email=d@example.org&code=4444444", "d", true},
      {std::string(p::kSystemInf), "code=1111111&data_reg=1/2/2024 10:00:00&ip=x&version=3.9", "a",
       true},
      {std::string(p::kCheckConnection), "code=6666666", "f", true},
      {std::string(p::kCheckInf), "code=1111111", "a", false},
      {std::string(p::kGetInformationOnce),
       "name=Alice&code=1111111&profit=0.5&bitcoin=12.25&balance=300&pc=3&house=1&cpu=2&power=1&"
       "motherboard=4&graphic=5&fanupgrade=2&fan_timer=3600&profitold=0.25",
       "a", true},
      {std::string(p::kAddUser), state_report(), "a", true},
      {std::string(p::kRegular), "code=1111111&em=word", "a", false},
      {std::string(p::kGetAll), "code=1111111", "a", false},
      {std::string(p::kOpenProfit), "code=1111111&Profit=2.5", "a", true},
      {std::string(p::kOpenCourse), "Course=Course", "", false},
      {std::string(p::kGetHouseBalance), "code=1111111&logo=2&company_name=Rigs", "a", true},
      {std::string(p::kFriendsList), "code=1111111&num=0", "a", false},
      {std::string(p::kName), "code=2222222", "a", false},
      {std::string(p::kDeleteFriend), "code=1111111&code_player=3333333", "a", true},
      {std::string(p::kSendMoney), "code=2222222&dollars=10", "a", true},
      {std::string(p::kFriendsCheck), "code=3333333", "", false},
      {std::string(p::kFriendsComp), "code=1111111&Type=1&Text=0&P_1=2222222", "a", true},
      {std::string(p::kStopComp), "code=3333333", "c", true},
      {std::string(p::kHisFriendsLead), "code=3333333", "", false},
      {std::string(p::kFriendRequest), "code=2222222&friend=Carol", "b", true},
      {std::string(p::kFriendRequests), "code=1111111", "a", false},
      {std::string(p::kFriendAnswer), "code=1111111&friend=4444444&accept=1", "a", true},
      {std::string(p::kTransfersWaiting), "code=2222222", "b", false},
      // the waiting one, numbered by the clock at 1 700 000 000 s
      {std::string(p::kTransfersReceived), "code=2222222&id=1700000000000000", "b", true},
      {std::string(p::kFriendDeclines), "code=4444444", "d", true},  // Bob's decline
      {std::string(p::kCompetition), "code=3333333", "c", false},
      {std::string(p::kLeaderboardUpdate), "name=Alice&money=12.5", "a", true},
      {std::string(p::kHisPlace), "name=Alice", "", false},
      {std::string(p::kPlace), "Place=First", "", false},
      {std::string(p::kNextPlace), "code=2222222", "", false},
      {std::string(p::kLeaderboardDate), "", "", false},
      {std::string(p::kCompanyTaken), "name=Rigs", "", false},
      {std::string(p::kCompanyStatus), "code=2222222", "b", false},
      {std::string(p::kCompanyProfit), "code=2222222", "b", false},
      {std::string(p::kCompanyPeople), "code=2222222", "b", false},
      {std::string(p::kCompanyCapital), "code=2222222&capital=500", "b", true},
      {std::string(p::kCompanyPlace), "code=2222222&place=1", "b", false},
      {std::string(p::kWorkerProfit), "code=2222222&worker=1", "b", false},
      {std::string(p::kWorkerSalary), "code=2222222&worker=1", "b", false},
      {std::string(p::kWorkerOnline), "code=2222222&worker=1", "b", false},
      {std::string(p::kWorkerPc), "code=2222222&worker=1", "b", false},
      {std::string(p::kBattle), "code=1111111", "a", false},
      {std::string(p::kBan), "code=1111111", "a", false},
      {std::string(p::kSolution), "code=1111111", "a", false},
      {std::string(p::kBanReal), "check=5", "", false},
      {std::string(p::kGetAds), "code=1111111", "a", false},
      {std::string(p::kOpenAd), "", "", false},
  };
}

// One request per endpoint of the table: the uploads and downloads written from their fields,
// the others from own_requests().
std::vector<SweptRequest> every_request() {
  // Rows are taken out of this map as the table is walked, so what is left at the end names no
  // endpoint. emplace keeps the first row of a path and drops a second one.
  std::map<std::string, SweptRequest> own;
  for (auto& r : own_requests()) own.emplace(r.path, r);
  std::vector<SweptRequest> all;
  for (const Endpoint& e : endpoints()) {
    const std::string path(e.path);
    switch (e.role) {
      case EndpointRole::Upload: {
        // Every field gets the same 7, so wire fields x and y make code=1111111&x=7&y=7. The row
        // is marked as changing, so 7 must differ from what the seed left in at least one of the
        // fields.
        std::string body = "code=1111111";
        for (const auto& f : e.fields) body += "&" + std::string(f.wire) + "=7";
        all.push_back({path, body, "a", true});
        break;
      }
      case EndpointRole::Download:
        all.push_back({path, "code=1111111", "a", false});
        break;
      case EndpointRole::Own: {
        // The EXPECT records a missing row but does not stop the function, hence the test before
        // the iterator is read. The row is copied into the result before erase() ends the
        // iterator's life.
        const auto it = own.find(path);
        EXPECT_NE(it, own.end()) << path << " has no request in own_requests()";
        if (it != own.end()) all.push_back(it->second);
        own.erase(path);
        break;
      }
    }
  }
  // The check in the other direction: a row whose endpoint left the table, or is no longer
  // answered by its own handler, fails here instead of going unswept unnoticed.
  for (const auto& [path, r] : own) ADD_FAILURE() << path << " is not an endpoint of the table";
  return all;
}

// Runs once for each storage backend. seeded() builds the starting database through the same
// send() that the sweep uses, so the seed goes through the real handlers, and both tests then put
// a FailingStorage around it.
class FaultSweep : public ::testing::TestWithParam<StorageBackend> {
 protected:
  // A database with something for every request to work on: four players (the last without a
  // name), friendships, dollars, a waiting transfer, a friend request, a running competition, a
  // company and two places.
  std::unique_ptr<Storage> seeded(const TempDir& dir) {
    std::string error;
    auto storage = GetParam().open(dir.path(), error);
    // gtest's ASSERT macros return void and cannot stand in a function with a result, so a failed
    // open is recorded here, handed back as null, and asserted on by the caller.
    EXPECT_NE(storage, nullptr) << error;
    if (!storage) return nullptr;
    // A seeding step that is refused is reported with its path and body, and seeding goes on. The
    // later failures of the sweep may then only be its consequence, so read the seeding messages
    // first.
    const auto post = [&](std::string_view path, const std::string& body, std::string install) {
      const auto reply = send(*storage, path, body, std::move(install));
      EXPECT_EQ(reply.status, 200) << "seeding " << path << " " << body << ": " << reply.body;
    };
    const auto admin = [&](const std::vector<std::string>& words) {
      const auto result = run_admin_verb(*storage, words);
      EXPECT_TRUE(result.ok) << "seeding: " << result.text;
    };
    const std::pair<const char*, const char*> players[] = {
        {"1111111", "a"}, {"2222222", "b"}, {"3333333", "c"}, {"4444444", "d"}};
    // The players come before everything else, since the names, friendships and transfers below
    // refer to their codes. Each later request uses the install its player checks in with here.
    for (const auto& [code, install] : players) {
      post(paths::kCheckEm, std::string("code=") + code, install);
    }
    // 4444444 is left without a name on purpose: the swept kGetEmail request names that player
    // Dave.
    post(paths::kGetEmail, "username=Alice&email=null&code=1111111", "a");
    post(paths::kGetEmail, "username=Bob&email=null&code=2222222", "b");
    post(paths::kGetEmail, "username=Carol&email=null&code=3333333", "c");
    // These come before the transfer and the competition, which run between friends. 2222222 and
    // 3333333 stay apart, which leaves a friendship for the swept request and for the admin verb
    // to make.
    admin({"friend", "add", "1111111", "2222222"});
    admin({"friend", "add", "1111111", "3333333"});
    admin({"friend", "add", "3333333", "4444444"});
    // The balance has to be there before the 100 dollars can be sent. The transfer then waits for
    // 2222222, and the swept kTransfersReceived request collects it.
    post(paths::kGetMoneyBit, "code=1111111&balance=500&bitcoin=1", "a");
    post(paths::kSendMoney, "code=2222222&dollars=100", "a");
    // Two requests from 4444444 with two ends: Alice's stays waiting for the swept answer, while
    // Bob's is declined, which leaves a decline for the swept kFriendDeclines to tell.
    post(paths::kFriendRequest, "code=4444444&friend=Alice", "d");
    post(paths::kFriendRequest, "code=4444444&friend=Bob", "d");
    post(paths::kFriendAnswer, "code=2222222&friend=4444444&accept=0", "b");
    // Started by 3333333, the player whose code and install the swept kStopComp and kCompetition
    // requests carry.
    post(paths::kFriendsComp, "code=3333333&Type=0&Text=2&P_1=4444444", "c");
    post(paths::kLeaderboardUpdate, "name=Alice&money=5", "a");
    post(paths::kLeaderboardUpdate, "name=Bob&money=3", "b");
    // Gives 2222222 the company that the swept company and worker requests ask about. The name
    // Rigs stays free, so that 1111111 can take it in the sweep.
    post(paths::kGetHouseBalance, "code=2222222&logo=1&company_name=Bobco", "b");
    return storage;
  }

  HandlerReply send(Storage& storage, std::string_view path, const std::string& body,
                    std::string install) {
    // These two refusals touch no storage. In the sweep such a request has made 0 calls when n is
    // 1, so it counts as run whole and fails on its status, not being 200.
    const Route* route = router_.find(path);
    if (route == nullptr) return {404, "no route"};
    const auto form = decode_form(body);
    if (!form) return {400, "malformed form"};
    return dispatch(*route, *form, RequestContext{std::move(install), "127.0.0.1", now_}, storage);
  }

  Router router_;
  // The clock stands still, so the waiting transfer gets a number known beforehand: 1 700 000 000
  // s in microseconds is 1700000000000000, the id in the kTransfersReceived row. Change one and
  // the other must follow.
  std::int64_t now_ = 1'700'000'000;
};

TEST_P(FaultSweep, EveryRequestAnswers500AndChangesNothingWhereverTheDatabaseFails) {
  for (const SweptRequest& r : every_request()) {
    // Each request gets a database of its own, so no request sees what another changed. The
    // directory is declared before the storage and therefore outlives it.
    TempDir dir;
    auto storage = seeded(dir);
    ASSERT_NE(storage, nullptr);
    // Taken once for all the failing runs: each of them must leave the database equal to this
    // dump, so the next one starts from the same state.
    const std::string before = dump_of(*storage);
    // A request of three storage calls fails at n = 1, 2 and 3. At n = 4 it makes its three calls,
    // 3 < 4 holds, and the loop ends after the checks of the whole run.
    for (int n = 1;; ++n) {
      ASSERT_LT(n, kMostCalls) << r.path;
      // A new wrapper for each n starts the count again over the same database. The dumps read the
      // storage beneath it, so they are neither counted nor made to fail.
      FailingStorage failing(*storage, n);
      const HandlerReply reply = send(failing, r.path, r.body, r.install);
      if (failing.calls() < n) {  // nothing failed: the request ran whole
        EXPECT_EQ(reply.status, 200) << r.path << " " << r.body << ": " << reply.body;
        // Without this check a request that does nothing would pass every failing run and prove
        // nothing about rolling back.
        if (r.changes) {
          EXPECT_NE(dump_of(*storage), before) << r.path << " changed nothing";
        } else {
          EXPECT_EQ(dump_of(*storage), before) << r.path << " changed the database";
        }
        break;
      }
      EXPECT_EQ(reply.status, 500) << r.path << " with call " << n << " failing: " << reply.body;
      EXPECT_EQ(dump_of(*storage), before) << r.path << " with call " << n << " failing";
    }
  }
}

// The verbs that change something, each with arguments the seeded state accepts; the setting
// verbs are taken from their table, set to their defaults.
std::vector<std::vector<std::string>> every_admin_verb() {
  // The arguments must make a real change: 2222222 and 3333333 are not friends in the seed and can
  // be joined, 1111111 and 2222222 are and can be parted.
  std::vector<std::vector<std::string>> verbs = {
      {"friend", "add", "2222222", "3333333"},
      {"friend", "remove", "1111111", "2222222"},
      {"ban", "1111111", "2"},
      {"sanction", "1111111", "1"},
      {"reentry", "1111111", "word"},
      {"ads-off", "1111111", "1"},
      {"player", "1111111"},
  };
  for (const auto& row : operator_settings()) {
    // Neighbouring rows with the same verb are the arguments of one command: rows (v, 1) and (v,
    // 2) become v 1 2. This needs the rows of a verb to stand together in the table; apart, they
    // would make two commands.
    if (!verbs.empty() && verbs.back().front() == row.verb) {
      verbs.back().emplace_back(row.default_value);
    } else {
      verbs.push_back({std::string(row.verb), std::string(row.default_value)});
    }
  }
  return verbs;
}

TEST_P(FaultSweep, EveryAdminVerbIsRefusedAndChangesNothingWhereverTheDatabaseFails) {
  for (const auto& words : every_admin_verb()) {
    TempDir dir;
    auto storage = seeded(dir);
    ASSERT_NE(storage, nullptr);
    const std::string before = dump_of(*storage);
    for (int n = 1;; ++n) {
      ASSERT_LT(n, kMostCalls) << words[0];
      FailingStorage failing(*storage, n);
      const AdminResult result = run_admin_verb(failing, words);
      if (failing.calls() < n) {
        EXPECT_TRUE(result.ok) << words[0] << ": " << result.text;
        // The one verb in the list that is not required to change the dump. The setting verbs are,
        // even though they are given their defaults.
        if (words[0] != "player") {
          EXPECT_NE(dump_of(*storage), before) << words[0];
        }
        break;
      }
      EXPECT_FALSE(result.ok) << words[0] << " with call " << n << " failing";
      // The result has to tell a failed database from a mistyped command, so the flag and the
      // start of the text are checked as well as the refusal.
      EXPECT_TRUE(result.storage_failed) << words[0] << " reads as a mistake in the verb";
      EXPECT_TRUE(result.text.starts_with("database error")) << result.text;
      EXPECT_EQ(dump_of(*storage), before) << words[0] << " with call " << n << " failing";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, FaultSweep, ::testing::ValuesIn(kStorageBackends),
                         storage_backend_name);

}  // namespace
}  // namespace homerig
