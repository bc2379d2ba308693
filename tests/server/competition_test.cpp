#include "server_fixture.h"
#include "wire/social_lists.h"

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

TEST_P(CompetitionTest, ParticipantsAreInAtOnceUntilTheEnd) {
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

TEST_P(CompetitionTest, MinedBitcoinSinceTheStartRanks) {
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

TEST_P(CompetitionTest, RefusedInvitationsCreateNothing) {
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

TEST_P(CompetitionTest, OneRunningCompetitionPerPlayerAndStop) {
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
  now_ += std::int64_t{6} * 86400;  // seven days
  EXPECT_EQ(ok("/friends_list.php", "code=4444444", ""), "1");
}

// The device uploads only its best tap-sequence score ever, so a member scores once that best
// rises after the start, and then with the new best.
TEST_P(CompetitionTest, TapScoresAreANewBestSinceTheStart) {
  ok("/Get_Score.php", "code=1111111&score=9", "a");
  ok("/Get_Score.php", "code=2222222&score=3", "b");
  ok("/friends_Comp.php", "code=1111111&Type=0&Text=0&P_1=2222222&P_2=3333333&P_3=&P_4=&P_5=", "a");
  const auto score_of_slot = [&](int slot) {
    return ok("/friends_list.php", "code=1111111&num=" + std::to_string(slot) + "&score=1", "a");
  };
  EXPECT_EQ(score_of_slot(0), "0");
  ok("/Get_Score.php", "code=2222222&score=5", "b");  // Bob's best rose: 5 counts
  ok("/Get_Score.php", "code=1111111&score=9", "a");  // Alice played no better than before
  ok("/Get_Score.php", "code=3333333&score=2", "c");  // Carol's first score ever
  EXPECT_EQ(score_of_slot(0), "5");
  EXPECT_EQ(score_of_slot(1), "2");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=2222222", ""), "1");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=3333333", ""), "2");
  EXPECT_EQ(ok("/Leaderboard/His_Friends_Lead.php", "code=1111111", ""), "3");
}

// The score message carries the slot lookup's fields and "score" = "1"; without it the same
// fields still answer the friend's code.
TEST_P(CompetitionTest, ScoreOfAFriendInTheReadersDecimalSeparator) {
  ok("/OpenProfit.php", "Profit=0,5&code=1111111", "a");  // Alice's device writes commas
  ok("/OpenProfit.php", "Profit=5&code=2222222", "b");
  ok("/friends_Comp.php", "code=1111111&Type=1&Text=0&P_1=2222222&P_2=&P_3=&P_4=&P_5=", "a");
  ok("/OpenProfit.php", "Profit=15.5&code=2222222", "b");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=0&score=1", "a"), "10,5");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=0", "a"), "2222222");
  // Alice, Bob's friend, mined nothing since the start.
  EXPECT_EQ(ok("/friends_list.php", "code=2222222&num=0&score=1", "b"), "0");
  // Carol, Alice's second friend, runs in no competition; a third slot is empty.
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=1&score=1", "a"), "0");
  EXPECT_EQ(ok("/friends_list.php", "code=1111111&num=2&score=1", "a"), "false");
  EXPECT_EQ(post("/friends_list.php", "code=1111111&num=0&score=2", "a").status, 400);
  EXPECT_EQ(post("/friends_list.php", "code=1111111&num=0&score=1", "b").status, 403);
}

// The status of a friend is about the asker's own competition: a friend in another one is not
// in the asker's table. A status asked without an install is answered as it always was.
TEST_P(CompetitionTest, AFriendsStatusIsForTheAskersCompetition) {
  ok("/friends_Comp.php", kInvite, "a");  // Alice, Bob and Carol
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", "b"), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", "c"), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", "d"), "0");  // Dave is in none
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", ""), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=4444444", "d"), "0");
  ok("/Stop_Comp.php", "code=1111111", "a");
  ok("/friends_Comp.php", "code=4444444&Type=0&Text=0&P_1=3333333&P_2=&P_3=&P_4=&P_5=", "d");
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", "d"), "1");
  EXPECT_EQ(ok("/friends_list.php", "code=3333333", "a"), "0");
}

// What the table shows of the asker's own competition: kind, time left, own place and score, how
// many are in it and who started it; nothing once it is stopped or over.
TEST_P(CompetitionTest, ThePlayersOwnCompetition) {
  const auto competition = [&](const std::string& code, const std::string& install) {
    const auto note = decode_competition(ok("/Competition.php", "code=" + code, install));
    EXPECT_TRUE(note.has_value());
    return note.value_or(std::nullopt);
  };
  EXPECT_FALSE(competition("2222222", "b"));
  ok("/OpenProfit.php", "Profit=5&code=2222222", "b");
  ok("/friends_Comp.php", "code=1111111&Type=1&Text=1&P_1=2222222&P_2=3333333&P_3=&P_4=&P_5=", "a");
  now_ += 3600;
  ok("/OpenProfit.php", "Profit=7.5&code=2222222", "b");
  const auto bob = competition("2222222", "b");
  ASSERT_TRUE(bob);
  EXPECT_EQ(bob->kind, 1);
  EXPECT_EQ(bob->left, 3 * 86400 - 3600);
  EXPECT_EQ(bob->place, 1);
  EXPECT_EQ(bob->score, "2.5");
  EXPECT_EQ(bob->players, 3);
  EXPECT_EQ(bob->from, 1111111);
  EXPECT_EQ(bob->name, "Alice");
  const auto alice = competition("1111111", "a");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->id, bob->id);
  EXPECT_EQ(alice->place, 2);
  EXPECT_EQ(alice->score, "0");
  EXPECT_FALSE(competition("4444444", "d"));
  EXPECT_EQ(post("/Competition.php", "code=2222222", "a").status, 403);
  EXPECT_EQ(post("/Competition.php", "code=9999999", "z").status, 404);
  ok("/Stop_Comp.php", "code=1111111", "a");
  EXPECT_FALSE(competition("2222222", "b"));
  // A new one is told apart from the last.
  ok("/friends_Comp.php", "code=1111111&Type=0&Text=0&P_1=2222222&P_2=&P_3=&P_4=&P_5=", "a");
  const auto next = competition("2222222", "b");
  ASSERT_TRUE(next);
  EXPECT_NE(next->id, bob->id);
  EXPECT_EQ(next->kind, 0);
  now_ += 86400;
  EXPECT_FALSE(competition("2222222", "b"));
}

HOMERIG_HANDLER_BACKENDS(CompetitionTest);

}  // namespace
}  // namespace homerig
