/*
 * Plays the cooler screen through frames and taps, and checks the store and the texts it leaves.
 * The run lives in the store: kTime1 is the second it began and kFanTimer its length, so the time
 * left is start plus length minus now. Ticks show that time and zero kProfitSec once it has run
 * out, a restart recomputes the rate from the component levels and stamps a new start, and an
 * upgrade lengthens the run. A test that depends on the time or on a PC sets the clock and the
 * store before opening, because opening can itself stamp a run.
 */
#include "economy/cooler.h"

#include <bit>

#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

using keys::Part;

constexpr const char* kCoolerScreen = R"({"screens": [
 {"index": 30, "name": "cooler", "objects": [
  {"id": "fan_bar", "kind": "bar"}, {"id": "price", "kind": "text"}, {"id": "left", "kind": "text"},
  {"id": "restart", "kind": "button", "on_tap": "fan.Click"},
  {"id": "upgrade", "kind": "button", "on_tap": "fan.Buy"}],
  "components": [{"id": "fan", "type": "Cooler", "fields": {"Scene": 31, "bar": "fan_bar",
     "Text": "price", "Information": "left"}}]},
 {"index": 31, "name": "too poor", "objects": [], "components": []}]})";

class CoolerTest : public RigTest {
 protected:
  // Loads the screens once and afterwards just opens screen 30 again. A second call is therefore a
  // new opening over the same store, which is what gives the player another restart.
  void open_cooler() {
    if (!loaded_) {
      auto e = game.load(kCoolerScreen);
      ASSERT_FALSE(e) << *e;
      loaded_ = true;
    }
    ASSERT_FALSE(game.open(30));
  }
  // A running tier-N PC with a run started at `start`.
  void own(int tier, std::int32_t start, std::int32_t span = 7200) {
    // Tier 1 is marked as owned whatever tier is asked for, so a test with a higher tier also
    // shows that the rate comes from that tier and not from the first.
    st().WriteInt(keys::pc(1), 1);
    st().WriteInt(keys::pc(tier), 1);
    st().WriteInt(keys::kFanTimer, span);
    st().WriteInt(keys::kTime1, start);
  }
  bool loaded_ = false;
};

// From an hour up the text has hours and minutes and ends in a space; below that it has minutes
// alone, and below a minute seconds. Smaller units are cut off, not rounded: 3725 is 1 h 2 min 5
// sec and loses the 5.
TEST(CoolerTimeText, MinutesHoursAndSeconds) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {3725, "1 h 2 min "}, {3599, "59 min"},     {59, "59 sec"},        {1, "1 sec"},
      {60, "1 min"},        {3600, "1 h 0 min "}, {21600, "6 h 0 min "}, {7199, "1 h 59 min "}};
  // The same string is passed for every case, so the function has to replace what the previous
  // call left in it.
  std::string out;
  for (const auto& [remaining, text] : cases) {
    cooler_time_text(remaining, out);
    EXPECT_EQ(out, text) << remaining;
  }
}

TEST_F(CoolerTest, FirstLaunchWithNothingMiningStartsARunStampedZeroThatIsAlreadyOver) {
  at_stamp(500000);
  open_cooler();
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 7200);
  EXPECT_EQ(st().ReadInt(keys::kTutorialFan), 1);
  EXPECT_EQ(st().ReadInt(keys::kTime1), 0);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  game.frames(1, 0.02f);
  // The time left works out as 0 + 7200 - 500000, and the text stops at 0 instead of going
  // negative.
  EXPECT_EQ(game.text("left"), "0 sec");
  // The opening used up its restart.
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_EQ(st().ReadInt(keys::kTime1), 0);
}

// A PC mining with no run ever stamped (the first PC of an older game) read as a run long over:
// the first tick stopped mining. Opening the cooler starts its run instead, first launch of the
// cooler or not, and leaves the opening's restart to the player.
TEST_F(CoolerTest, MiningWithNoRunStampedGetsItsRunWhenTheCoolerOpens) {
  for (const std::int32_t fan_timer : {0, 7200}) {
    SCOPED_TRACE(fan_timer);
    // The second pass runs on the same store and game, so the start has to go back to 0 here, and
    // the clock back to 500000 below.
    own(1, 0, fan_timer);
    st().WriteFloat(keys::kProfitSec, 0.0002f);
    at_stamp(500000);
    open_cooler();
    EXPECT_EQ(st().ReadInt(keys::kTime1), 500000);
    EXPECT_EQ(st().ReadInt(keys::kFanTimer), 7200);
    game.frames(1, 1.0f);
    EXPECT_EQ(game.text("left"), "1 h 59 min ");
    EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0002f);
    game.frames(1, 1.0f);
    ASSERT_FALSE(game.tap("restart"));
    EXPECT_EQ(st().ReadInt(keys::kTime1), 500002);
  }
}

TEST_F(CoolerTest, TheRunEndsAtItsLastSecondAndMiningStops) {
  own(1, 1000);
  st().WriteFloat(keys::kProfitSec, 0.25f);
  // The run ends at 1000 + 7200 = 8200. Opening at 8198 makes the first one-second frame land on
  // 8199, the last second that still mines.
  at_stamp(8199 - 1.0);
  open_cooler();
  game.frames(1, 1.0f);  // first tick at 8199
  EXPECT_EQ(game.text("left"), "1 sec");
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.25f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitOld), 0.25f);
  EXPECT_FLOAT_EQ(game.object("fan_bar")->fill(), 1.0f / 7200.0f);
  game.frames(1, 1.0f);  // 8200
  EXPECT_EQ(game.text("left"), "0 sec");
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitOld), 0.25f);  // the last rate seen while running
  // Over: the tick repeats every frame, so a rate set meanwhile is zeroed on the next one.
  st().WriteFloat(keys::kProfitSec, 0.5f);
  game.frames(1, 0.02f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
}

// Tier 3 adds 0.0005 per level to its base of 0.025: CPU level 2 gives 0.001, motherboard level 3
// gives 0.0015 and power supply level 1 gives 0.0005. The CPU's term is added before the base, and
// as float addition depends on order, another order could change the last bits.
TEST_F(CoolerTest, RestartRecomputesFromTheLevelsOncePerOpeningAndStampsTheLatestTick) {
  own(3, 0);
  st().WriteInt(keys::part_level(Part::CPU, 3), 2);
  st().WriteInt(keys::part_level(Part::MotherBoard, 3), 3);
  st().WriteInt(keys::part_level(Part::PowerSupply, 3), 1);
  at_stamp(100000);
  open_cooler();
  game.frames(1, 1.0f);  // the tick: run over
  const std::int32_t tick = now();
  game.frames(10, 0.01f);
  ASSERT_FALSE(game.tap("restart"));
  // Bit-exact on purpose: the game's sum of decimal terms, in its order.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(st().ReadFloat(keys::kProfitSec)),
            std::bit_cast<std::uint32_t>(0.0f + 0.001f + 0.025f + 0.0015f + 0.0005f));
  EXPECT_EQ(st().ReadInt(keys::kTime1), tick);
  // The level rises after the restart was used, so the second tap must leave the rate without it.
  // After the reopening it adds 0.0005, for about 0.0285 in all, which clears the 0.028 checked at
  // the end.
  st().WriteInt(keys::part_level(Part::GraphicCard, 3), 1);
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_EQ(std::bit_cast<std::uint32_t>(st().ReadFloat(keys::kProfitSec)),
            std::bit_cast<std::uint32_t>(0.0f + 0.001f + 0.025f + 0.0015f + 0.0005f));
  game.frames(1, 1.0f);
  EXPECT_EQ(game.text("left"), "1 h 59 min ");
  // A new opening allows a new restart.
  open_cooler();
  game.frames(1, 0.02f);
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_GT(st().ReadFloat(keys::kProfitSec), 0.028f);
}

TEST_F(CoolerTest, RestartBeforeTheFirstTickTakesTheTimeNow) {
  own(1, 0);
  at_stamp(200000);
  open_cooler();
  game.frames(1, 0.25f);
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_EQ(st().ReadInt(keys::kTime1), now());
  // This second lets a tick run on the new stamp. Counted from the old start of 0, the run would
  // be over and the tick would zero the rate.
  game.frames(4, 0.25f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0002f);
  EXPECT_EQ(game.text("left"), "1 h 59 min ");
}

// A tap can land before the opening's first frame: the restart must still find the PC.
TEST_F(CoolerTest, RestartTappedBeforeAnyFrameRestoresTheRateOfTheCurrentTier) {
  own(1, 0);
  st().WriteFloat(keys::kProfitSec, 0.0f);
  at_stamp(200000);
  open_cooler();
  ASSERT_FALSE(game.tap("restart"));
  EXPECT_EQ(st().ReadInt(keys::kTime1), now());
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0002f);
}

TEST_F(CoolerTest, UpgradesAfterAPurchaseCostNothingThenThePriceThenDoubling) {
  own(2, 0);
  st().WriteInt(keys::kBalanceDollars, 728 + 1456 + 2912);
  at_stamp(100);
  open_cooler();
  // The first upgrade is free, the second costs tier 2's cooler price of 728, and the later ones
  // double. The starting 5096 dollars are the exact sum, so the balance ends at 0.
  const std::int32_t paid[] = {0, 728, 1456, 2912};
  std::int32_t balance = st().ReadInt(keys::kBalanceDollars);
  for (std::int32_t cost : paid) {
    game.frames(1, 0.02f);
    EXPECT_EQ(game.text("price"), std::to_string(cost) + " $");
    ASSERT_FALSE(game.tap("upgrade"));
    balance -= cost;
    EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), balance);
  }
  // Four upgrades of 3600 seconds each: 7200 + 14400 = 21600.
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 21600);
  EXPECT_EQ(st().ReadInt(keys::kFanUpgrade), 4);
  EXPECT_EQ(st().ReadInt(keys::kCostFanUpgrade), 5824);
  ASSERT_FALSE(game.tap("upgrade"));  // 0 dollars left
  EXPECT_EQ(game.runtime().current_index(), 31);
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 21600);
}

TEST_F(CoolerTest, WithoutAPcUpgradesAreFreeAndUncountedButLengthenTheRun) {
  st().WriteInt(keys::kFanTimer, 7200);
  open_cooler();
  for (int i = 0; i < 3; ++i) {
    game.frames(1, 0.02f);
    ASSERT_FALSE(game.tap("upgrade"));
  }
  game.frames(1, 0.02f);
  // The three taps add their 3600 seconds each, although with no PC there is no tier to price them
  // by.
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 7200 + 3 * 3600);
  EXPECT_EQ(st().ReadInt(keys::kFanUpgrade), 0);
  EXPECT_EQ(st().ReadInt(keys::kCostFanUpgrade), 0);
}

TEST_F(CoolerTest, ThePriceStopsAtTheLargestDollarAmountInsteadOfWrapping) {
  own(20, 0);
  st().WriteInt(keys::kFanUpgrade, 12);
  st().WriteInt(keys::kCostFanUpgrade, 1680486400);  // 3282200 × 2^9
  st().WriteInt(keys::kBalanceDollars, 2147483647);
  open_cooler();
  game.frames(1, 0.02f);
  ASSERT_FALSE(game.tap("upgrade"));
  // Twice 1680486400 is 3360972800, past the 32-bit limit, so the price is held at 2147483647. The
  // 466997247 dollars left can't meet it, and the next tap opens screen 31.
  EXPECT_EQ(st().ReadInt(keys::kCostFanUpgrade), 2147483647);
  ASSERT_FALSE(game.tap("upgrade"));
  EXPECT_EQ(game.runtime().current_index(), 31);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 2147483647 - 1680486400);
}

}  // namespace
}  // namespace homerig
