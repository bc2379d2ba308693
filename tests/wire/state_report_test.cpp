#include "wire/state_report.h"

#include <gtest/gtest.h>

#include <string>

#include "wire/value_text.h"

namespace homerig {
namespace {

TierValues tiers_of(std::int32_t first, std::int32_t step) {
  TierValues values{};
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = first + step * static_cast<std::int32_t>(i);
  }
  return values;
}

std::string upgrades_of(const PartLevels& levels) {
  return upgrades_text(
      {dash_text(levels[0]), dash_text(levels[1]), dash_text(levels[2]), dash_text(levels[3])});
}

struct ReportCase {
  const char* name;
  PcFlags flags;
  PartLevels levels;
};

class StateReportRoundTrip : public ::testing::TestWithParam<ReportCase> {};

// What the game writes, the server reads back value for value, each in its place.
TEST_P(StateReportRoundTrip, ReadsBackWhatWasWritten) {
  const ReportCase& c = GetParam();
  const auto flags = read_pc_flags(pc_flags_text(c.flags));
  ASSERT_TRUE(flags) << pc_flags_text(c.flags);
  EXPECT_EQ(flags->tiers, c.flags.tiers);
  EXPECT_EQ(flags->houses, c.flags.houses);
  const std::string upgrades = upgrades_of(c.levels);
  const auto levels = read_upgrades(upgrades);
  ASSERT_TRUE(levels) << upgrades;
  EXPECT_EQ(*levels, c.levels);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, StateReportRoundTrip,
    ::testing::Values(
        ReportCase{"new_player", {}, {}},
        ReportCase{"first_pc_and_flat",
                   {tiers_of(0, 0), {1, 0, 0}},
                   {tiers_of(0, 0), tiers_of(0, 0), tiers_of(0, 0), tiers_of(0, 0)}},
        // Every tier distinct and every part distinct, so a value read into the wrong place fails.
        ReportCase{"every_place_distinct",
                   {tiers_of(100, 1), {7, 8, 9}},
                   {tiers_of(0, 1), tiers_of(20, 1), tiers_of(40, 1), tiers_of(60, 1)}},
        ReportCase{"numbers_of_many_digits",
                   {tiers_of(2147483647, 0), {2147483647, 0, 1000000}},
                   {tiers_of(10, 10), tiers_of(2147483647, 0), tiers_of(99999, 0),
                    tiers_of(123456789, 0)}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(StateReport, TextsHaveTheirWireForm) {
  PcFlags flags;
  flags.tiers[0] = 1;
  flags.houses[2] = 1;
  EXPECT_EQ(pc_flags_text(flags), "1-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0-0*-0-0-1*");
  EXPECT_EQ(upgrades_text({"1", "2", "3", "4"}),
            "CPU 1 motherboard 2 powersupply 3 graphiccard 4*");
  EXPECT_EQ(starred(int_text(-5)), "-5*");
  EXPECT_EQ(read_starred("12.5*"), "12.5");
  EXPECT_EQ(read_starred("*"), "");
}

// '-' separates the values, so a negative value cannot be told from an empty one: a report
// holding one is refused whole, never read with its values shifted.
TEST(StateReport, ANegativeValueMakesTheTextUnreadable) {
  PcFlags flags;
  flags.tiers[4] = -1;
  EXPECT_FALSE(read_pc_flags(pc_flags_text(flags)));
  flags = {};
  flags.houses[0] = -1;
  EXPECT_FALSE(read_pc_flags(pc_flags_text(flags)));
  PartLevels levels{};
  levels[3][19] = -2;
  EXPECT_FALSE(read_upgrades(upgrades_of(levels)));
}

TEST(StateReport, AnythingButTheWholeFormIsRefused) {
  const std::string zeros = dash_text(TierValues{});
  const std::string good_flags = zeros + "*-0-0-0*";
  ASSERT_TRUE(read_pc_flags(good_flags));
  for (const std::string& text : {
           std::string(""),
           zeros + "*-0-0-0",             // the last star missing
           zeros + "-0-0-0*",             // the tiers' star missing
           zeros + "-0*-0-0-0*",          // 21 tiers
           zeros.substr(2) + "*-0-0-0*",  // 19 tiers
           zeros + "*-0-0*",              // two houses
           zeros + "*-0-0-0-0*",          // four houses
           zeros + "*-0-0-01*",           // a leading zero
           zeros + "*-0-0- 1*",           // a blank
           zeros + "*-0-0-1x*",           // not a number
           zeros + "*-0-0-0*-",           // something after the end
           zeros + "*-0-0-2147483648*",   // past 32 bits
       }) {
    EXPECT_FALSE(read_pc_flags(text)) << text;
  }

  const std::string good = "CPU " + zeros + " motherboard " + zeros + " powersupply " + zeros +
                           " graphiccard " + zeros + "*";
  ASSERT_TRUE(read_upgrades(good));
  for (const std::string& text : {
           good.substr(0, good.size() - 1),  // no star
           "CPU " + zeros + " powersupply " + zeros + " motherboard " + zeros + " graphiccard " +
               zeros + "*",  // parts out of order
           "CPU " + zeros + " motherboard " + zeros + " powersupply " + zeros + "*",  // three parts
           "cpu " + zeros + " motherboard " + zeros + " powersupply " + zeros + " graphiccard " +
               zeros + "*",  // a word misspelt
           "CPU " + zeros + "-0 motherboard " + zeros + " powersupply " + zeros + " graphiccard " +
               zeros + "*",  // 21 levels of one part
           good + "*",       // two stars
       }) {
    EXPECT_FALSE(read_upgrades(text)) << text;
  }
}

}  // namespace
}  // namespace homerig
