/*
 * Reports mined totals for named players and checks the places, gaps and period text read back.
 * Two uploads feed the same ranked value: the leaderboard report, addressed by name, and
 * /OpenProfit.php, addressed by code. Higher values rank first, then whoever reached the value
 * earlier, then the lower code, so the tie test moves now_ by hand.
 */
#include "server_fixture.h"

namespace homerig {
namespace {

class LeaderboardTest : public ServerTest {
 protected:
  void SetUp() override {
    make_player(1111111, "a", "Alice");
    make_player(2222222, "b", "Bob");
    make_player(3333333, "c", "Carol");
    make_player(4444444, "d");  // never named: not on the board
  }
  std::string report(const std::string& name, const std::string& money,
                     const std::string& install) {
    return ok("/Leaderboard/Leaderboard_.php", "name=" + name + "&money=" + money + "&tutorial=1",
              install);
  }
};

TEST_P(LeaderboardTest, PlacesFollowLifetimeMinedBitcoin) {
  // A report replies with the place at that moment. Alice is first while alone, and Bob's 20 then
  // passes her.
  EXPECT_EQ(report("Alice", "10.5", "a"), "1");
  EXPECT_EQ(report("Bob", "20", "b"), "1");
  EXPECT_EQ(report("Carol", "15.25", "c"), "2");
  // 1000 would top the board, but this player has no name and takes no place: Alice stays third,
  // not fourth.
  ok("/OpenProfit.php", "Profit=1000&code=4444444", "d");
  EXPECT_EQ(ok("/Leaderboard/His_Place.php", "name=Alice", ""), "3");
  EXPECT_EQ(ok("/Leaderboard/His_Place.php", "name=Bob", ""), "1");
  EXPECT_EQ(ok("/Leaderboard/Places/Place.php", "Place=First", ""), "1. Bob 20 ₿");
  EXPECT_EQ(ok("/Leaderboard/Places/Place.php", "Place=Second", ""), "2. Carol 15.25 ₿");
  EXPECT_EQ(ok("/Leaderboard/Places/Place.php", "Place=Third", ""), "3. Alice 10.5 ₿");
  // The path takes the word "Forth" and rejects "Fourth". A place nobody holds gives its number
  // and a dash.
  EXPECT_EQ(ok("/Leaderboard/Places/Place.php", "Place=Forth", ""), "4. -");
  EXPECT_EQ(post("/Leaderboard/Places/Place.php", "Place=Fourth", "").status, 400);
  EXPECT_EQ(post("/Leaderboard/His_Place.php", "name=Nobody", "").status, 404);
}

TEST_P(LeaderboardTest, NextPlaceIsTrueAtTheTopElseTheGap) {
  report("Alice", "10.5", "a");
  report("Bob", "20", "b");
  report("Carol", "15.25", "c");
  EXPECT_EQ(ok("/Leaderboard/Next_place.php", "code=2222222", ""), "true");
  // The gap is to the player directly above, not to the top: 20 - 15.25 for Carol and 15.25 - 10.5
  // for Alice are both 4.75, while Alice is 9.5 behind Bob.
  EXPECT_EQ(ok("/Leaderboard/Next_place.php", "code=3333333", ""), "4.75");
  EXPECT_EQ(ok("/Leaderboard/Next_place.php", "code=1111111", ""), "4.75");
}

TEST_P(LeaderboardTest, EqualValuesGoToWhoeverReachedThemFirst) {
  const auto place = [&](const char* name) {
    return ok("/Leaderboard/His_Place.php", std::string("name=") + name, "");
  };
  report("Bob", "5", "b");
  now_ += 10;
  report("Alice", "5", "a");
  EXPECT_EQ(place("Bob"), "1");
  EXPECT_EQ(place("Alice"), "2");
  EXPECT_EQ(ok("/Leaderboard/Places/Place.php", "Place=First", ""), "1. Bob 5 ₿");
  // Being level with the leader is still second place, so the reply is a gap of 0 and not "true".
  EXPECT_EQ(ok("/Leaderboard/Next_place.php", "code=1111111", ""), "0");
  // Reporting the same value again keeps the time it was reached, whichever way it came in.
  now_ += 10;
  report("Bob", "5", "b");
  ok("/OpenProfit.php", "Profit=5&code=2222222", "b");
  EXPECT_EQ(place("Bob"), "1");
  // Leaving the value and coming back to it counts from the return.
  ok("/OpenProfit.php", "Profit=6&code=2222222", "b");
  now_ += 10;
  // Bob returns to 5 twenty seconds after Alice reached it, so his earlier claim is gone and she
  // leads.
  ok("/OpenProfit.php", "Profit=5&code=2222222", "b");
  EXPECT_EQ(place("Alice"), "1");
  EXPECT_EQ(place("Bob"), "2");
  // Reached in the same second: the lower code first.
  report("Carol", "7", "c");
  // now_ has not moved since Carol's report, so her reporting first does not count and code
  // 1111111 beats 3333333.
  report("Alice", "7", "a");
  EXPECT_EQ(place("Alice"), "1");
  EXPECT_EQ(place("Carol"), "2");
}

TEST_P(LeaderboardTest, ANameIsReportedOnlyByItsOwnInstall) {
  report("Alice", "10", "a");
  EXPECT_EQ(post("/Leaderboard/Leaderboard_.php", "name=Alice&money=99999&tutorial=1", "b").status,
            403);
  // Bob already has a name, so a report under an unused one does not claim it.
  EXPECT_EQ(post("/Leaderboard/Leaderboard_.php", "name=Zed&money=1&tutorial=1", "b").status, 404);
  EXPECT_EQ(post("/Leaderboard/Leaderboard_.php", "name=Alice&money=x&tutorial=1", "a").status,
            400);
  EXPECT_EQ(mirror(1111111, "profit_information"), "10");
  EXPECT_DOUBLE_EQ(player(1111111)->profit, 10.0);
}

TEST_P(LeaderboardTest, PeriodIsTheOperatorsOrTheMonth) {
  // The first second of a month in UTC: a period worked out in a zone west of UTC would give
  // 2024-02.
  now_ = 1'709'251'200;  // 2024-03-01 00:00:00 UTC
  EXPECT_EQ(ok("/Leaderboard/date.php", "", ""), "2024-03");
}

HOMERIG_HANDLER_BACKENDS(LeaderboardTest);

}  // namespace
}  // namespace homerig
