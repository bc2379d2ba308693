// The bank tick: whole days charged from the stamps, the caps at three unpaid days, the hold on
// mining and the repossession of houses one per tick.
#include <string>
#include <vector>

#include "support/bank_fixture.h"

namespace homerig::bank_test {
namespace {

// One row of the computer charge: the state before a single tick and what the tick must leave.
// Charging and holding are separate results, since a count already at three holds mining without a
// new charge or stamp.
struct PcChargeCase {
  const char* name;
  std::vector<int> tiers;  // owned besides "pc1"; the highest decides the charge
  bool installed;          // "pc1"
  std::int32_t unpaid_days;
  std::int32_t debt;
  std::int32_t elapsed;  // seconds since "pc_time"
  std::int32_t want_debt;
  // Also the number of days charged once the starting count is subtracted: from 2 to 3 is one day,
  // even if two have passed.
  std::int32_t want_unpaid;
  bool restamped;  // "pc_time" rewritten with the tick's stamp
  bool held;       // "profitsec" zeroed
};

// clang-format off
const PcChargeCase kPcCharges[] = {
  {"TwoAndAHalfDaysChargeTwice",        {3}, true, 0, 0, 5 * kDay / 2, 1170, 2, true, false},
  {"TenDaysStopAtThree",                {3}, true, 0, 0, 10 * kDay, 1755, 3, true, true},
  {"AtTwoTwoMoreDaysChargeOnce",        {3}, true, 2, 1170, 2 * kDay, 1755, 3, true, true},
  {"OneSecondShortOfADay",              {3}, true, 0, 0, kDay - 1, 0, 0, false, false},
  {"ExactlyOneDay",                     {3}, true, 0, 0, kDay, 585, 1, true, false},
  {"AtThreeNothingMore",                {3}, true, 3, 1755, 5 * kDay, 1755, 3, false, true},
  {"AboveThreeNeitherChargesNorHolds",  {3}, true, 4, 2340, 5 * kDay, 2340, 4, false, false},
  {"ClockSetBack",                      {3}, true, 0, 0, -3 * kDay, 0, 0, false, false},
  {"NoPcInstalledAfterAHouse",          {5}, false, 0, 0, 5 * kDay, 0, 0, false, false},
  {"TheHighestTierCharges",             {9, 20}, true, 0, 0, kDay, 8950, 1, true, false},
  {"Pc1AloneIsTierOne",                 {}, true, 0, 0, kDay, 15, 1, true, false},
  {"AddedToTheDebtAlreadyOwed",         {10}, true, 1, 1000, kDay, 433540, 2, true, false},
};
// clang-format on

class PcCharge : public BankTest, public ::testing::WithParamInterface<PcChargeCase> {};

// Whole days since the stamp are charged until the count reaches three. Tier 3 costs 585 a day, so
// two and a half days give 2 x 585 = 1170 and ten days stop at 3 x 585 = 1755. Unlike the house
// debt, the charge is added to what is owed: 1000 becomes 433540 for one day of tier 10.
TEST_P(PcCharge, ComputerDaysAreChargedFromTheStampUpToThree) {
  const PcChargeCase& c = GetParam();
  for (int tier : c.tiers) st().WriteInt(keys::pc(tier), 1);
  // Written apart from the tiers because it decides whether anything is charged: tier 5 without it
  // costs nothing even after five days.
  if (c.installed) st().WriteInt(keys::pc(1), 1);
  pc_debt(c.unpaid_days, c.debt, kNow - c.elapsed);
  // Any rate other than 0 would do; it makes a hold visible.
  st().WriteFloat(keys::kProfitSec, 0.5f);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), c.want_debt);
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), c.want_unpaid);
  // The stamp moves only when a day was charged. Rewriting it on a tick without a charge would
  // keep a day from ever completing.
  EXPECT_EQ(st().ReadInt(keys::kPcTime), c.restamped ? kNow : kNow - c.elapsed);
  // The hold applies at a count of exactly three; the row that starts at four keeps its rate.
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), c.held ? 0.0f : 0.5f);
  // The raw difference in seconds is kept, so a clock set back by three days leaves a negative
  // number here.
  EXPECT_EQ(bank().PC_time, c.elapsed);
}
INSTANTIATE_TEST_SUITE_P(Bank, PcCharge, ::testing::ValuesIn(kPcCharges), CaseName());

// No stamp is written, and the time since then is far more than three days, so the cap decides: 3
// x 258 = 774. Mining is held on that same tick.
TEST_F(BankTest, AMissingStampIsLongAgoSoTheCounterGoesStraightToThree) {
  install_pcs({2});
  st().WriteFloat(keys::kProfitSec, 0.007f);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 3);
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 3 * 258);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
}

TEST_F(BankTest, ThePartOfADayBeyondTheWholeDaysIsDroppedWhenTheStampIsRewritten) {
  install_pcs({3});
  // Two whole days are charged, 2 x 585 = 1170, and the stamp becomes kNow. The remaining half day
  // is lost: carried over, it would make 0.5 + 0.6 = 1.1 days at the next check.
  pc_debt(0, 0, kNow - 5 * kDay / 2);
  open_bank();
  first_tick();
  ASSERT_EQ(st().ReadInt(keys::kDebitPc), 1170);
  ASSERT_EQ(st().ReadInt(keys::kPcTime), kNow);
  // With the half day carried over this would already be a third day.
  tick_at(kNow + 3 * kDay / 5);
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 1170);
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 2);
  // The next day counts from the tick that charged, screen closed meanwhile or not.
  ASSERT_FALSE(game.open(kRefusedScreen));
  // The clock moves on while another screen is open. One day after the stamp, the first tick
  // charges the third day: 1170 + 585 = 1755.
  at_stamp(kNow + kDay);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 1755);
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 3);
  EXPECT_EQ(st().ReadInt(keys::kPcTime), kNow + kDay);
}

TEST_F(BankTest, TheTickKeepsTheExactAndTheRoundedStamp) {
  install_pcs({});
  pc_debt(0, 0, kNow);
  // The clock runs on with the frames: 0.4 + 0.05 = 0.45 is kept exactly in the double fields and
  // rounds down to kNow in the integer ones.
  at_stamp(kNow + 0.4);
  open_bank();
  game.frames(1, 0.05f);
  EXPECT_NEAR(bank().time_double_new_pc, kNow + 0.45, 1e-6);
  EXPECT_EQ(bank().time_new_pc, kNow);
  EXPECT_NEAR(bank().time_double_new, kNow + 0.45, 1e-6);
  EXPECT_EQ(bank().time_new, kNow);
  // Half a second rounds to the even neighbour.
  game.frames(1, 1.05f);
  // 0.45 + 1.05 = 1.5 seconds past kNow, which rounds to kNow + 2.
  EXPECT_EQ(bank().time_new_pc, kNow + 2);
  EXPECT_EQ(bank().time_new, kNow + 2);
}

TEST_F(BankTest, ThreeUnpaidComputerDaysHoldMiningAtZeroOnEveryTickUntilPaid) {
  install_pcs({3});
  // Two days are already unpaid and one more has passed, so the first tick reaches the limit of
  // three and a debt of 1170 + 585 = 1755.
  pc_debt(2, 1170, kNow - kDay);
  st().WriteFloat(keys::kProfitSec, 0.025f);
  open_bank();
  // A long first frame: the countdown is set back to one second, not increased by one.
  game.frames(1, 3.0f);
  ASSERT_EQ(st().ReadInt(keys::kCheckPc), 3);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  // A cooler restart elsewhere on the screen sets a rate; it lasts until the next tick only.
  st().WriteFloat(keys::kProfitSec, 0.025f);
  // Half a second is too short for a tick, so the rate set above survives. An overshoot kept from
  // the three-second frame would have made this one tick already.
  game.frames(1, 0.5f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.025f);
  // Completes the second, and the tick zeroes the rate again without any new day being charged.
  game.frames(1, 0.5f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), 0.0f);
  // Paid: the ticks leave the restored rate alone.
  st().WriteInt(keys::kBalanceDollars, 1755);
  ASSERT_FALSE(game.tap("pay_pc"));
  const float restored = st().ReadFloat(keys::kProfitSec);
  // The payment brings back 0.025, tier 3's rate without upgrades, and clears the count so that
  // later ticks no longer hold it.
  EXPECT_EQ(restored, 0.025f);
  game.frames(3, 1.0f);
  EXPECT_EQ(st().ReadFloat(keys::kProfitSec), restored);
  EXPECT_EQ(st().ReadInt(keys::kCheckPc), 0);
}

// One row of the house charge. The starting debt matters only when no day is charged, because a
// charge replaces it.
struct HouseChargeCase {
  const char* name;
  std::vector<int> houses;
  std::int32_t unpaid_days;
  std::int32_t debt;
  std::int32_t elapsed;  // seconds since "house_time"
  std::int32_t want_debt;
  std::int32_t want_unpaid;
  bool restamped;
};

// clang-format off
const HouseChargeCase kHouseCharges[] = {
  {"FirstHouseOneDay",                  {1}, 0, 0, kDay, 560, 1, true},
  {"FirstHouseTwoAndAHalfDays",         {1}, 0, 0, 5 * kDay / 2, 1120, 2, true},
  {"SetNotAddedToCountTimesCharge",     {1}, 1, 9999, kDay, 1120, 2, true},
  {"TheSecondHousesCharge",             {1, 2}, 0, 0, kDay, 1200, 1, true},
  {"TheThirdHousesCharge",              {1, 2, 3}, 0, 0, 2 * kDay, 4200, 2, true},
  {"OneSecondShortOfADay",              {1}, 0, 0, kDay - 1, 0, 0, false},
  {"ClockSetBack",                      {1}, 1, 560, -2 * kDay, 560, 1, false},
  // Only "house1" lets a house be charged.
  {"ThirdHouseWithoutTheFirst",         {3}, 0, 0, 5 * kDay, 0, 0, false},
  {"NoHouseAtAll",                      {}, 0, 0, 5 * kDay, 0, 0, false},
};
// clang-format on

class HouseCharge : public BankTest, public ::testing::WithParamInterface<HouseChargeCase> {};

// The debt is set to the new count times the daily charge of the best house owned. Starting from
// one unpaid day and a debt of 9999, one more day gives 2 x 560 = 1120, and the 9999 is gone. With
// three houses, two days give 2 x 2100 = 4200.
TEST_P(HouseCharge, HouseDaysAreChargedAsTheCountTimesTheHousesCharge) {
  const HouseChargeCase& c = GetParam();
  for (int n : c.houses) st().WriteInt(keys::house(n), 1);
  house_debt(c.unpaid_days, c.debt, kNow - c.elapsed);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), c.want_debt);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), c.want_unpaid);
  // As with the computer, the stamp stays put when no whole day has passed, when the clock was set
  // back or when nothing can be charged.
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), c.restamped ? kNow : kNow - c.elapsed);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 0);  // no repossession below three
  for (int n : c.houses) EXPECT_EQ(st().ReadInt(keys::house(n)), 1);
}
INSTANTIATE_TEST_SUITE_P(Bank, HouseCharge, ::testing::ValuesIn(kHouseCharges), CaseName());

TEST_F(BankTest, TheThirdUnpaidHouseDayTakesTheFirstHouseWithItsPcsAndPaysOut) {
  for (int tier = 1; tier <= 11; ++tier) st().WriteInt(keys::pc(tier), 1);
  own_houses({1});
  st().WriteInt(keys::kBalanceDollars, 50);
  house_debt(0, 0, kNow - kDay);
  open_bank();
  const std::int32_t debts[] = {560, 1120, 1680};
  for (int day = 0; day < 3; ++day) {
    if (day == 0)
      first_tick();
    else
      tick_at(kNow + day * kDay);
    EXPECT_EQ(bank().cost_pay, debts[day]);
    if (day < 2) {
      EXPECT_EQ(st().ReadInt(keys::kDebitHouse), debts[day]);
    }
  }
  EXPECT_EQ(st().ReadInt(keys::house(1)), 0);
  for (int tier = 2; tier <= 10; ++tier) EXPECT_EQ(st().ReadInt(keys::pc(tier)), 0) << tier;
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 1);
  EXPECT_EQ(st().ReadInt(keys::pc(11)), 1);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 50 + 1601135);
  // The payout settles the bill: nothing is owed for a house the bank holds.
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), kNow + 2 * kDay);
  // Nothing is owned any more: later ticks neither charge nor pay again.
  tick_at(kNow + 3 * kDay);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 50 + 1601135);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
}

TEST_F(BankTest, FourDaysAtOnceChargeThreeAndRepossessOnTheSameTick) {
  install_pcs({5});
  own_houses({1});
  house_debt(0, 0, kNow - 4 * kDay);
  open_bank();
  first_tick();
  EXPECT_EQ(bank().cost_pay, 1680);  // the third charge, then settled by the payout
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), kNow);
  EXPECT_EQ(st().ReadInt(keys::house(1)), 0);
  EXPECT_EQ(st().ReadInt(keys::pc(5)), 0);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 1601135);
}

// Every house of tiers 1 to 3 goes on the tick that reaches the third day, with the PCs of each
// and each house's sum; once the bill is settled no later tick could take the others.
TEST_F(BankTest, RepossessionTakesEveryHouseAtOnce) {
  for (int tier = 1; tier <= 20; ++tier) st().WriteInt(keys::pc(tier), 1);
  own_houses({1, 2, 3});
  house_debt(3, 6300, kNow - 100);
  st().WriteInt(keys::kBalanceDollars, 7);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 7 + 7741596 + 2051328 + 1601135);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(st().ReadInt(keys::house(n)), 0) << n;
  for (int tier = 2; tier <= 20; ++tier) EXPECT_EQ(st().ReadInt(keys::pc(tier)), 0) << tier;
  EXPECT_EQ(st().ReadInt(keys::pc(1)), 1);
  EXPECT_EQ(st().ReadInt(keys::kCheckHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kDebitHouse), 0);
  EXPECT_EQ(st().ReadInt(keys::kHouseTime), kNow - 100);
  game.frames(3, 1.0f);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 7 + 7741596 + 2051328 + 1601135);
}

// The bill of a house taken back stood with a live Pay, which took the dollars a second time and
// only then said there was no house.
TEST_F(BankTest, AfterARepossessionNothingIsOwedAndPayTakesNothing) {
  install_pcs({2});
  own_houses({1});
  house_debt(2, 1120, kNow - kDay);
  st().WriteInt(keys::kBalanceDollars, 5000);
  open_bank();
  first_tick();
  ASSERT_EQ(st().ReadInt(keys::house(1)), 0);
  const std::int32_t balance = 5000 + 1601135;
  ASSERT_EQ(st().ReadInt(keys::kBalanceDollars), balance);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("house_debt"), "You haven't got house");
  ASSERT_FALSE(game.tap("pay_house"));
  EXPECT_EQ(game.runtime().current_index(), kRefusedScreen);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), balance);
}

TEST_F(BankTest, AfterRepossessionTheComputerIsChargedForTheTierStillOwned) {
  install_pcs({5});
  own_houses({1});
  house_debt(3, 1680, kNow);
  // Half a day is too little for a charge on the first tick, which takes the house and tier 5 with
  // it. Half a day later the full day is complete and costs tier 1's 15.
  pc_debt(0, 0, kNow - kDay / 2);
  open_bank();
  first_tick();
  ASSERT_EQ(st().ReadInt(keys::pc(5)), 0);
  tick_at(kNow + kDay / 2);
  EXPECT_EQ(st().ReadInt(keys::kDebitPc), 15);
  EXPECT_EQ(bank().PC, 1);
}

TEST_F(BankTest, APayoutStopsAtTheLargestBalanceInsteadOfWrapping) {
  // House 2 alone can be repossessed, although without house 1 no further day would be charged for
  // it.
  own_houses({2});
  house_debt(3, 2400, kNow);
  // Only 647 below the largest 32-bit integer, far less than house 2's payout of 2051328, so the
  // balance ends at 2147483647.
  st().WriteInt(keys::kBalanceDollars, 2147483000);
  open_bank();
  first_tick();
  EXPECT_EQ(st().ReadInt(keys::house(2)), 0);
  EXPECT_EQ(st().ReadInt(keys::kBalanceDollars), 2147483647);
}

}  // namespace
}  // namespace homerig::bank_test
