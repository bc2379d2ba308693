// The leaderboard index against the plainest model of it: a list sorted by the ranking rule. Every
// place and every count must agree after each change, through moves, ties, renames away and
// changes that arrive out of order.
#include "storage/rank_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace homerig {
namespace {

struct Model {
  std::map<std::int32_t, RankIndex::Entry> entries;

  std::vector<RankKey> order() const {
    std::vector<RankKey> named;
    for (const auto& [code, e] : entries) {
      if (e.named) named.push_back(e.key);
    }
    std::sort(named.begin(), named.end(), ranks_ahead);
    return named;
  }
};

TEST(RankIndex, PlacesAndCountsAgreeWithASortedListThroughEveryKindOfChange) {
  std::mt19937 rng(7);
  RankIndex index;
  Model model;
  std::int64_t version = 0;
  for (int step = 0; step < 4000; ++step) {
    const std::int32_t code = 1 + static_cast<std::int32_t>(rng() % 300);
    // Few distinct values and times, so that ties on both are common.
    const double profit = static_cast<double>(rng() % 20) * 0.5;
    const std::int64_t reached = rng() % 4;
    const bool named = rng() % 10 != 0;
    ++version;
    index.apply(code, named, profit, reached, version);
    model.entries[code] = {{profit, reached, code}, named, version};
    // A stale change delivered late is ignored.
    if (step % 7 == 0) index.apply(code, !named, profit + 1, reached, version - 1);

    if (step % 50 != 0) continue;
    const auto order = model.order();
    ASSERT_EQ(index.named_count(), static_cast<std::int64_t>(order.size()));
    for (std::size_t place = 0; place < order.size(); ++place) {
      ASSERT_EQ(index.code_at(static_cast<std::int64_t>(place) + 1), order[place].code) << step;
      ASSERT_EQ(index.count_ahead(order[place], {}), static_cast<std::int64_t>(place)) << step;
    }
    EXPECT_FALSE(index.code_at(0));
    EXPECT_FALSE(index.code_at(static_cast<std::int64_t>(order.size()) + 1));
  }
}

TEST(RankIndex, OverridesStandInForTheHeldEntries) {
  RankIndex index;
  index.apply(1, true, 30, 0, 1);
  index.apply(2, true, 20, 0, 1);
  index.apply(3, true, 10, 0, 1);
  const RankKey mine{15, 0, 3};
  // Player 3 asks with its new value 15: its own old entry is not counted against it.
  EXPECT_EQ(index.count_ahead(mine, std::vector<RankOverride>{{3, false, mine}}), 2);
  // Player 1 dropped to 5 in the same transaction: no longer ahead.
  EXPECT_EQ(
      index.count_ahead(mine, std::vector<RankOverride>{{3, false, mine}, {1, true, {5, 0, 1}}}),
      1);
  // A player the index has never seen, named in the transaction, counts by its new state.
  EXPECT_EQ(
      index.count_ahead(mine, std::vector<RankOverride>{{3, false, mine}, {9, true, {99, 0, 9}}}),
      3);
  // Equal values: the earlier time first, then the lower code.
  EXPECT_EQ(index.count_ahead({20, 0, 1}, {}), 1);
  EXPECT_EQ(index.count_ahead({20, 0, 3}, {}), 2);
  EXPECT_EQ(index.count_ahead({20, -1, 3}, {}), 1);
  EXPECT_EQ(index.count_ahead({-0.0, 0, 4}, {}), index.count_ahead({0.0, 0, 4}, {}));
}

// A profit of -0 ties with 0, so the time reached decides between them: were -0 ranked below 0
// (or above it), a player or a key below would land on the wrong side of the other.
TEST(RankIndex, NegativeZeroTiesWithZero) {
  RankIndex index;
  index.apply(1, true, 10, 0, 1);
  index.apply(2, true, 0.0, 5, 1);
  index.apply(3, true, -0.0, 7, 1);
  EXPECT_EQ(index.code_at(2), 2);
  EXPECT_EQ(index.code_at(3), 3);
  // Reached before both: ahead of either.
  EXPECT_EQ(index.count_ahead({-0.0, 4, 9}, {}), 1);
  // Reached between them: behind the 0 at 5, ahead of the -0 at 7.
  EXPECT_EQ(index.count_ahead({0.0, 6, 9}, {}), 2);
  EXPECT_EQ(index.count_ahead({-0.0, 6, 9}, {}), 2);
}

}  // namespace
}  // namespace homerig
