/*
 * Checks the small status answers the game polls for (ban, sanction, ads, ad network, course,
 * leaderboard period) against what an operator has set. A test typically reads the answer before
 * anything is set, runs an admin verb against the same storage the handlers use, then asks again,
 * so the order of calls within a test matters. Time comes from the fixture's now_, which the
 * course test moves by hand. Refused verbs are checked as well, both by their result and by the
 * stored state. The last test compares the router with the endpoint table.
 */
#include "server_fixture.h"
#include "wire/endpoints.h"

namespace homerig {
namespace {

using StatusTest = ServerTest;

// The three values set are all different (2, 4 and 1), so an answer taken from the wrong field
// would show.
TEST_P(StatusTest, BansSanctionsAndAdsAreWhatTheOperatorSet) {
  make_player(1234567, "a");
  EXPECT_EQ(ok("/Users/Ban.php", "code=1234567", "a"), "0");
  EXPECT_EQ(ok("/Users/Solution.php", "code=1234567", "a"), "0");
  EXPECT_EQ(ok("/Get_Ads.php", "code=1234567", "a"), "0");
  admin({"ban", "1234567", "2"});
  admin({"sanction", "1234567", "4"});
  admin({"ads-off", "1234567", "1"});
  EXPECT_EQ(ok("/Users/Ban.php", "code=1234567", "a"), "2");
  EXPECT_EQ(ok("/Users/Solution.php", "code=1234567", "a"), "4");
  EXPECT_EQ(ok("/Get_Ads.php", "code=1234567", "a"), "1");
  // Still 0 although the player's ban is now 2: this answer does not come from the ban of any one
  // player.
  EXPECT_EQ(ok("/Users/Ban_real.php", "check=5", ""), "0");
}

// A fresh install asks for its sanction while its code's first message may still be on the way:
// a code nobody holds has none, and asking creates nothing. A held code stays its owner's.
TEST_P(StatusTest, SanctionOfACodeNobodyHoldsIsNone) {
  EXPECT_EQ(ok("/Users/Solution.php", "code=7654321", "fresh"), "0");
  EXPECT_FALSE(player(7654321).has_value());
  make_player(7654321, "fresh");
  admin({"sanction", "7654321", "3"});
  EXPECT_EQ(ok("/Users/Solution.php", "code=7654321", "fresh"), "3");
  // Once the code is held, another install asking about it gets 403 rather than the sanction.
  EXPECT_EQ(post("/Users/Solution.php", "code=7654321", "other").status, 403);
}

TEST_P(StatusTest, NetworkChoiceIsAGetOfTheSetting) {
  EXPECT_EQ(ok("/OpenAd.php", "", ""), "0");
  admin({"ads-network", "1"});
  EXPECT_EQ(ok("/OpenAd.php", "", ""), "1");
  EXPECT_EQ(router_.find("/OpenAd.php")->method, HttpMethod::Get);
}

TEST_P(StatusTest, CourseIsTheSettingAndDriftsOnlyWhenTurnedOn) {
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1000");
  admin({"course", "1500"});
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1500");
  admin({"course-drift", "10", "24"});
  // The clock is in seconds and the drift is 10 percent over 24 hours, so 6 hours gives 1500 + 150
  // = 1650, and 18 hours, three quarters through, gives 1500 - 150 = 1350.
  now_ = std::int64_t{6} * 3600;  // a quarter of the period: the top of the swing
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1650");
  now_ = std::int64_t{18} * 3600;
  EXPECT_EQ(ok("/OpenCourse.php", "Course=Course", ""), "1350");
}

// Numbers must be written plainly: a plus sign, leading zeros or a trailing space is refused, not
// trimmed. Well-formed numbers are refused too when out of range, when no player holds the code
// (7654321, 42), or when a player would befriend itself.
TEST_P(StatusTest, AdminVerbsRefuseBadArguments) {
  make_player(1234567, "a");
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"ban", "1234567"},
                                             {"ban", "x", "1"},
                                             {"ban", "7654321", "1"},
                                             {"ads-off", "1234567", "2"},
                                             {"course", "-5"},
                                             {"friend", "add", "1234567", "1234567"},
                                             {"friend", "add", "1234567", "42"},
                                             {"course-drift", "101", "1"},
                                             {"course", "+5"},
                                             {"course", "007"},
                                             {"course", "5 "},
                                             {"ban", "+1234567", "1"},
                                             {"ban", "1234567", "02"},
                                             {"nonsense"},
                                             {}}) {
    // The last case is an empty list, which has no words[0] to print.
    EXPECT_FALSE(run_admin_verb(*storage_, words).ok) << (words.empty() ? "" : words[0]);
  }
  EXPECT_EQ(player(1234567)->ban, 0);
  const auto shown = run_admin_verb(*storage_, {"player", "1234567"});
  EXPECT_TRUE(shown.ok);
  EXPECT_NE(shown.text.find("code 1234567"), std::string::npos);
}

// The two settings that only the operator's verbs write: each answer is its default until set,
// and a refused argument changes nothing.
TEST_P(StatusTest, BanRealAndLeaderboardPeriodAreSetByTheirVerbs) {
  struct Case {
    std::string_view path;
    std::string verb;
    std::string unset_answer;  // now_ is in November 2023
    std::string value;
    std::string usage;
  };
  for (const Case& c : {
           Case{"/Users/Ban_real.php", "ban-real", "0", "1",
                "usage: ban-real N (a whole number, 0 or more)\n"},
           Case{"/Leaderboard/date.php", "leaderboard-period", "2023-11", "Spring 2024",
                "usage: leaderboard-period TEXT (empty text: the current month)\n"},
       }) {
    EXPECT_EQ(ok(c.path, "check=5", ""), c.unset_answer) << c.verb;
    const auto set = run_admin_verb(*storage_, {c.verb, c.value});
    EXPECT_TRUE(set.ok) << set.text;
    // The verb is spelled with a hyphen but the reply names the setting with an underscore, as in
    // "ban_real set to 1".
    EXPECT_EQ(set.text, (c.verb == "ban-real" ? "ban_real" : "leaderboard_period") +
                            std::string(" set to ") + c.value + "\n");
    EXPECT_EQ(ok(c.path, "check=5", ""), c.value) << c.verb;
    // One argument is required, so both none and two must give the usage text.
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{c.verb}, {c.verb, "1", "2"}}) {
      const auto refused = run_admin_verb(*storage_, words);
      EXPECT_FALSE(refused.ok) << c.verb << " with " << words.size() - 1 << " arguments";
      EXPECT_EQ(refused.text, c.usage);
    }
    EXPECT_EQ(ok(c.path, "check=5", ""), c.value) << c.verb;
  }
  // Empty text is refused here, whereas leaderboard-period accepts it as a way back to the
  // default.
  for (const std::string bad : {"-1", "x", " 1", "1.5", ""}) {
    EXPECT_FALSE(run_admin_verb(*storage_, {"ban-real", bad}).ok) << "'" << bad << "'";
  }
  EXPECT_EQ(ok("/Users/Ban_real.php", "check=5", ""), "1");
  // An empty period is the current month again.
  admin({"leaderboard-period", ""});
  EXPECT_EQ(ok("/Leaderboard/date.php", "", ""), "2023-11");
}

// Routed from the endpoint table: every path the game calls answers with its method, and the
// router answers nothing the table lacks.
TEST_P(StatusTest, EveryEndpointOfTheGameIsRouted) {
  for (const Endpoint& e : endpoints()) {
    const Route* route = router_.find(e.path);
    // Must stop the test on null, since the next line dereferences the route.
    ASSERT_NE(route, nullptr) << e.path;
    EXPECT_EQ(route->method, e.method) << e.path;
  }
  for (const Route& route : router_.routes()) {
    EXPECT_NE(find_endpoint(route.path), nullptr) << route.path;
  }
  // Looking up by path finds one route at a time, so the loops above would miss a path routed
  // twice; the equal sizes rule that out.
  EXPECT_EQ(router_.routes().size(), endpoints().size());
}

HOMERIG_HANDLER_BACKENDS(StatusTest);

}  // namespace
}  // namespace homerig
