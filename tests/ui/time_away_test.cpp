// The return after a long absence: settled once per run at the first screen holding Time_Away,
// and told by Away_Notice on the first screen holding one.
#include "ui/time_away.h"

#include <gtest/gtest.h>

#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr std::int32_t kDay = 86400;
constexpr std::int32_t kNow = 160000000;

constexpr const char* kTimeAwayScreens = R"({"screens": [
 {"index": 1, "name": "start", "objects": [
   {"id": "notice", "kind": "panel", "visible": false, "children": [
     {"id": "house", "kind": "text"}, {"id": "mining", "kind": "text"},
     {"id": "streak", "kind": "text"},
     {"id": "ok", "kind": "button", "on_tap": "news.Close"}]}],
  "components": [{"id": "away", "type": "Time_Away"},
   {"id": "news", "type": "Away_Notice", "fields": {"Panel": "notice", "House": "house",
     "Mining": "mining", "Streak": "streak"}}]},
 {"index": 2, "name": "elsewhere", "objects": [], "components": []}]})";

class TimeAwayTest : public RigTest {
 protected:
  void SetUp() override {
    ASSERT_FALSE(game.load(kTimeAwayScreens));
    at_stamp(kNow);
  }
  // The game was last on a home `seconds` ago, mining at `rate` with a run of `fan` seconds.
  void left(std::int32_t seconds, float rate = 0.0f, std::int32_t fan = 7200) {
    st().WriteInt(keys::kTime, kNow - seconds);
    st().WriteFloat(keys::kProfitSec, rate);
    st().WriteInt(keys::kFanTimer, fan);
  }
  void start() { ASSERT_FALSE(game.open(1)); }
  bool shown(const char* id) { return game.object(id)->visible_in_tree(); }
};

TEST_F(TimeAwayTest, AShortAbsenceIsNoReturn) {
  left(kReturnSeconds - 1, 0.5f);
  st().WriteInt(keys::kCheckpoint, 1);
  st().WriteFloat(keys::kBalance, 3.0f);
  start();
  EXPECT_EQ(st().ReadInt(keys::kCheckpoint), 0);  // no summary
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 3.0f);
  EXPECT_EQ(st().ReadInt(keys::kTime), kNow - kReturnSeconds + 1);  // left to the income tick
  EXPECT_FALSE(shown("notice"));
}

TEST_F(TimeAwayTest, AReturnCreditsTheAbsenceOnceAndMakesTheSummaryDue) {
  left(3600, 0.01f);
  st().WriteFloat(keys::kBalance, 3.0f);
  start();
  EXPECT_EQ(st().ReadInt(keys::kCheckpoint), 1);
  EXPECT_EQ(st().ReadFloat(keys::kMoneyWn), 36.0f);
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 39.0f);
  EXPECT_EQ(st().ReadInt(keys::kTime), kNow);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.01f);
  EXPECT_FALSE(shown("notice"));  // nothing to tell
  // Once per run: a later start screen of the same run settles nothing again, even with the
  // stamp set back an hour.
  st().WriteInt(keys::kTime, kNow - 3600);
  ASSERT_FALSE(game.open(2));
  start();
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 39.0f);
  EXPECT_EQ(st().ReadFloat(keys::kMoneyWn), 36.0f);
}

TEST_F(TimeAwayTest, AnAbsenceLongerThanTheRunStopsMiningAndSaysSo) {
  left(3 * 3600, 0.01f);
  start();
  EXPECT_EQ(st().ReadFloat(keys::kMoneyWn), 72.0f);
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 72.0f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  ASSERT_TRUE(shown("notice"));
  EXPECT_EQ(game.text("mining"),
            "Mining stopped while you were away: the cooling run ended. Restart the cooler.");
  EXPECT_FALSE(shown("house"));
  EXPECT_FALSE(shown("streak"));
}

// The salary waiting is what Work would show: the hours of the absence paid in, up to the cap of
// a day at the rate mined at (the end of the cooling run stops mining only after).
TEST_F(TimeAwayTest, TheSalaryHoursOfTheAbsenceArePaidIn) {
  left(3 * 3600, 0.01f);
  st().WriteInt(keys::kSalary, 360);
  st().WriteInt(keys::kSalaryMoney, 5);
  st().WriteInt(keys::kTimeWork, kNow - (2 * 3600 + 59 * 60));
  start();
  EXPECT_EQ(st().ReadInt(keys::kSalaryMoney), 5 + 2 * 15);
  EXPECT_EQ(st().ReadInt(keys::kTimeWork), kNow);
}

// Four days away with a house and a PC: the electricity's third day holds mining, the house's
// third day takes it back and settles its bill; the hold is the news, since paying it restarts
// mining whatever the cooler says.
TEST_F(TimeAwayTest, TheBanksDaysAreSettledAndTold) {
  left(4 * kDay, 0.007f);
  st().WriteInt(keys::pc(1), 1);
  st().WriteInt(keys::pc(2), 1);
  st().WriteInt(keys::house(1), 1);
  st().WriteInt(keys::kPcTime, kNow - 4 * kDay);
  st().WriteInt(keys::kHouseTime, kNow - 4 * kDay);
  st().WriteInt(keys::kBalanceDollars, 10);
  start();
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 3);
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 3 * 258);
  EXPECT_EQ(st().ReadInt(keys::house(1)), 0);
  EXPECT_EQ(st().ReadInt(keys::pc(2)), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 10 + 1601135);
  // The cooling run's two hours were mined before anything stopped.
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 0.007f * 7200.0f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  ASSERT_TRUE(shown("notice"));
  EXPECT_EQ(game.text("house"),
            "While you were away, the bank took back your house and the PCs in it for the "
            "unpaid bills, and paid you 1601135 $.");
  EXPECT_EQ(game.text("mining"),
            "Mining stopped while you were away: the bank holds it until the electricity bill is "
            "paid.");
}

TEST_F(TimeAwayTest, AHoldThatWasThereBeforeTheAbsenceIsNoNews) {
  left(3600, 0.0f);
  st().WriteInt(keys::pc(1), 1);
  st().WriteInt(keys::kCheckPc, 3);
  st().WriteInt(keys::kPcTime, kNow - 5 * kDay);
  start();
  EXPECT_FALSE(shown("notice"));
}

// The news is told once: Close forgets it, and neither a later screen nor the next start shows
// it again; a lost streak is not told again at the next return while no new claim was made.
TEST_F(TimeAwayTest, NewsIsToldOnceAndAStreakLostOnce) {
  left(3 * kDay);
  st().WriteInt(keys::kTimeOldD, kNow - 3 * kDay);
  st().WriteInt(keys::kTimes, 4);
  start();
  ASSERT_TRUE(shown("notice"));
  EXPECT_EQ(game.text("streak"),
            "Your streak of 4 days was lost: more than two days passed since your last claim.");
  EXPECT_FALSE(shown("mining"));
  ASSERT_FALSE(game.tap("ok"));
  EXPECT_FALSE(shown("notice"));
  start();
  EXPECT_FALSE(shown("notice"));

  game.restart();
  at_stamp(kNow + kDay);
  st().WriteInt(keys::kTime, kNow);
  start();
  EXPECT_EQ(st().ReadInt(keys::kCheckpoint), 1);  // a return all the same
  EXPECT_FALSE(shown("notice"));
}

// News left unread (the player closed the game over it) is kept and added to, not replaced.
TEST_F(TimeAwayTest, UnreadNewsOfTwoReturnsAddsUp) {
  for (const int house : {2, 1}) {
    SCOPED_TRACE(house);
    game.restart();
    st().WriteInt(keys::house(1), 1);
    if (house == 2) st().WriteInt(keys::house(2), 1);
    st().WriteInt(keys::kCheckHouse, 2);
    st().WriteInt(keys::kHouseTime, kNow - kDay);
    left(kDay);
    start();
  }
  EXPECT_EQ(game.text("house"),
            "While you were away, the bank took back 3 houses and the PCs in them for the unpaid "
            "bills, and paid you 5253598 $.");
}

}  // namespace
}  // namespace homerig
