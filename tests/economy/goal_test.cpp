// The home's goal: the next step's price and the time mining takes to pay for it, and when the
// cooling run stops.
#include "economy/goal.h"

#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr const char* kGoalScreen = R"({"index": 40, "name": "home", "objects": [
  {"id": "goal", "kind": "text", "text": "editor"}, {"id": "cooler", "kind": "text"}],
  "components": [{"id": "g", "type": "Goal", "fields": {"Text": "goal", "Cooler": "cooler"}}]})";

constexpr std::int32_t kNow = 500000;

TEST(GoalTime, RoundedUpInTheLargestUnitThatReadsWell) {
  const std::pair<std::int64_t, const char*> cases[] = {{0, "1 min"},
                                                        {1, "1 min"},
                                                        {60, "1 min"},
                                                        {61, "2 min"},
                                                        {3540, "59 min"},
                                                        {3541, "1 h"},
                                                        {3600, "1 h"},
                                                        {3601, "2 h"},
                                                        {172800, "48 h"},
                                                        {172801, "3 days"},
                                                        {86400 * 999, "999 days"},
                                                        {86400 * 999 + 1, "more than 999 days"},
                                                        {1000000000000000, "more than 999 days"}};
  for (const auto& [seconds, text] : cases) EXPECT_EQ(about_text(seconds), text) << seconds;
}

struct Player {
  int tier = 1;
  int houses = 0;  // houses 1..n owned
  std::int32_t dollars = 0;
  float bitcoin = 0.0f;
  std::int32_t course = 250;
  float profitsec = 0.0002f;
};

class GoalTest : public RigTest {
 protected:
  std::string goal_of(const Player& p) {
    for (int t = 1; t <= keys::kTierCount; ++t) st().WriteInt(keys::pc(t), 0);
    for (int n = 1; n <= keys::kHouseCount; ++n) st().WriteInt(keys::house(n), 0);
    st().WriteInt(keys::pc(1), 1);
    st().WriteInt(keys::pc(p.tier), 1);
    for (int n = 1; n <= p.houses; ++n) st().WriteInt(keys::house(n), 1);
    st().WriteInt(keys::kBalanceDollars, p.dollars);
    st().WriteFloat(keys::kBalance, p.bitcoin);
    st().WriteInt(keys::kCourse, p.course);
    st().WriteFloat(keys::kProfitSec, p.profitsec);
    load_and_open(kGoalScreen, 40);
    return game.text("goal");
  }
};

TEST_F(GoalTest, TheNextStepItsPriceAndTheTimeToMineIt) {
  at_stamp(kNow);
  struct Case {
    Player player;
    const char* goal;
  } cases[] = {
      // The first PC mines 0.0002 ₿ a second, 0.05 $ at 250 $ a bitcoin: 9100 $ take 50.6 h.
      {{}, "Next PC: 9100 $, about 3 days"},
      {{.course = 1000}, "Next PC: 9100 $, about 13 h"},
      // The bitcoin held counts at the rate: 4100 $ short, 2000 $ of it held, 0.05 $ a second.
      {{.dollars = 5000, .bitcoin = 8.0f}, "Next PC: 9100 $, about 12 h"},
      {{.dollars = 9000, .bitcoin = 0.4f}, "Next PC: 9100 $, sell bitcoin for it"},
      {{.dollars = 9100}, "Next PC: 9100 $, yours to buy now"},
      // No rate known yet (the exchange was never opened), or nothing mined: the price alone.
      {{.course = 0}, "Next PC: 9100 $"},
      {{.profitsec = 0.0f}, "Next PC: 9100 $"},
      // Tier 6 goes into the first house: without it, the house is the next step.
      {{.tier = 5, .dollars = 1999999}, "Next house: 2000000 $, about 1 min"},
      // 1800 $ at 0.05 $ a second is 10 h to the second: the float rate's last bits add nothing.
      {{.tier = 5, .houses = 1}, "Next PC: 1800 $, about 10 h"},
      {{.tier = 10, .houses = 1, .dollars = 5000000}, "Next house: 5000000 $, yours to buy now"},
      {{.tier = 10, .houses = 2, .dollars = 3600}, "Next PC: 3600 $, yours to buy now"},
      {{.tier = 20, .houses = 3}, "Every PC tier is yours"},
  };
  for (const Case& c : cases) EXPECT_EQ(goal_of(c.player), c.goal);
}

TEST_F(GoalTest, NoPcNoGoal) {
  at_stamp(kNow);
  load_and_open(kGoalScreen, 40);
  EXPECT_EQ(game.text("goal"), "");
  EXPECT_EQ(game.text("cooler"), "");
}

TEST_F(GoalTest, WhenTheCoolerStops) {
  at_stamp(kNow);
  st().WriteInt(keys::pc(1), 1);
  st().WriteInt(keys::kFanTimer, 7200);
  st().WriteInt(keys::kTime1, kNow - 600);
  load_and_open(kGoalScreen, 40);
  EXPECT_EQ(game.text("cooler"), "Cooler stops in 1 h 50 min");
  // Once a second, the run counts down as the cooler counts it.
  game.frames(6541, 1.0f);
  EXPECT_EQ(game.text("cooler"), "Cooler stops in 59 sec");
  game.frames(59, 1.0f);
  EXPECT_EQ(game.text("cooler"), "The cooler has stopped");
  // A run never stamped is no run.
  st().WriteInt(keys::kTime1, 0);
  game.frames(1, 1.0f);
  EXPECT_EQ(game.text("cooler"), "The cooler has stopped");
}

}  // namespace
}  // namespace homerig
