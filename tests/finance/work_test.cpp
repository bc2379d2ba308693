/*
 * Checks the Work component on a headless game: pay that builds up with time, its cap, its
 * withdrawal and the buying of raises. Once a second of frame time a tick turns the time since
 * time_work into pay, adds it to salary_money and cuts the total to one day of mining income.
 * Withdraw moves that sum into balancedollars, while Buy raises the salary and derives the next
 * price from it. The tests share state through the store's keys, seeded before the tick or tap
 * that reads them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/money_support.h"

namespace homerig {
namespace {

using money_test::load_and_open;
using money_test::now_stamp;

// Has to equal both the "scene" field and the index of the second screen in the JSON below, which
// cannot refer to this constant.
constexpr int kTooDear = 9;

constexpr const char* kWorkScreens = R"({"screens": [
  {"index": 40, "name": "work", "objects": [
     {"id": "salary", "kind": "text"}, {"id": "waiting", "kind": "text"},
     {"id": "cost", "kind": "text"},
     {"id": "withdraw", "kind": "button", "on_tap": "work.Withdraw"},
     {"id": "raise", "kind": "button", "on_tap": "work.Buy"}],
   "components": [{"id": "work", "type": "Work", "fields": {
       "Salary": "salary", "Withdraw_t": "waiting", "Cost": "cost", "scene": 9}}]},
  {"index": 9, "name": "too dear", "objects": [], "components": []}]})";

// There is no common clock setup: tests that compute a stamp from now_stamp set the clock first.
// The store reference needs the game declared before it.
class WorkTest : public ::testing::Test {
 protected:
  void open() { load_and_open(game, kWorkScreens, 40); }
  // The first tick comes once a second of frame time has passed.
  void tick() { game.frames(1, 1.0f); }
  HeadlessGame game;
  PrefStore& st = game.store();
};

struct TickCase {
  const char* name;
  std::int32_t salary;
  std::int32_t seconds_ago;
  std::int32_t paid;
  bool restamped;
};

class WorkTick : public WorkTest, public ::testing::WithParamInterface<TickCase> {};

// Whole hours of hourly pay up to a day, whole days beyond; the remainder is dropped.
TEST_P(WorkTick, PaysWholeUnitsAndRestamps) {
  const TickCase& c = GetParam();
  game.clock.set(money_test::kNoon);
  // One dollar a second makes the cap 86400, so the expected sums show the pay rule alone.
  st.WriteFloat("profitsec", 1.0f);  // a cap far above any case
  st.WriteInt("salary", c.salary);
  st.WriteInt("salary_money", 5);
  // One second of frame time passes before the tick; the stamp is set that much further back.
  const std::int32_t stamp = now_stamp(game) + 1 - c.seconds_ago;
  st.WriteInt("time_work", stamp);
  open();
  tick();
  EXPECT_EQ(st.ReadInt("salary_money"), 5 + c.paid);
  // The stamp moves only when at least one whole unit has passed. Restamping at 3599 seconds would
  // restart the hour on each tick, and no pay would ever build up.
  EXPECT_EQ(st.ReadInt("time_work"), c.restamped ? now_stamp(game) : stamp);
}

// The salary is for a day, and an hour earns salary / 24 in whole dollars: 350 gives 14, so 24
// hours pay 336 and not 350. Just past 86400 seconds the count switches to whole days at the full
// salary, so three days and five hours pay 3 x 360 = 1080. A stamp in the future pays nothing and
// is kept.
INSTANTIATE_TEST_SUITE_P(
    Hours, WorkTick,
    ::testing::Values(TickCase{"TwoHoursFiftyNine", 360, 2 * 3600 + 59 * 60, 30, true},
                      TickCase{"ExactlyOneDayByTheHour", 360, 86400, 360, true},
                      TickCase{"HourlyPayDropsItsRemainder", 350, 86400, 336, true},
                      TickCase{"OneSecondPastADay", 360, 86401, 360, true},
                      TickCase{"ThreeDaysAndFiveHours", 360, 3 * 86400 + 5 * 3600, 1080, true},
                      TickCase{"OneHour", 360, 3600, 15, true},
                      TickCase{"NotYetAnHour", 360, 3599, 0, false},
                      TickCase{"ClockSetBack", 360, -600, 0, false},
                      TickCase{"NoJobStillRestamps", 0, 7200, 0, true}),
    [](const ::testing::TestParamInfo<TickCase>& p) { return std::string(p.param.name); });

TEST_F(WorkTest, TheDroppedRemainderIsNotPaidLater) {
  game.clock.set(money_test::kNoon);
  st.WriteFloat("profitsec", 1.0f);
  st.WriteInt("salary", 360);
  st.WriteInt("time_work", now_stamp(game) + 1 - (2 * 3600 + 59 * 60));
  open();
  tick();
  EXPECT_EQ(st.ReadInt("salary_money"), 30);
  // The first tick moved the stamp to its own time, so only 3540 seconds have passed since; the 60
  // frames after this complete the hour and add 15.
  game.frames(59 * 60, 1.0f);  // the lost 59 minutes come round again: still no whole hour
  EXPECT_EQ(st.ReadInt("salary_money"), 30);
  game.frames(60, 1.0f);
  EXPECT_EQ(st.ReadInt("salary_money"), 45);
}

TEST_F(WorkTest, FirstTickAfterOneSecondOfFrames) {
  game.clock.set(money_test::kNoon);
  st.WriteFloat("profitsec", 1.0f);
  st.WriteInt("salary", 360);
  st.WriteInt("time_work", now_stamp(game) - 7200);
  open();
  // Nine tenths of a second is too short for a tick, although two hours of pay are already due.
  game.frames(9, 0.1f);
  EXPECT_EQ(st.ReadInt("salary_money"), 0);
  game.frames(2, 0.1f);
  EXPECT_EQ(st.ReadInt("salary_money"), 30);
}

// A missing stamp reads as 0, so the elapsed time is counted from the start of the clock's epoch
// and only the cap keeps the pay down.
TEST_F(WorkTest, MissingStampPaysTheYearsUpToTheCap) {
  st.WriteFloat("profitsec", 0.01f);  // 864 dollars a day
  st.WriteInt("salary", 360);
  open();
  tick();
  EXPECT_EQ(st.ReadInt("salary_money"), 864);
  EXPECT_EQ(st.ReadInt("time_work"), now_stamp(game));
}

struct CapCase {
  const char* name;
  float profitsec;
  float profitold;
  std::int32_t waiting;
  std::int32_t after;
};

// The cap is the income per second times 86400, rounded to the nearest dollar; profitold stands in
// only when profitsec is 0.
class WorkCap : public WorkTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(WorkCap, UnwithdrawnPayIsCutToOneDayOfMining) {
  const CapCase& c = GetParam();
  game.clock.set(money_test::kNoon);
  st.WriteFloat("profitsec", c.profitsec);
  st.WriteFloat("profitold", c.profitold);
  st.WriteInt("salary", 360);
  st.WriteInt("salary_money", c.waiting);
  // One whole hour is due at the tick, so 15 dollars join the waiting sum before the cut: 100
  // becomes 115 where the cap allows it.
  st.WriteInt("time_work", now_stamp(game) - 3600);
  open();
  tick();
  EXPECT_EQ(st.ReadInt("salary_money"), c.after);
}

// With no income in either key the cap is 0, and the pay already waiting is lost along with the
// new hour.
INSTANTIATE_TEST_SUITE_P(
    Caps, WorkCap,
    ::testing::Values(
        // 0.0002 x 86400 = 17.28: at most 17 dollars wait.
        CapCase{"SmallIncome", 0.0002f, 0.0f, 100, 17},
        CapCase{"StoppedMiningUsesTheSavedIncome", 0.0f, 0.0002f, 100, 17},
        CapCase{"SavedIncomeIgnoredWhileMining", 0.0002f, 1.0f, 100, 17},
        CapCase{"NoIncomeAtAllWipesThePay", 0.0f, 0.0f, 100, 0},
        CapCase{"UnderTheCap", 1.0f, 0.0f, 100, 115},
        // 0.00003 x 86400 = 2.592 in floats: rounds to 3.
        CapCase{"CapRoundsToNearest", 0.00003f, 0.0f, 100, 3},
        // 1e5 x 86400 is past the 32-bit range: the cap saturates instead of wrapping.
        CapCase{"HugeIncomeSaturatesTheCap", 1.0e5f, 0.0f, 100, 115}),
    [](const ::testing::TestParamInfo<CapCase>& p) { return std::string(p.param.name); });

TEST_F(WorkTest, LabelsAndTheTapSequencePrize) {
  st.WriteInt("salary", 301);
  st.WriteInt("salary_money", 12);
  st.WriteInt("cost_salary", 400);
  open();
  // A short frame refreshes the labels without reaching the one-second tick, which would cut the
  // 12 dollars to 0 because no income is stored.
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("salary"), "301 $");
  EXPECT_EQ(game.text("waiting"), "12 $");
  EXPECT_EQ(game.text("cost"), "400 $");
  // The prize is two fifths of the salary in whole dollars, 120.4 becoming 120, and it follows a
  // changed salary on the next frame.
  EXPECT_EQ(st.ReadInt("salary_game"), 120);
  st.WriteInt("salary", 360);
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("salary_game"), 144);
  EXPECT_EQ(game.text("salary"), "360 $");
}

TEST_F(WorkTest, WithdrawMovesThePayIntoDollars) {
  st.WriteInt("salary_money", 45);
  st.WriteInt("balancedollars", 10);
  open();
  ASSERT_FALSE(game.tap("withdraw"));
  EXPECT_EQ(st.ReadInt("salary_money"), 0);
  EXPECT_EQ(st.ReadInt("balancedollars"), 55);
  ASSERT_FALSE(game.tap("withdraw"));  // nothing waiting: nothing happens
  EXPECT_EQ(st.ReadInt("balancedollars"), 55);
}

TEST_F(WorkTest, NegativePayIsNotWithdrawn) {
  st.WriteInt("salary_money", -5);
  st.WriteInt("balancedollars", 10);
  open();
  ASSERT_FALSE(game.tap("withdraw"));
  EXPECT_EQ(st.ReadInt("salary_money"), -5);
  EXPECT_EQ(st.ReadInt("balancedollars"), 10);
}

// With no job, Buy first sets the salary to 300 and then adds a fifth, giving 360. The missing
// price reads as 0, so this costs nothing. The next price is the new salary / 0.9, here 400; the
// second raise pays it and leads to 432 and 480.
TEST_F(WorkTest, FirstRaiseIsFreeAndThePriceFollowsTheSalary) {
  st.WriteInt("balancedollars", 500);
  open();
  ASSERT_FALSE(game.tap("raise"));
  EXPECT_EQ(st.ReadInt("salary"), 360);
  EXPECT_EQ(st.ReadInt("cost_salary"), 400);
  EXPECT_EQ(st.ReadInt("balancedollars"), 500);
  ASSERT_FALSE(game.tap("raise"));
  EXPECT_EQ(st.ReadInt("salary"), 432);
  EXPECT_EQ(st.ReadInt("cost_salary"), 480);
  EXPECT_EQ(st.ReadInt("balancedollars"), 100);
  EXPECT_EQ(game.runtime().current_index(), 40);
}

// The starting salary of 300 is set before the price is checked, so it stays even though one
// missing dollar refuses the raise and opens the other screen.
TEST_F(WorkTest, RaiseTooDearStillStartsTheFirstJob) {
  st.WriteInt("cost_salary", 400);
  st.WriteInt("balancedollars", 399);
  open();
  ASSERT_FALSE(game.tap("raise"));
  EXPECT_EQ(game.runtime().current_index(), kTooDear);
  EXPECT_EQ(st.ReadInt("salary"), 300);
  EXPECT_EQ(st.ReadInt("cost_salary"), 400);
  EXPECT_EQ(st.ReadInt("balancedollars"), 399);
}

TEST_F(WorkTest, RaiseTooDearWithAJobChangesNothing) {
  st.WriteInt("salary", 432);
  st.WriteInt("cost_salary", 480);
  st.WriteInt("balancedollars", 100);
  open();
  ASSERT_FALSE(game.tap("raise"));
  EXPECT_EQ(game.runtime().current_index(), kTooDear);
  EXPECT_EQ(st.ReadInt("salary"), 432);
  EXPECT_EQ(st.ReadInt("balancedollars"), 100);
}

TEST_F(WorkTest, RaiseTruncatesAndThePriceRoundsInFloats) {
  st.WriteInt("salary", 301);  // +60 (60.2 truncated)
  st.WriteInt("cost_salary", 1);
  // A balance equal to the price is enough, and it ends at exactly 0.
  st.WriteInt("balancedollars", 1);
  open();
  ASSERT_FALSE(game.tap("raise"));
  EXPECT_EQ(st.ReadInt("salary"), 361);
  EXPECT_EQ(st.ReadInt("cost_salary"), 401);  // 361 / 0.9f = 401.1
  EXPECT_EQ(st.ReadInt("balancedollars"), 0);
}

}  // namespace
}  // namespace homerig
