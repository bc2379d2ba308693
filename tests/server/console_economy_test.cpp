// The economy's figures as the console charts them, read piece by piece from every player and
// kept by a cache of their own; and the last-seen time they count "active" by.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console/economy.h"
#include "failing_storage.h"
#include "server_fixture.h"

namespace homerig {
namespace {

constexpr std::int64_t kDay = 86400;

// Builds players through the game's own endpoints, so the figures are computed from what real
// uploads store.
class Economy : public ServerTest {
 protected:
  // A player created at `created`, with its own install's uploads as given ("" for none).
  void uploaded(int code, std::int64_t created, const std::string& pc, const std::string& dollars,
                const std::string& bitcoin, const std::string& times) {
    const std::string c = std::to_string(code), install = "i" + c;
    const std::int64_t now = now_;
    // The clock is set back while the player is made and uploads, which dates both their creation
    // and their last-seen time. It is restored at the end, so later calls run at the test's
    // present.
    now_ = created;
    make_player(code, install, "n" + c);
    if (!pc.empty()) {
      ok("/Get_PC_Up_money_profit.php",
         "code=" + c + "&profit=0.5&balance=" + (dollars.empty() ? "0" : dollars) + "&pc=" + pc +
             "&cpu=1&power=1&motherboard=1&graphic=1",
         install);
    }
    // Bitcoin travels in the same request as dollars, so a bitcoin value given with empty dollars
    // is not sent.
    if (!dollars.empty()) {
      ok("/Get_Money_Bit.php", "code=" + c + "&balance=" + dollars + "&bitcoin=" + bitcoin,
         install);
    }
    if (!times.empty()) ok("/times.php", "code=" + c + "&times=" + times, install);
    now_ = now;
  }

  // Only the counts, in bucket order, so a whole distribution can be compared in one line.
  static std::vector<std::int64_t> counts(const Distribution& d) {
    std::vector<std::int64_t> out;
    for (const auto& b : d.buckets) out.push_back(b.count);
    return out;
  }
};

TEST_P(Economy, FiguresCountEveryPlayerOnceAcrossPiecesIntoTheirBuckets) {
  // Values sit on the edges of the buckets: 9 and 10 dollars, 0.00005 and 0.0001 bitcoin, streaks
  // of 7 and 8. An empty upload leaves the player out of that distribution instead of counting as
  // zero.
  uploaded(1000001, now_, "3", "0", "0", "1");
  uploaded(1000002, now_, "20", "9", "0.00005", "7");
  uploaded(1000003, now_, "", "10", "0.0001", "8");
  uploaded(1000004, now_, "21", "-5", "10000000", "91");  // a tier past the last: counted as none
  uploaded(1000005, now_, "2", "2147483647", "1,5", "");
  uploaded(1000006, now_ - kDay, "", "", "", "");      // a day old to the second: not new
  uploaded(1000007, now_ - kDay + 1, "", "", "", "");  // a second younger: new
  ok("/Get_House_balance.php", "code=1000001&logo=1&company_name=Rigs", "i1000001");
  ok("/Company_capital.php", "code=1000001&capital=50", "i1000001");
  ok("/Get_House_balance.php", "code=1000002&logo=1&company_name=Mines", "i1000002");

  EconomyFigures f;
  // The small last argument makes the seven players span several pieces, so one skipped or read
  // twice at a seam would show in the totals.
  ASSERT_FALSE(compute_economy(*storage_, now_, f, 3));
  EXPECT_EQ(f.players, 7);
  EXPECT_EQ(f.named, 7);
  // Only 1000006 is missing: exactly 86400 seconds old is outside the day, 86399 is inside. It has
  // not been seen since its creation either, so it is not active.
  EXPECT_EQ(f.new_day, 6);
  EXPECT_EQ(f.active_day, 6);
  // Index 0 is for no tier and 1 to 20 are the tiers. Its four are 1000003, 1000006 and 1000007,
  // which sent none, and 1000004 with 21.
  std::vector<std::int64_t> tiers(21, 0);
  tiers[0] = 4;
  tiers[2] = tiers[3] = tiers[20] = 1;
  EXPECT_EQ(f.tiers, tiers);

  // Dollars: below 0, 0, 1-9, 10-99, ..., from 10^9 on.
  ASSERT_EQ(f.dollars.buckets.size(), 12u);
  // The first bucket starts at the lowest balance found, and the last has no upper end.
  EXPECT_EQ(f.dollars.buckets[0].from, -5);
  EXPECT_EQ(f.dollars.buckets[0].to, 0);
  EXPECT_EQ(counts(f.dollars), (std::vector<std::int64_t>{1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_FALSE(f.dollars.buckets.back().to.has_value());
  // The five balances in order are -5, 0, 9, 10 and 2147483647. The middle one is 9, the 90th
  // percentile falls on the last, and the small ones add up to 14.
  EXPECT_EQ(f.dollars.count, 5);
  EXPECT_EQ(f.dollars.total, 2147483647.0 + 14);
  EXPECT_EQ(f.dollars.median, 9);
  EXPECT_EQ(f.dollars.max, 2147483647);
  EXPECT_EQ(f.dollars.p90, 2147483647);

  // Bitcoin: [0, 0.0001), [0.0001, 0.01), [0.01, 0.1), ..., from 10^6 on.
  EXPECT_EQ(counts(f.bitcoin), (std::vector<std::int64_t>{2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(f.bitcoin.max, 10000000);
  // Streaks: 0, 1, ..., 7, 8-14, 15-30, 31-90, from 91 on.
  EXPECT_EQ(counts(f.streaks), (std::vector<std::int64_t>{0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1}));
  // Two companies: one reported 50, one founded and never reported.
  EXPECT_EQ(counts(f.companies), (std::vector<std::int64_t>{1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_P(Economy, TransfersAreCountedHourByHourOverTheLastTwoDays) {
  // Hours are whole hours since the epoch, so the window is the current hour and the 47 before it,
  // not the last 172800 seconds.
  const std::int64_t hour = now_ / 3600;
  storage_->transact(TxMode::Write, [&](StorageTx& tx) {
    tx.add_transfer(1, 2, 1000, (hour - 48) * 3600 + 3599, 0);  // the hour before the first shown
    tx.add_transfer(1, 2, 5, (hour - 47) * 3600, 0);            // the first hour's first second
    tx.add_transfer(1, 3, 7, (hour - 47) * 3600 + 10, 0);
    tx.add_transfer(1, 2, 9, now_, 0);
    return true;
  });
  EconomyFigures f;
  ASSERT_FALSE(compute_economy(*storage_, now_, f));
  // Hours without transfers have entries too, so a chart has no gaps. The first holds 5 + 7 = 12
  // dollars, and the 1000 from one second earlier is left out.
  ASSERT_EQ(f.transfers.size(), 48u);
  EXPECT_EQ(f.transfers.front().hour, hour - 47);
  EXPECT_EQ(f.transfers.front().count, 2);
  EXPECT_EQ(f.transfers.front().dollars, 12);
  EXPECT_EQ(f.transfers.back().hour, hour);
  EXPECT_EQ(f.transfers.back().dollars, 9);
  std::int64_t between = 0;
  for (std::size_t i = 1; i + 1 < f.transfers.size(); ++i) between += f.transfers[i].count;
  EXPECT_EQ(between, 0);
}

TEST_P(Economy, TheCacheWorksInTheBackgroundKeepsItsFiguresAndReadsAgainWhenOld) {
  uploaded(1000001, now_, "3", "10", "1", "2");
  EconomyCache cache(*storage_, std::chrono::seconds(60), std::chrono::seconds(30));
  // Atomic because the background reading may ask for the time while the test moves it.
  std::atomic<std::int64_t> clock = now_;
  cache.unix_now = [&] { return clock.load(); };
  // Polls for up to 2000 times 5 ms, about ten seconds, then returns whatever state there is, so a
  // stuck reading fails the test instead of hanging it.
  const auto settled = [&] {
    for (int i = 0; i < 2000; ++i) {
      auto state = cache.get();
      if (!state.computing) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return cache.get();
  };
  // The first call starts the reading and returns at once, with nothing to show yet.
  const auto first = cache.get();
  EXPECT_TRUE(first.computing);
  EXPECT_EQ(first.figures, nullptr);
  const auto done = settled();
  ASSERT_NE(done.figures, nullptr);
  EXPECT_EQ(done.figures->players, 1);
  EXPECT_EQ(done.figures->computed_at, now_);

  uploaded(1000002, now_, "", "", "", "");
  // At an age of 59 seconds the figures still stand and the second player is not in them. At 60
  // the next call starts a new reading.
  clock += 59;
  EXPECT_FALSE(cache.get().computing) << "still fresh";
  EXPECT_EQ(cache.get().figures->players, 1);
  clock += 1;
  const auto again = cache.get();
  EXPECT_TRUE(again.computing);
  EXPECT_EQ(again.figures, done.figures) << "the old figures while the new are read";
  EXPECT_EQ(settled().figures->players, 2);
}

TEST_P(Economy, AFailedReadingKeepsTheLastFiguresAndIsTriedAgainLater) {
  uploaded(1000001, now_, "3", "10", "1", "2");
  FailingStorage failing(*storage_, 2);  // the reading begins, then the database fails
  EconomyCache cache(failing, std::chrono::seconds(60), std::chrono::seconds(30));
  std::atomic<std::int64_t> clock = now_;
  cache.unix_now = [&] { return clock.load(); };
  cache.get();
  EconomyCache::State state;
  // The state is assigned inside the condition, so after the loop it holds the last answer, the
  // one that ended the wait.
  for (int i = 0; i < 2000 && (state = cache.get()).computing; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(state.figures, nullptr);
  EXPECT_FALSE(state.error.empty());
  // The clock stood still during the failure, so these are 29 and then 30 seconds after it. The
  // retry time applies here, not the 60 seconds for good figures.
  clock += 29;
  EXPECT_FALSE(cache.get().computing) << "not before the retry time";
  clock += 1;
  EXPECT_TRUE(cache.get().computing);
}

TEST_P(Economy, APlayersOwnWritesMarkThemSeenOncePerResolution) {
  make_player(1000001, "a");
  const auto seen = [&] { return player(1000001)->seen; };
  const std::int64_t start = now_;
  EXPECT_EQ(seen(), start);
  // Creation counts as being seen. A write one second short of the resolution leaves the time
  // alone, and one exactly at it moves it, which spares a database write on most uploads.
  now_ = start + kSeenResolution - 1;
  ok("/Get_Money_Bit.php", "code=1000001&balance=1&bitcoin=1", "a");
  EXPECT_EQ(seen(), start) << "within the resolution: not written again";
  now_ = start + kSeenResolution;
  ok("/Get_Money_Bit.php", "code=1000001&balance=1&bitcoin=1", "a");
  EXPECT_EQ(seen(), start + kSeenResolution);
  // Far enough ahead that a qualifying write would move the time. A refused write from another
  // install, the owner's read and another install's read all leave it.
  now_ += 5 * kSeenResolution;
  EXPECT_EQ(post("/Get_Money_Bit.php", "code=1000001&balance=1&bitcoin=1", "other").status, 403);
  ok("/Dollars.php", "code=1000001", "a");
  ok("/Name.php", "code=1000001", "b");
  EXPECT_EQ(seen(), start + kSeenResolution) << "neither another install nor a read";
}

// Supplies the parameters without which the TEST_P bodies above would not run.
HOMERIG_HANDLER_BACKENDS(Economy);

}  // namespace
}  // namespace homerig
