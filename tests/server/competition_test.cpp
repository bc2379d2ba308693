#include "server_fixture.h"

namespace homerig {
namespace {

class CompetitionTest : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    make_player(3333333, "c", "Carol");
    make_player(4444444, "d", "Dave");
    admin({"friend", "add", "1111111", "2222222"});
    admin({"friend", "add", "1111111", "3333333"});
    admin({"friend", "add", "4444444", "3333333"});
  }
  const std::string kInvite = "code=1111111&Type=1&Text=0&P_1=2222222&P_2=3333333&P_3=&P_4=&P_5=";
};

TEST_F(CompetitionTest, ParticipantsAreInAtOnceUntilTheEnd) {
  EXPECT_EQ(ok("/friends_list.php", "code=2222222", ""), "0");
  EXPECT_EQ(ok("/friends_Comp.php", kInvite, "a"), "1");
  for (const char* code : {"1111111", "2222222", "3333333"}) {
    EXPECT_EQ(ok("/friends_list.php", std::string("code=") + code, ""), "1") << code;
  }
  EXPECT_EQ(ok("/friends_list.php", "code=4444444", ""), "0");
  EXPECT_EQ(ok("/friends_check.php", "code=4444444&P_1=3333333&P_2=&P_3=&P_4=&P_5=", ""), "1");
  EXPECT_EQ(ok("/friends_check.php", "code=4444444&P_1=&P_2=&P_3=&P_4=&P_5=", ""), "0");
  now_ += 86400;  // one day: over
  EXPECT_EQ(ok("/friends_list.php", "code=2222222", ""), "0");
}

TEST_F(CompetitionTest, MinedBitcoinSinceTheStartRanks) {
  ok("/OpenProfit.php", "Profit=1000&code=1111111", "a");  // a big head start does not count
  ok("/OpenProfit.php", "Profit=5&code=2222222", "b");
  ok("/friends_Comp.php", kInvite, "a");
  ok("/OpenProfit.php", "Profit=1001&code=1111111", "a");
  ok("/OpenProfit.php", "Profit=15&code=2222222", "b");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=2222222", ""), "1");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=1111111", ""), "2");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=3333333", ""), "3");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=4444444", ""), "0");
}

TEST_F(CompetitionTest, RefusedInvitationsCreateNothing) {
  struct Case {
    std::string body;
    int status;
  };
  for (const Case& k : {
           Case{"code=1111111&Type=1&Text=0&P_1=4444444&P_2=&P_3=&P_4=&P_5=", 403},  // not a friend
           Case{"code=1111111&Type=2&Text=0&P_1=2222222&P_2=&P_3=&P_4=&P_5=", 400},
           Case{"code=1111111&Type=0&Text=3&P_1=2222222&P_2=&P_3=&P_4=&P_5=", 400},
           Case{"code=1111111&Type=0&Text=0&P_1=&P_2=&P_3=&P_4=&P_5=", 400},
       }) {
    EXPECT_EQ(post("/friends_Comp.php", k.body, "a").status, k.status) << k.body;
  }
  EXPECT_EQ(post("/friends_Comp.php", kInvite, "b").status, 403);  // Alice's code, Bob's install
  EXPECT_EQ(ok("/friends_list.php", "code=1111111", ""), "0");
  EXPECT_EQ(ok("/friends_list.php", "code=2222222", ""), "0");
}

TEST_F(CompetitionTest, OneRunningCompetitionPerPlayerAndStop) {
  ok("/friends_Comp.php", kInvite, "a");
  EXPECT_EQ(
      post("/friends_Comp.php", "code=4444444&Type=0&Text=2&P_1=3333333&P_2=&P_3=&P_4=&P_5=", "d")
          .status,
      409);
  EXPECT_EQ(ok("/friends_list.php", "code=4444444", ""), "0");
  EXPECT_EQ(ok("/Stop_Comp.php", "code=1111111", "a"), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", ""), "0");
  EXPECT_EQ(
      ok("/friends_Comp.php", "code=4444444&Type=0&Text=2&P_1=3333333&P_2=&P_3=&P_4=&P_5=", "d"),
      "1");
  now_ += 6 * 86400;  // seven days
  EXPECT_EQ(ok("/friends_list.php", "code=4444444", ""), "1");
}

}  // namespace
}  // namespace homerig
