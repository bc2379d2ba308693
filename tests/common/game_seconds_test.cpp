/*
 * Checks the count of seconds from midnight on 4 March 2021, negative before it, and the
 * hand-driven clock with its parser of written times.
 */
#include "common/game_seconds.h"

#include <gtest/gtest.h>

#include "platform/headless/headless_services.h"

namespace homerig {
namespace {

TEST(GameSeconds, CountsFromTheEpochInLocalTime) {
  struct Case {
    CivilTime t;
    std::int32_t want;
  };
  // The long span: 4 March 2021 to 4 March 2024 is 365 + 365 + 366 days, the leap day included,
  // less the three days back to 1 March.
  const Case cases[] = {
      {{2021, 3, 4, 0, 0, 0, 0}, 0},
      {{2021, 3, 4, 0, 0, 1, 0}, 1},
      {{2021, 3, 3, 23, 59, 59, 0}, -1},
      {{2021, 3, 5, 0, 0, 0, 0}, 86400},
      {{2024, 3, 1, 0, 0, 0, 0}, (365 + 365 + 366 - 3) * 86400},  // through 29 Feb 2024
      // Milliseconds round half to even: .5 goes to the even neighbour.
      {{2021, 3, 4, 0, 0, 0, 500}, 0},
      {{2021, 3, 4, 0, 0, 1, 500}, 2},
      {{2021, 3, 4, 0, 0, 2, 501}, 3},
      {{2021, 3, 4, 0, 0, 2, 499}, 2},
      {{2100, 1, 1, 0, 0, 0, 0}, INT32_MAX},  // saturates past 2089
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameSeconds(c.t), c.want) << c.t.year << "-" << c.t.month << "-" << c.t.day << " "
                                        << c.t.second << "." << c.t.millisecond;
}

TEST(ManualClock, AdvancesAcrossMidnightAndMonths) {
  ManualClock clock;
  CivilTime start;
  ASSERT_TRUE(parse_civil_time("2026-02-28 23:59:59", start));
  clock.set(start);
  clock.advance(1.0);
  const CivilTime t = clock.local_now();
  EXPECT_EQ(t.month, 3);
  EXPECT_EQ(t.day, 1);
  EXPECT_EQ(t.hour, 0);
  // 2026 has no 29 February, let alone a 30th; hour 24 and a date without its time are refused
  // too.
  EXPECT_FALSE(parse_civil_time("2026-02-30 00:00:00", start));
  EXPECT_FALSE(parse_civil_time("2026-02-28 24:00:00", start));
  EXPECT_FALSE(parse_civil_time("2026-02-28", start));
}

}  // namespace
}  // namespace homerig
