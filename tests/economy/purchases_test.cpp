/*
 * Plays the shop, home and property screens on a headless game and checks what each purchase
 * writes to the store. A test seeds store keys, opens a screen by index, taps a button, then reads
 * back the keys, the visible objects or the index of the screen it landed on. Components find each
 * other through the store alone here: an offer writes flags, the rate and time stamps, and the
 * components that mark or choose read them. Seeds for a picture worked out on opening must be
 * written before the open.
 */
#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

// All the screens sit in one load so that a tap can lead from one to another. Screen 41 is where
// an offer goes when dollars are short, while the "refused" panel on 40 answers a missing
// prerequisite; 51 to 54 are the four targets of screen 50. Screens 55 and 56 have no buttons, so
// opening them is the whole action.
constexpr const char* kShop = R"({"screens": [
 {"index": 40, "name": "shop", "objects": [
  {"id": "refused", "kind": "panel", "visible": false},
  {"id": "buy_pc1", "kind": "button", "on_tap": "pc1_offer.BuyComputer"},
  {"id": "buy_pc7", "kind": "button", "on_tap": "pc7_offer.BuyComputer"},
  {"id": "buy_house2", "kind": "button", "on_tap": "house2_offer.BuySth"},
  {"id": "house2_max", "kind": "image", "visible": false},
  {"id": "buy_car1", "kind": "button", "on_tap": "car1_offer.BuySth"},
  {"id": "o1", "kind": "button"}, {"id": "o2", "kind": "button"}, {"id": "o3", "kind": "button"},
  {"id": "b1", "kind": "image", "visible": false}, {"id": "b2", "kind": "image", "visible": false},
  {"id": "b3", "kind": "image", "visible": false},
  {"id": "one_max", "kind": "image", "visible": false}],
  "components": [
   {"id": "pc1_offer", "type": "Buy", "fields": {"Cost": 100, "PC": "pc1", "PCProfitSecInt": 0.0002,
      "OurPC": "AlwaysOne", "scene": 41, "Panel": "refused"}},
   {"id": "pc7_offer", "type": "Buy", "fields": {"Cost": 5000, "PC": "pc7", "PCProfitSecInt": 0.021,
      "OurPC": "house1", "scene": 41, "Panel": "refused"}},
   {"id": "house2_offer", "type": "BuyHouse", "fields": {"Cost": 9000, "House": "house2",
      "Ourhouse": "house1", "scene": 41, "Panel": "refused", "Max": "house2_max"}},
   {"id": "car1_offer", "type": "BuyCar", "fields": {"Cost": 300, "Car": "car1", "scene": 41}},
   {"id": "pcs", "type": "Checkbought", "fields": {"Offers": ["o1", "o2", "o3"], "Bought": ["b1", "b2", "b3"]}},
   {"id": "one", "type": "CheckBought1", "fields": {"PC": "pc7", "Max": "one_max", "Button": "buy_pc7"}}]},
 {"index": 41, "name": "too poor", "objects": [], "components": []},
 {"index": 50, "name": "home", "objects": [
   {"id": "go", "kind": "button", "on_tap": "home.Change"}, {"id": "spinner", "kind": "image", "visible": false}],
  "components": [{"id": "home", "type": "ChoosePC", "fields": {"scene1": 51, "scene2": 52, "scene3": 53,
     "scene4": 54, "Animation": "spinner"}}]},
 {"index": 51, "name": "h0", "objects": [], "components": []},
 {"index": 52, "name": "h1", "objects": [], "components": []},
 {"index": 53, "name": "h2", "objects": [], "components": []},
 {"index": 54, "name": "h3", "objects": [], "components": []},
 {"index": 55, "name": "repair", "objects": [], "components": [{"id": "fix", "type": "Change_House"}]},
 {"index": 56, "name": "property", "objects": [
   {"id": "p1", "kind": "image", "visible": false}, {"id": "p2", "kind": "image", "visible": false},
   {"id": "p3", "kind": "image", "visible": false}, {"id": "p4", "kind": "image", "visible": false},
   {"id": "p5", "kind": "image", "visible": false}, {"id": "idle", "kind": "image", "visible": false},
   {"id": "h1", "kind": "image", "visible": false}, {"id": "h2", "kind": "image", "visible": false},
   {"id": "nohouse", "kind": "image", "visible": false},
   {"id": "c1", "kind": "image", "visible": false}, {"id": "nocar", "kind": "image", "visible": false}],
  "components": [{"id": "prop", "type": "Property", "fields": {"PCs": ["p1", "p2", "p3", "p4", "p5"],
     "Idle": "idle", "Houses": ["h1", "h2"], "Homeless": "nohouse", "Cars": ["c1"], "Carless": "nocar"}}]}
]})";

class PurchaseTest : public RigTest {
 protected:
  // The stamp is fixed so that tests can compare stored times with the literal 123456. Loading
  // comes first and is asserted, since every test needs kShop's screens.
  void SetUp() override {
    auto e = game.load(kShop);
    ASSERT_FALSE(e) << *e;
    at_stamp(123456);
  }
  void open(int index) { ASSERT_FALSE(game.open(index)); }
  // The id must name an object of the open screen, because the pointer is used without a null
  // check. After a purchase has moved the game to 41, the objects of 40 can't be asked about.
  bool shown(const char* id) { return game.object(id)->shown(); }
};

// A balance equal to the cost is enough: 100 dollars for a cost of 100 leaves 0. The test never
// seeds the AlwaysOne flag, so the tap itself has to bring it to 1 for the prerequisite to hold.
TEST_F(PurchaseTest, AFirstPcWithTheAlwaysOnePrerequisiteIsBuyableWithExactlyItsPrice) {
  st().WriteInt(keys::kBalanceDollars, 100);
  open(40);
  ASSERT_FALSE(game.tap("buy_pc1"));
  EXPECT_EQ(st().ReadInt(keys::kPcAlwaysMet), 1);
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 1);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0002f);
  EXPECT_EQ(st().ReadInt(keys::kPcTime), 123456);
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 7200);
  // The first PC comes with its first cooling run, so the cooler does not find one long over.
  EXPECT_EQ(st().ReadInt(keys::kTime1), 123456);
}

// A PC bought when the last run is over (or never ran) starts a run; one bought during a run
// leaves it going. The run of 7200 seconds stamped at 100000 is over from 107200.
TEST_F(PurchaseTest, APcStartsARunUnlessOneIsGoing) {
  // Each pair is the stamp before the purchase and the one expected after it. The edge is exact:
  // 116256 + 7200 = 123456 is now, so that run is over and a new stamp is written, while 116257 +
  // 7200 = 123457 leaves one second and the stamp stays.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{0, 123456},
                                                         {100000, 123456},
                                                         {123456 - 7200, 123456},
                                                         {123456 - 7199, 123456 - 7199},
                                                         {123000, 123000}};
  for (const auto& [run, after] : cases) {
    // Every pass buys pc1 in the same store, so the 100 dollars spent by the pass before must be
    // put back. The pc1 flag is left at 1, and it doesn't stop the next purchase.
    st().WriteInt(keys::kBalanceDollars, 100);
    st().WriteInt(keys::kTime1, run);
    open(40);
    ASSERT_FALSE(game.tap("buy_pc1"));
    EXPECT_EQ(st().ReadInt(keys::kTime1), after) << run;
  }
}

TEST_F(PurchaseTest, ATierSevenPcSetsBothFlagsAndResetsTheCooler) {
  st().WriteInt(keys::house(1), 1);
  st().WriteInt(keys::kBalanceDollars, 6000);
  // These three start away from their reset values, so the checks for 7200, 0 and 0 show that the
  // purchase wrote them.
  st().WriteInt(keys::kFanTimer, 18000);
  st().WriteInt(keys::kFanUpgrade, 3);
  st().WriteInt(keys::kCostFanUpgrade, 8736);
  // 123000 + 7200 = 130200 is later than 123456, so this run is still going under the reset timer
  // as well as under the longer 18000 one.
  st().WriteInt(keys::kTime1, 123000);
  open(40);
  ASSERT_FALSE(game.tap("buy_pc7"));
  // Tier 1's flag is set along with the tier bought, although pc1 was never purchased here. Buying
  // a house clears this same flag and leaves the higher tiers alone.
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 1);
  EXPECT_EQ(st().ReadInt(keys::pc(7)), 1);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 1000);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.021f);
  EXPECT_EQ(st().ReadInt(keys::kFanTimer), 7200);
  EXPECT_EQ(st().ReadInt(keys::kFanUpgrade), 0);
  EXPECT_EQ(st().ReadInt(keys::kCostFanUpgrade), 0);
  EXPECT_EQ(st().ReadInt(keys::kPcTime), 123456);
  EXPECT_EQ(st().ReadInt(keys::kTime1), 123000);  // the run in progress is not restarted
  // The screen was opened before the purchase, when pc7's flag was still 0, so a frame has to pass
  // before the marks can follow the new flag.
  game.frames(1, 0.02f);
  EXPECT_TRUE(shown("one_max"));
  EXPECT_FALSE(shown("buy_pc7"));
}

TEST_F(PurchaseTest, RefusalsWriteOnlyTheAlwaysOneFlag) {
  st().WriteInt(keys::kBalanceDollars, 10);
  open(40);
  // With 10 dollars against 5000 this offer fails on both counts, and the panel shows that the
  // prerequisite is answered first. The game stays on 40, which the next tap relies on; the order
  // of the two taps can't be swapped.
  ASSERT_FALSE(game.tap("buy_pc7"));  // no house1
  EXPECT_TRUE(shown("refused"));
  EXPECT_EQ(st().ReadInt(keys::pc(7)), 0);
  ASSERT_FALSE(game.tap("buy_pc1"));  // too few dollars
  EXPECT_EQ(game.runtime().current_index(), 41);
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 0);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 10);
  EXPECT_EQ(st().ReadInt(keys::kPcTime), 0);
}

// The old state is filled in first so that what is cleared can be told from what is kept. Cleared
// are the rate, tier 1's flag and kCheckHouse; kept are the flags of tiers 2 to 5 and the 1120 in
// kDebitHouse.
TEST_F(PurchaseTest, AHouseDropsTheInstalledPcAndStopsMiningButKeepsTheOldFlagsAndDebt) {
  for (int tier = 1; tier <= 5; ++tier) st().WriteInt(keys::pc(tier), 1);
  st().WriteInt(keys::house(1), 1);
  st().WriteInt(keys::kBalanceDollars, 9000);
  st().WriteFloat(keys::kProfitSec, 1.7f);
  st().WriteInt(keys::kCheckHouse, 2);
  st().WriteInt(keys::kDebitHouse, 1120);
  open(40);
  ASSERT_FALSE(game.tap("buy_house2"));
  EXPECT_EQ(st().ReadInt(keys::kHouseAlwaysMet), 1);
  EXPECT_EQ(st().ReadInt(keys::house(2)), 1);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 0);
  for (int tier = 2; tier <= 5; ++tier) EXPECT_EQ(st().ReadInt(keys::pc(tier)), 1);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 1120);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), 123456);
  game.frames(1, 0.02f);
  EXPECT_TRUE(shown("house2_max"));
  // Checkbought marks tiers 2 and 3 of its three offers (tier 1's flag is 0 now).
  EXPECT_TRUE(shown("o1"));
  EXPECT_FALSE(shown("b1"));
  EXPECT_FALSE(shown("o2"));
  EXPECT_TRUE(shown("b3"));
}

// An owned car doesn't block its offer: 700 - 300 - 300 = 100, and the flag stays 1 instead of
// counting up. The third tap finds 100 against 300 and goes to 41.
TEST_F(PurchaseTest, TheSameCarTwiceChargesTwice) {
  st().WriteInt(keys::kBalanceDollars, 700);
  open(40);
  ASSERT_FALSE(game.tap("buy_car1"));
  ASSERT_FALSE(game.tap("buy_car1"));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 100);
  EXPECT_EQ(st().ReadInt(keys::car(1)), 1);
  ASSERT_FALSE(game.tap("buy_car1"));
  EXPECT_EQ(game.runtime().current_index(), 41);
}

TEST_F(PurchaseTest, TheHomeControlOpensTheScreenOfTheBestOfTheFirstThreeHousesASecondLater) {
  struct Case {
    int h1, h2, h3, h4;
    int screen;
  };
  // Columns are the four house flags and the screen expected. The highest of houses 1 to 3 whose
  // flag is exactly 1 wins, so {1, 0, 1, 0} gives 54, and house4 alone counts as no house and
  // gives 51.
  const Case cases[] = {{0, 0, 0, 0, 51},
                        {1, 0, 0, 0, 52},
                        {0, 1, 0, 0, 53},
                        {1, 0, 1, 0, 54},
                        {1, 1, 1, 0, 54},
                        {0, 0, 0, 1, 51},
                        // A first flag that is neither 0 nor 1 asks for no screen of its own:
                        // the house-less home, not a control stuck behind its transition.
                        {2, 0, 0, 0, 51},
                        {2, 1, 0, 0, 53},
                        {0, 2, 0, 0, 51}};
  for (const Case& c : cases) {
    st().WriteInt(keys::house(1), c.h1);
    st().WriteInt(keys::house(2), c.h2);
    st().WriteInt(keys::house(3), c.h3);
    st().WriteInt(keys::house(4), c.h4);
    open(50);
    // These 1.5 seconds are longer than the delay, so a countdown that began at opening instead of
    // at the tap would already have left screen 50.
    game.frames(3, 0.5f);
    EXPECT_EQ(game.runtime().current_index(), 50) << "nothing before the tap";
    ASSERT_FALSE(game.tap("go"));
    EXPECT_TRUE(shown("spinner"));
    // Two steps of 0.5 add up to exactly 1.0 in floats, so the change falls on the second frame
    // with no rounding to allow for.
    game.frames(1, 0.5f);
    EXPECT_EQ(game.runtime().current_index(), 50);
    game.frames(1, 0.5f);
    EXPECT_EQ(game.runtime().current_index(), c.screen) << c.h1 << c.h2 << c.h3 << c.h4;
  }
}

TEST_F(PurchaseTest, TheHouseRepairFillsTheChainBelowTheBestOfTheFirstThree) {
  struct Case {
    int in[4];
    int out[4];
  };
  // Flags before and after opening screen 55. The best of the first three decides how far down
  // gaps are filled: {1, 0, 1, 0} becomes {1, 1, 1, 0}. House4 neither causes a fill nor is
  // changed, as {0, 0, 0, 1} shows.
  const Case cases[] = {{{0, 1, 0, 1}, {1, 1, 0, 1}},
                        {{1, 1, 1, 0}, {1, 1, 1, 0}},
                        {{1, 0, 1, 0}, {1, 1, 1, 0}},
                        {{0, 0, 0, 1}, {0, 0, 0, 1}},
                        {{1, 0, 0, 0}, {1, 0, 0, 0}}};
  for (const Case& c : cases) {
    // All four flags are written on every pass, so nothing repaired in one case leaks into the
    // next.
    for (int n = 1; n <= 4; ++n) st().WriteInt(keys::house(n), c.in[n - 1]);
    open(55);
    for (int n = 1; n <= 4; ++n)
      EXPECT_EQ(st().ReadInt(keys::house(n)), c.out[n - 1]) << "house" << n;
  }
}

TEST_F(PurchaseTest, PossessionsShowTheBestPcOfTheFirstFiveAndThePicturesForNone) {
  st().WriteInt(keys::pc(1), 1);
  st().WriteInt(keys::pc(3), 1);
  st().WriteInt(keys::pc(9), 1);  // beyond the five pictures
  st().WriteInt(keys::house(2), 1);
  open(56);
  EXPECT_TRUE(shown("p3"));
  EXPECT_FALSE(shown("p1"));
  // A PC is owned but the rate is still 0, and that is enough for the idle picture; it goes once
  // the rate is 0.025 below.
  EXPECT_TRUE(shown("idle"));
  EXPECT_TRUE(shown("h2"));
  EXPECT_FALSE(shown("nohouse"));
  EXPECT_TRUE(shown("nocar"));
  st().WriteFloat(keys::kProfitSec, 0.025f);
  st().WriteInt(keys::car(1), 1);
  open(56);
  EXPECT_FALSE(shown("idle"));
  EXPECT_TRUE(shown("c1"));
  EXPECT_FALSE(shown("nocar"));
}

}  // namespace
}  // namespace homerig
