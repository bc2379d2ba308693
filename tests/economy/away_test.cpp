#include "economy/away.h"

#include <gtest/gtest.h>

#include "support/rig_fixture.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr const char* kWelcome = R"({"index": 101, "name": "welcome back", "objects": [],
  "components": [{"id": "away", "type": "Away_profit"}]})";

struct AwayCase {
  const char* name;
  std::int32_t away;  // seconds since the last income tick; negative: the clock was set back
  std::int32_t fan_timer;
  float rate;
  float mined;
};

class AwayProfit : public RigTest, public ::testing::WithParamInterface<AwayCase> {};

// Nothing is credited here; "money_wn" is what the next income tick will credit for the absence.
TEST_P(AwayProfit, WritesWhatTheIncomeTickWillCredit) {
  const AwayCase& c = GetParam();
  constexpr std::int32_t kLastTick = 200000;
  at_stamp(kLastTick + c.away);
  st().WriteInt(keys::kTime, kLastTick);
  st().WriteInt(keys::kFanTimer, c.fan_timer);
  st().WriteFloat(keys::kProfitSec, c.rate);
  st().WriteFloat(keys::kBalance, 5.0f);
  load_and_open(kWelcome, 101);
  EXPECT_EQ(st().ReadFloat(keys::kMoneyWn), c.mined);
  EXPECT_EQ(st().ReadFloat(keys::kBalance), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Absences, AwayProfit,
    ::testing::Values(AwayCase{"ThreeHoursCappedAtTheRun", 3 * 3600, 7200, 0.01f, 72.0f},
                      AwayCase{"TenMinutesCountedWhole", 600, 7200, 0.01f, 6.0f},
                      AwayCase{"ExactlyOneRun", 7200, 7200, 0.5f, 3600.0f},
                      // Set back half an hour: nothing was earned, and nothing taken either.
                      AwayCase{"ClockSetBack", -1800, 7200, 1.0f, 0.0f},
                      AwayCase{"NoCoolerYet", 600, 0, 1.0f, 0.0f}),
    [](const ::testing::TestParamInfo<AwayCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace homerig
