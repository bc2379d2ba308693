/*
 * Buys component upgrades on one screen and checks the price, the level, the rate and the order in
 * which components may be raised. open_with grants a computer tier and dollars, opens the screen
 * and runs a frame, after which the price texts can be read. A tap then either pays and raises a
 * level, shows the refusal panel when the order or level forbids it, or opens screen 21 when the
 * dollars are short. The highest owned tier is the one upgraded.
 */
#include <bit>

#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

using keys::Part;

// Holds two screens but not the enclosing "screens" array, so each caller wraps it before loading.
// Only the motherboard names a Max_Button.
constexpr const char* kUpgrades = R"({"index": 20, "name": "upgrades", "objects": [
  {"id": "refused", "kind": "panel", "visible": false},
  {"id": "mb_cost", "kind": "text"}, {"id": "mb_buy", "kind": "button", "on_tap": "mb.Buy"},
  {"id": "mb_max", "kind": "image", "visible": false},
  {"id": "ps_cost", "kind": "text"}, {"id": "ps_buy", "kind": "button", "on_tap": "ps.Buy"},
  {"id": "gc_cost", "kind": "text"}, {"id": "gc_buy", "kind": "button", "on_tap": "gc.Buy"},
  {"id": "cpu_cost", "kind": "text"}, {"id": "cpu_buy", "kind": "button", "on_tap": "cpu.Buy"}],
 "components": [
  {"id": "mb", "type": "BuyUpgrade", "fields": {"Part": "MotherBoard", "scene": 21, "Panel": "refused",
     "CostText": "mb_cost", "Main_Button": "mb_buy", "Max_Button": "mb_max"}},
  {"id": "ps", "type": "BuyUpgrade", "fields": {"Part": "Power_Supply", "scene": 21, "Panel": "refused",
     "CostText": "ps_cost", "Main_Button": "ps_buy"}},
  {"id": "gc", "type": "BuyUpgrade", "fields": {"Part": "Graphic_Card", "scene": 21, "Panel": "refused",
     "CostText": "gc_cost", "Main_Button": "gc_buy"}},
  {"id": "cpu", "type": "BuyUpgrade", "fields": {"Part": "CPU", "scene": 21, "Panel": "refused",
     "CostText": "cpu_cost", "Main_Button": "cpu_buy"}}]},
 {"index": 21, "name": "too poor", "objects": [], "components": []})";

class UpgradeTest : public RigTest {
 protected:
  // Adds the tier to those already owned and does not clear the others. Levels for the test have
  // to be in the store before the call if the first frame is to show their prices.
  void open_with(int tier, std::int32_t dollars) {
    st().WriteInt(keys::pc(tier), 1);
    st().WriteInt(keys::kBalanceDollars, dollars);
    if (!loaded_) {
      auto e = game.load(std::string("{\"screens\": [") + kUpgrades + "]}");
      ASSERT_FALSE(e) << *e;
      loaded_ = true;
    }
    // Reopening also has to hide the refusal panel again: in the order test, allowed rows follow
    // refused ones.
    ASSERT_FALSE(game.open(20));
    game.frames(1, 0.02f);
  }
  bool loaded_ = false;
  // The levels come in the order CPU, motherboard, power supply, graphics card, the same as in the
  // case table below.
  void set_levels(int tier, int cpu, int mb, int ps, int gc) {
    st().WriteInt(keys::part_level(Part::CPU, tier), cpu);
    st().WriteInt(keys::part_level(Part::MotherBoard, tier), mb);
    st().WriteInt(keys::part_level(Part::PowerSupply, tier), ps);
    st().WriteInt(keys::part_level(Part::GraphicCard, tier), gc);
  }
  bool refused() { return game.object("refused")->shown(); }
};

TEST_F(UpgradeTest, MotherboardOfTierOneCostsAndRaisesTheRateThenShowsTheNextPrice) {
  st().WriteFloat(keys::kProfitSec, 0.0002f);
  open_with(1, 100);
  // At level 0 the motherboard costs 24, so 100 leaves 76. The next price, 48, is read after
  // another frame.
  EXPECT_EQ(game.text("mb_cost"), "24 $");
  ASSERT_FALSE(game.tap("mb_buy"));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 76);
  EXPECT_EQ(st().ReadInt(keys::part_level(Part::MotherBoard, 1)), 1);
  // The increment is added as a float to the stored rate: bit-exact on purpose.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(st().ReadFloat(keys::kProfitSec)),
            std::bit_cast<std::uint32_t>(0.0002f + 0.00004f));
  game.frames(1, 0.02f);
  EXPECT_EQ(st().ReadInt(keys::part_cost(Part::MotherBoard, 1)), 48);
  EXPECT_EQ(game.text("mb_cost"), "48 $");
}

// A component can be raised while its level is not above the ones it builds on: the power supply
// on the motherboard, the graphics card on both of these, the CPU on the graphics card. With
// motherboard 2 and supply 1, a card at 1 may go to 2, but a card at 2 may not go on. Level 5 is
// refused with the same panel.
TEST_F(UpgradeTest, OrderRuleLetsEachComponentRunOneLevelAheadOfWhatItBuildsOn) {
  struct Case {
    const char* tap;
    int cpu, mb, ps, gc;
    bool allowed;
  };
  const Case cases[] = {
      {"cpu_buy", 0, 0, 0, 0, true},  {"gc_buy", 0, 0, 0, 0, true},  {"ps_buy", 0, 0, 0, 0, true},
      {"cpu_buy", 1, 1, 1, 0, false}, {"cpu_buy", 1, 1, 1, 1, true}, {"ps_buy", 0, 0, 1, 0, false},
      {"ps_buy", 0, 1, 1, 0, true},   {"gc_buy", 0, 2, 1, 1, true},  {"gc_buy", 0, 2, 1, 2, false},
      {"gc_buy", 0, 1, 2, 2, false},  {"mb_buy", 0, 4, 0, 0, true},  {"mb_buy", 0, 5, 0, 0, false},
      {"cpu_buy", 5, 5, 5, 5, false}, {"ps_buy", 0, 5, 5, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tap) + " at cpu " + std::to_string(c.cpu) + " mb " +
                 std::to_string(c.mb) + " ps " + std::to_string(c.ps) + " gc " +
                 std::to_string(c.gc));
    set_levels(3, c.cpu, c.mb, c.ps, c.gc);
    // A million dollars rules out a refusal for money, so the panel can only come from the order
    // or the level limit.
    open_with(3, 1000000);
    const std::int32_t before = st().ReadInt(keys::kBalanceDollars);
    game.object(c.tap)->set_shown(true);  // a tap still reaching the control at level 5
    ASSERT_FALSE(game.tap(c.tap));
    EXPECT_EQ(refused(), !c.allowed);
    EXPECT_EQ(st().ReadInt(keys::kBalanceDollars) < before, c.allowed);
  }
}

TEST_F(UpgradeTest, PriceEqualToTheBalanceIsAffordableAndOneDollarShortOpensTheScreen) {
  // Exactly the first price of the graphics card, so the purchase leaves 0.
  open_with(1, 24);
  ASSERT_FALSE(game.tap("gc_buy"));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);
  EXPECT_EQ(st().ReadInt(keys::part_level(Part::GraphicCard, 1)), 1);
  game.frames(1, 0.02f);
  // With all the other levels at 0 or above, the order permits this one; the empty balance is what
  // stops it, and the screen changes instead of the panel appearing.
  ASSERT_FALSE(game.tap("ps_buy"));
  EXPECT_EQ(st().ReadInt(keys::part_level(Part::PowerSupply, 1)), 0);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);
  EXPECT_EQ(game.runtime().current_index(), 21);
}

TEST_F(UpgradeTest, TheHighestOwnedTierIsUpgradedAndItsOwnPricesShown) {
  st().WriteInt(keys::pc(2), 1);
  set_levels(14, 0, 1, 0, 0);
  // The balance of 0 also shows that prices are displayed whether or not they can be paid.
  open_with(14, 0);  // "pc1" is 0: tier 14 still wins over tier 2
  EXPECT_EQ(game.text("mb_cost"), "303816 $");
  st().WriteInt(keys::part_level(Part::MotherBoard, 14), 2);
  game.frames(1, 0.02f);
  EXPECT_EQ(game.text("mb_cost"), "303816 $");  // levels 2 and 3 cost the same
  // The CPU is still at level 0 and shows its first price, half of the motherboard's 303816.
  EXPECT_EQ(game.text("cpu_cost"), "151908 $");
}

TEST_F(UpgradeTest, AtLevelFiveTheMaxMarkerReplacesTheButtonAndTheLastPriceStays) {
  set_levels(1, 0, 4, 0, 0);
  open_with(1, 1000);
  ASSERT_FALSE(game.tap("mb_buy"));
  game.frames(1, 0.02f);
  EXPECT_TRUE(game.object("mb_max")->shown());
  EXPECT_FALSE(game.object("mb_buy")->shown());
  // 384 is what the step from level 4 to 5 cost. There is no later price to replace it.
  EXPECT_EQ(game.text("mb_cost"), "384 $");
}

TEST_F(UpgradeTest, WithoutAPcNothingHappens) {
  st().WriteInt(keys::kBalanceDollars, 100);
  // open_with is not used here because it would grant a computer.
  load_and_open(std::string("{\"screens\": [") + kUpgrades + "]}", 20);
  game.frames(1, 0.02f);
  ASSERT_FALSE(game.tap("mb_buy"));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 100);
  EXPECT_FALSE(refused());
  EXPECT_EQ(game.text("mb_cost"), "");
}

}  // namespace
}  // namespace homerig
