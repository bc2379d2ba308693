// The company endpoints: founding with unique names, workers hired day by day and what they earn,
// the daily profit, the reported capital and the ranking by it.

#include "server_fixture.h"

namespace homerig {
namespace {

// The fixture's clock now_ counts in seconds, so the tests move it by multiples of this.
constexpr std::int64_t kDay = 86400;

// Each test starts with three players and no company. The helpers wrap the requests that the tests
// repeat.
class CompanyTest : public ServerTest {
 protected:
  // Each code is tied to one install here; sending a code with another player's install is how the
  // tests below provoke a 403.
  void SetUp() override {
    make_player(1111111, "a");
    make_player(2222222, "b");
    make_player(3333333, "c");
  }
  // Hands back the whole reply unchecked, so refusals can be tested with it too. The name goes
  // into the form body as it stands: one holding "&" would end the field early.
  HandlerReply found(int code, const std::string& install, const std::string& name, int logo = 1) {
    return post(
        "/Get_House_balance.php",
        "code=" + std::to_string(code) + "&logo=" + std::to_string(logo) + "&company_name=" + name,
        install);
  }
  // Gives only the reply's text; tests of a refusal's status use post(). The extra fields follow
  // the code directly, so they must begin with "&".
  std::string ask(const char* path, int code, const std::string& install,
                  const std::string& extra = "") {
    return ok(path, "code=" + std::to_string(code) + extra, install);
  }
  void report(int code, const std::string& install, int capital) {
    EXPECT_EQ(ask("/Company_capital.php", code, install, "&capital=" + std::to_string(capital)),
              "1");
  }
  // Player 1 asks for every place, whoever holds it: the ranking is not limited to the asker's own
  // company.
  std::string place(int n) {
    return ask("/Company_place.php", 1111111, "a", "&place=" + std::to_string(n));
  }
};

TEST_P(CompanyTest, FoundingAnswersOneAndTheStatusFollows) {
  EXPECT_EQ(ask("/Company_status.php", 1111111, "a"), "2");
  EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", "name=Rigs Inc", ""), "False");
  const HandlerReply reply = found(1111111, "a", "Rigs Inc", 4);
  EXPECT_EQ(reply.status, 200);
  EXPECT_EQ(reply.body, "1");
  EXPECT_EQ(ask("/Company_status.php", 1111111, "a"), "1");
  // Asked without an install, so nobody counts as the owner; with install "a" the same name would
  // be answered "False".
  EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", "name=Rigs Inc", ""), "True");
  EXPECT_EQ(player(1111111)->company, "Rigs Inc");
  EXPECT_EQ(player(1111111)->logo, 4);
}

TEST_P(CompanyTest, ACodeTheServerNeverSawHasNoCompany) {
  EXPECT_EQ(ask("/Company_status.php", 9999999, "z"), "2");
  EXPECT_EQ(ask("/Company_people.php", 9999999, "z"), "0");
  EXPECT_EQ(ask("/Company_profit.php", 9999999, "z"), "0");
  // Asking about an unknown code must not create a player as a side effect.
  EXPECT_FALSE(player(9999999));
}

struct Refusal {
  const char* name;
  int code;
  const char* install;
  std::string company;
  int status;
};

// 409 marks a clash with what is stored, or an empty name, 400 a name that is too long, 403 an
// install that does not match the code. "Other Inc" and "Free Inc" are held by nobody, so those
// two rows can fail only for the reason they are named after.
const Refusal kRefusals[] = {Refusal{"NameTaken", 2222222, "b", "Rigs Inc", 409},
                             Refusal{"NameTakenInOtherCase", 2222222, "b", "rigs INC", 409},
                             Refusal{"CodeHasACompany", 1111111, "a", "Other Inc", 409},
                             Refusal{"EmptyName", 2222222, "b", "", 409},
                             Refusal{"NameTooLong", 2222222, "b", std::string(65, 'x'), 400},
                             Refusal{"AnotherInstall", 2222222, "a", "Free Inc", 403}};

// Refused registrations change nothing: the name stays with its holder, the refused player keeps
// no company and opens no books.
TEST_P(CompanyTest, RefusedRegistrationsChangeNothing) {
  for (const Refusal& r : kRefusals) {
    SCOPED_TRACE(r.name);
    fresh_database();
    ASSERT_EQ(found(1111111, "a", "Rigs Inc").status, 200);
    // Logo 2 differs from the founder's default of 1, so the logo check below would notice a
    // refused request that had still written its fields.
    EXPECT_EQ(found(r.code, r.install, r.company, 2).status, r.status);
    EXPECT_EQ(player(1111111)->company, "Rigs Inc");
    EXPECT_EQ(player(1111111)->logo, 1);
    if (r.code == 2222222) {
      EXPECT_EQ(player(2222222)->company, "");
      EXPECT_EQ(ask("/Company_status.php", 2222222, "b"), "2");
    }
    // An empty second place shows that the ranking holds no company besides the founder's.
    EXPECT_EQ(place(2), "");
  }
}

// One company name in any case: the check says it is taken for everyone but its owner, whose
// registration sent again (its answer lost) is answered as the first was and changes nothing.
TEST_P(CompanyTest, ANameIsTakenInAnyCaseButForItsOwner) {
  ASSERT_EQ(found(1111111, "a", "Rigs Inc").status, 200);
  for (const char* typed : {"Rigs Inc", "rigs inc", "RIGS INC"}) {
    EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", std::string("name=") + typed, "b"), "True");
    EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", std::string("name=") + typed, "a"), "False");
  }
  EXPECT_EQ(ok("/Leaderboard/Leaderboard.php", "name=Rigs Ink", "b"), "False");
  // Another case and another logo are sent on purpose: the answer is a success, yet the stored
  // spelling and logo stay as first registered.
  const HandlerReply again = found(1111111, "a", "rigs inc", 3);
  EXPECT_EQ(again.status, 200);
  EXPECT_EQ(again.body, "1");
  EXPECT_EQ(player(1111111)->company, "Rigs Inc");
  EXPECT_EQ(player(1111111)->logo, 1);
}

struct Age {
  std::int64_t seconds;
  int people;
  int profit;
};

// People are 1 plus the whole days since founding, at most 10. Worker n brings 100n and costs 40n,
// so profit is 60 times the sum 1 to people: three days and five hours give 4 workers and 60 *
// (1+2+3+4) = 600. The last row puts the clock before the founding, which still counts as one
// worker.
const Age kAges[] = {Age{0, 1, 60},
                     Age{kDay - 1, 1, 60},
                     Age{kDay, 2, 180},
                     Age{3 * kDay + 5 * kDay / 24, 4, 600},
                     Age{9 * kDay - 1, 9, 2700},
                     Age{9 * kDay, 10, 3300},
                     Age{400 * kDay, 10, 3300},
                     Age{-kDay, 1, 60}};

TEST_P(CompanyTest, OneWorkerAtFoundingAndOneMoreEachWholeDayUpToTen) {
  ASSERT_EQ(found(1111111, "a", "Rigs Inc").status, 200);
  const std::int64_t founded = now_;
  for (const Age& age : kAges) {
    SCOPED_TRACE(age.seconds);
    // Set from the founding time, not added up, so rows are independent. The last one goes back
    // from 400 days to before the founding, which fails if an earlier answer of ten workers was
    // kept.
    now_ = founded + age.seconds;
    EXPECT_EQ(ask("/Company_people.php", 1111111, "a"), std::to_string(age.people));
    EXPECT_EQ(ask("/Company_profit.php", 1111111, "a"), std::to_string(age.profit));
  }
}

TEST_P(CompanyTest, AHiredWorkerEarnsIsPaidIsOnlineAndHasItsTier) {
  ASSERT_EQ(found(1111111, "a", "Rigs Inc").status, 200);
  now_ += 2 * kDay;  // three hired
  struct Fact {
    const char* path;
    int per_worker;
  };
  // Values grow with the worker's number: worker 3 earns 300, is paid 120 and has tier 3. Being
  // online is a plain 1, hence its own loop.
  for (const Fact f : {Fact{"/Worker_profit.php", 100}, Fact{"/Worker_salary.php", 40},
                       Fact{"/Worker_pc.php", 1}}) {
    for (int n = 1; n <= 3; ++n)
      EXPECT_EQ(ask(f.path, 1111111, "a", "&worker=" + std::to_string(n)),
                std::to_string(f.per_worker * n))
          << f.path << " " << n;
  }
  for (int n = 1; n <= 3; ++n)
    EXPECT_EQ(ask("/Worker_online.php", 1111111, "a", "&worker=" + std::to_string(n)), "1");
  // Not hired (yet, or ever): 0 to all four.
  for (const char* path :
       {"/Worker_profit.php", "/Worker_salary.php", "/Worker_online.php", "/Worker_pc.php"}) {
    // With three hired, 4 and 10 are still to come, while 0, -1 and 11 lie outside 1 to 10. All
    // are answered "0", not refused; only a missing or non-numeric worker gives 400.
    for (const char* n : {"4", "10", "0", "-1", "11"})
      EXPECT_EQ(ask(path, 1111111, "a", std::string("&worker=") + n), "0") << path << " " << n;
    EXPECT_EQ(ask(path, 2222222, "b", "&worker=1"), "0") << path;
    EXPECT_EQ(post(path, "code=1111111&worker=one", "a").status, 400);
    EXPECT_EQ(post(path, "code=1111111", "a").status, 400);
    EXPECT_EQ(post(path, "code=1111111&worker=1", "b").status, 403);
  }
}

TEST_P(CompanyTest, TheRankingOrdersByReportedCapitalAndTiesByFoundingTime) {
  ASSERT_EQ(found(1111111, "a", "Alpha").status, 200);
  // The foundings need different times, since equal capitals are ordered by them.
  now_ += 10;
  ASSERT_EQ(found(2222222, "b", "Beta").status, 200);
  now_ += 10;
  ASSERT_EQ(found(3333333, "c", "Gamma").status, 200);
  // Before any report every capital is 0: the order of founding.
  EXPECT_EQ(place(1), "1. Alpha 0 $");
  EXPECT_EQ(place(3), "3. Gamma 0 $");
  // Gamma reports its 500 before Alpha does, so Alpha ranking ahead of it shows that the founding
  // time breaks the tie, not the time of the report.
  report(3333333, "c", 500);
  report(2222222, "b", 1200);
  report(1111111, "a", 500);
  EXPECT_EQ(place(1), "1. Beta 1200 $");
  EXPECT_EQ(place(2), "2. Alpha 500 $");  // founded before Gamma
  EXPECT_EQ(place(3), "3. Gamma 500 $");
  EXPECT_EQ(place(4), "");
  EXPECT_EQ(place(10), "");
  // The last report counts, lower or not.
  report(2222222, "b", 100);
  EXPECT_EQ(place(3), "3. Beta 100 $");
  // Places 1 to 10 are valid even when empty, as 4 and 10 above; anything outside them, or not a
  // number, is refused.
  for (const char* p : {"0", "11", "-1", "first", ""})
    EXPECT_EQ(post("/Company_place.php", std::string("code=1111111&place=") + p, "a").status, 400)
        << p;
}

TEST_P(CompanyTest, OnlyAnOwnerReportsACapital) {
  // The player exists and the install matches; what is not found is a company.
  EXPECT_EQ(post("/Company_capital.php", "code=1111111&capital=5", "a").status, 404);
  ASSERT_EQ(found(1111111, "a", "Alpha").status, 200);
  EXPECT_EQ(post("/Company_capital.php", "code=1111111&capital=5", "b").status, 403);
  EXPECT_EQ(post("/Company_capital.php", "code=1111111&capital=lots", "a").status, 400);
  EXPECT_EQ(post("/Company_capital.php", "code=1111111", "a").status, 400);
  // The three refused reports left the capital at its initial 0.
  EXPECT_EQ(place(1), "1. Alpha 0 $");
  // A capital may be negative, and is shown with its sign.
  report(1111111, "a", -40);
  EXPECT_EQ(place(1), "1. Alpha -40 $");
}

TEST_P(CompanyTest, PrivateCompanyValuesNeedTheOwnersInstall) {
  ASSERT_EQ(found(1111111, "a", "Alpha").status, 200);
  for (const char* path : {"/Company_status.php", "/Company_people.php", "/Company_profit.php"}) {
    EXPECT_EQ(post(path, "code=1111111", "b").status, 403) << path;
    // A missing install is refused just like a wrong one.
    EXPECT_EQ(post(path, "code=1111111", "").status, 403) << path;
    EXPECT_EQ(post(path, "code=abc", "a").status, 400) << path;
  }
}

// GoogleTest runs TEST_P bodies only for the parameters an instantiation supplies, so a new suite
// needs such a line too.
HOMERIG_HANDLER_BACKENDS(CompanyTest);

}  // namespace
}  // namespace homerig
