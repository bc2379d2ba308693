// The bank's payments, the income they restore, its two debt labels and its panel animations.
#include <bit>
#include <string>
#include <vector>

#include "economy/pc_catalog.h"
#include "support/bank_fixture.h"

namespace homerig::bank_test {
namespace {

using keys::Part;

// The restored income is a bit-exact rule (32-bit float sums in a fixed order), so it is compared
// bit for bit on purpose, against sums written out in that order.
std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

struct Refusal {
  const char* name;
  std::int32_t balance;
  std::int32_t debt;
  std::int32_t unpaid_days;
};

void expect_untouched(PrefStore& st, const Refusal& c, std::string_view debt_key,
                      std::string_view unpaid_key, std::string_view stamp_key) {
  EXPECT_EQ(st.ReadInt(keys::kBalanceDollars), c.balance);
  EXPECT_EQ(st.ReadInt(debt_key), c.debt);
  EXPECT_EQ(st.ReadInt(unpaid_key), c.unpaid_days);
  EXPECT_EQ(st.ReadInt(stamp_key), kNow - 100);
  EXPECT_EQ(st.ReadFloat(keys::kProfitSec), 0.125f);
}

class PcRefusal : public BankTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(PcRefusal, OpensTheRefusalScreenAndWritesNothing) {
  const Refusal& c = GetParam();
  install_pcs({4});
  pc_debt(c.unpaid_days, c.debt, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, c.balance);
  open_bank();
  first_tick();
  st().WriteFloat(keys::kProfitSec, 0.125f);
  ASSERT_FALSE(game.tap("pay_pc"));
  EXPECT_EQ(game.runtime().current_index(), kRefusedScreen);
  expect_untouched(st(), c, keys::kDebitPc, keys::kCheckPc, keys::kPcTime);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Bank, PcRefusal, ::testing::Values(
    Refusal{"OneDollarShort", 2559, 2560, 1},
    Refusal{"NothingOwedWhateverTheBalance", 2000000000, 0, 0},
    Refusal{"NothingOwedEvenAtThreeDays", 2000000000, 0, 3}),
    CaseName());
// clang-format on

class HouseRefusal : public BankTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(HouseRefusal, OpensTheRefusalScreenAndWritesNothing) {
  const Refusal& c = GetParam();
  own_houses({1});
  house_debt(c.unpaid_days, c.debt, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, c.balance);
  open_bank();
  first_tick();
  st().WriteFloat(keys::kProfitSec, 0.125f);
  ASSERT_FALSE(game.tap("pay_house"));
  EXPECT_EQ(game.runtime().current_index(), kRefusedScreen);
  expect_untouched(st(), c, keys::kDebitHouse, keys::kCheckHouse, keys::kHouseTime);
}
// clang-format off
INSTANTIATE_TEST_SUITE_P(Bank, HouseRefusal, ::testing::Values(
    Refusal{"OneDollarShort", 1119, 1120, 2},
    // The counter says whether anything is owed: a debt left after a house purchase is not.
    Refusal{"CounterZeroWithADebt", 2000000000, 560, 0}),
    CaseName());
// clang-format on

TEST_F(BankTest, PayForPcTakesTheWholeDebtAndStampsTheLastTick) {
  install_pcs({3});
  pc_debt(2, 1170, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 1170);
  open_bank();
  first_tick();
  // Nine tenths of a second on: GameSeconds now reads one more than the tick's stamp.
  game.frames(3, 0.3f);
  ASSERT_EQ(now(), kNow + 1);
  ASSERT_FALSE(game.tap("pay_pc"));
  EXPECT_EQ(game.runtime().current_index(), kBankScreen);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 0);
  EXPECT_EQ(st().ReadInt(keys::kPcTime), kNow);
}

TEST_F(BankTest, PayForHouseTakesExactlyTheDebtAndResetsTheCounterAndStamp) {
  own_houses({1, 2});
  house_debt(2, 2400, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 5000);
  open_bank();
  first_tick();
  game.frames(3, 0.3f);
  ASSERT_FALSE(game.tap("pay_house"));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 2600);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), kNow);
  // The next day is counted from the payment.
  tick_at(kNow + kDay - 1);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  tick_at(kNow + kDay);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 1200);
}

// A game from before repossessions settled the bill carries one for a house already gone: the
// first tick settles it, so Pay has nothing to take.
TEST_F(BankTest, ABillLeftByAHouseTakenEarlierIsSettledNotPaid) {
  house_debt(3, 1680, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 1680);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  ASSERT_FALSE(game.tap("pay_house"));
  EXPECT_EQ(game.runtime().current_index(), kRefusedScreen);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 1680);
}

struct RestoreCase {
  const char* name;
  std::vector<int> tiers;  // owned besides "pc1"
  Levels levels;           // of the highest tier: cpu, board, power, graphics
  float want;
};

// clang-format off
const RestoreCase kRestores[] = {
  {"TierOneLevels2015", {}, {2, 0, 1, 5},
   0.0f + 2.0f * 0.00004f + 0.0002f + 1.0f * 0.00004f + 5.0f * 0.00004f},
  {"TierFiveAllFive", {5}, {5, 5, 5, 5},
   0.0f + 5.0f * 0.03374f + 1.687f + 5.0f * 0.03374f + 5.0f * 0.03374f + 5.0f * 0.03374f},
  // The float product 5 × 0.00014f, not the decimal 0.0007 the cooler would round.
  {"FloatProductNotTheRoundedDecimal", {2}, {0, 5, 0, 0}, 0.0f + 0.007f + 5.0f * 0.00014f},
  // The CPU's step for every component, where the motherboard's own is 0.005.
  {"TierEighteenBoardTakesTheCpuStep", {18}, {0, 5, 0, 0}, 0.0f + 0.26f + 5.0f * 0.0051f},
  {"TheHighestTierOwned", {2, 9}, {1, 0, 0, 0}, 0.0f + 1.0f * 0.01536f + 0.768f},
  {"CpuLevelSixDropsTheBaseRate", {3}, {6, 2, 0, 0}, 0.0f + 2.0f * 0.0005f},
  {"BoardLevelMinusOneAddsNothing", {3}, {0, -1, 0, 0}, 0.0f + 0.025f},
};
// clang-format on

class Restore : public BankTest, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(Restore, PayingTheComputerDebtRecomputesTheIncomeFromTheLevels) {
  const RestoreCase& c = GetParam();
  st().WriteInt(keys::pc(1), 1);
  for (int tier : c.tiers) st().WriteInt(keys::pc(tier), 1);
  const int tier = c.tiers.empty() ? 1 : c.tiers.back();
  st().WriteInt(keys::part_level(Part::CPU, tier), c.levels.cpu);
  st().WriteInt(keys::part_level(Part::MotherBoard, tier), c.levels.board);
  st().WriteInt(keys::part_level(Part::PowerSupply, tier), c.levels.power);
  st().WriteInt(keys::part_level(Part::GraphicCard, tier), c.levels.graphics);
  pc_debt(3, 100, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 100);
  open_bank();
  first_tick();
  ASSERT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  ASSERT_FALSE(game.tap("pay_pc"));
  EXPECT_EQ(bits(st().ReadFloat(keys::kProfitSec)), bits(c.want))
      << st().ReadFloat(keys::kProfitSec);
  EXPECT_EQ(bits(bank().profitold), bits(c.want));
}
INSTANTIATE_TEST_SUITE_P(Bank, Restore, ::testing::ValuesIn(kRestores), CaseName());

TEST_F(BankTest, TheRestoredIncomeOfAFullTierFiveIsAbout2Point3618) {
  install_pcs({5});
  for (Part part : keys::kParts) st().WriteInt(keys::part_level(part, 5), 5);
  pc_debt(1, 8950, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 8950);
  open_bank();
  first_tick();
  ASSERT_FALSE(game.tap("pay_pc"));
  EXPECT_NEAR(st().ReadFloat(keys::kProfitSec), 2.3618f, 1e-6f);
}

TEST_F(BankTest, EveryPaymentComputesTheIncomeAfreshAndForTheTierOfTheLastTick) {
  install_pcs({});
  st().WriteInt(keys::part_level(Part::CPU, 1), 1);
  pc_debt(1, 15, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 1000);
  open_bank();
  first_tick();
  ASSERT_FALSE(game.tap("pay_pc"));
  const float once = 0.0f + 0.00004f + 0.0002f;
  EXPECT_EQ(bits(st().ReadFloat(keys::kProfitSec)), bits(once));
  // A second debt, paid on the same screen: the same income, not twice it.
  tick_at(kNow + kDay);
  ASSERT_EQ(st().ReadInt(keys::kDebitPc), 15);
  // A tier bought between two ticks is not seen until the next tick.
  st().WriteInt(keys::pc(2), 1);
  ASSERT_FALSE(game.tap("pay_pc"));
  EXPECT_EQ(bits(st().ReadFloat(keys::kProfitSec)), bits(once));
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 970);
}

TEST_F(BankTest, APaymentBeforeTheFirstTickTakesTheTimeAndTierOfNow) {
  install_pcs({4});
  own_houses({1});
  pc_debt(3, 7680, kNow - 3 * kDay);
  house_debt(2, 1120, kNow - 2 * kDay);
  st().WriteInt(keys::kBalanceDollars, 10000);
  open_bank();
  ASSERT_FALSE(game.tap("pay_pc"));
  ASSERT_FALSE(game.tap("pay_house"));
  EXPECT_EQ(st().ReadInt(keys::kPcTime), kNow);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), kNow);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.256f);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 10000 - 7680 - 1120);
  // Stamped 0 instead, this tick would charge three days of each and take the house.
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::house(1)), 1);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.256f);
}

struct LabelCase {
  const char* name;
  std::vector<std::pair<const char*, std::int32_t>> keys;
  const char* house_text;
  const char* pc_text;
};

// clang-format off
const LabelCase kLabels[] = {
  {"NothingOwned", {}, "You haven't got house", "You haven't got PC"},
  {"FirstHouseAndPcWithDebts", {{"house1", 1}, {"debit_house", 560}, {"pc1", 1}, {"debit_pc", 15}},
   "560 $", "15 $"},
  {"NothingOwedIsZeroDollars", {{"house1", 1}, {"pc1", 1}}, "0 $", "0 $"},
  // A repossessed house keeps its debt on show while the counter is not 0.
  {"RepossessedHouseStillOwes", {{"Check_House", 3}, {"debit_house", 1680}}, "1680 $", "You haven't got PC"},
  // Only the first house and the installed-PC flag count.
  {"OnlyHigherFlags", {{"house2", 1}, {"debit_house", 1200}, {"pc5", 1}, {"debit_pc", 8950}},
   "You haven't got house", "You haven't got PC"},
  {"NegativeDebtFromTheServer", {{"pc1", 1}, {"debit_pc", -40}}, "You haven't got house", "-40 $"},
};
// clang-format on

class Labels : public BankTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(Labels, ShowTheDebtsOrThatNothingIsOwned) {
  for (const auto& [key, value] : GetParam().keys) st().WriteInt(key, value);
  // Stamps of now: the tick charges nothing, the labels show the stored debts.
  st().WriteInt(keys::kPcTime, kNow);
  st().WriteInt(keys::kHouseTime, kNow);
  open_bank();
  first_tick();
  EXPECT_EQ(game.text("house_debt"), GetParam().house_text);
  EXPECT_EQ(game.text("pc_debt"), GetParam().pc_text);
}
INSTANTIATE_TEST_SUITE_P(Bank, Labels, ::testing::ValuesIn(kLabels), CaseName());

TEST_F(BankTest, TheLabelsAreRefreshedBeforeTheTickSoAChargeShowsAFrameLater) {
  install_pcs({3});
  pc_debt(0, 0, kNow - kDay);
  open_bank();
  EXPECT_EQ(game.text("pc_debt"), "editor");
  first_tick();
  EXPECT_EQ(game.text("pc_debt"), "0 $");
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 585);
  game.frames(1, 0.01f);
  EXPECT_EQ(game.text("pc_debt"), "585 $");
}

TEST_F(BankTest, ThePanelAnimationsPlayOnOpeningAndOnTheirControls) {
  open_bank();
  using Played = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(game.animator.played(), (Played{{"panel", "Bank_On"}, {"panel", "Bank_Off"}}));
  ASSERT_FALSE(game.tap("close"));
  ASSERT_FALSE(game.tap("again"));
  EXPECT_EQ(game.animator.played(), (Played{{"panel", "Bank_On"},
                                            {"panel", "Bank_Off"},
                                            {"panel", "Bank_Off"},
                                            {"panel", "Bank_On"}}));
}

}  // namespace
}  // namespace homerig::bank_test
