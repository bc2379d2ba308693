/*
 * Drives the Daily_Reward component through a headless game: a test writes keys to the store,
 * opens the reward screen, then moves it on with frames, taps and canned server replies. Opening
 * sends two downloads, for the last claim's stamp and for the streak, and readable replies
 * overwrite the local keys unless a claim came first. A claim compares the clock with time_old_d,
 * pays 100 dollars per streak day, shows the panel and uploads the new stamp, streak and balances.
 * Tests that seed keys do so before the tap or frame that reads them, and run a frame after
 * queuing replies before checking the result.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "support/money_support.h"

namespace homerig {
namespace {

using money_test::load_and_open;
using money_test::now_stamp;
using money_test::sent_paths;
using money_test::sent_to;

// The placeholders are part of the tests: "..." shows that the countdown has not been written yet,
// "-" that no claim has touched the streak line, and the panel starts hidden so that only a claim
// can explain its being shown. Screen 51 is empty and exists to be switched to, which closes
// screen 50.
constexpr const char* kScreens = R"({"screens": [
  {"index": 50, "name": "reward", "objects": [
     {"id": "countdown", "kind": "text", "text": "..."},
     {"id": "claim", "kind": "button", "on_tap": "reward.Click"},
     {"id": "panel", "kind": "panel", "visible": false, "children": [
        {"id": "message", "kind": "text"}, {"id": "streak", "kind": "text", "text": "-"}]}],
   "components": [{"id": "reward", "type": "Daily_Reward", "fields": {
       "Panel": "panel", "Information": "countdown", "Text": "message", "Streak": "streak"}}]},
  {"index": 51, "name": "elsewhere", "objects": [], "components": []}]})";

// Members are initialised in the order they are declared, so the game has to stay above the
// reference into its store.
class DailyRewardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This code comes back as the "code" field of the requests checked below.
    st.WriteInt("code", 1234567);
    // The clock is set before any test body runs, because the stamps the tests seed are computed
    // from it.
    game.clock.set(money_test::kNoon);
  }
  void open() { load_and_open(game, kScreens, 50); }
  // The last claim as seen from the moment of the first countdown refresh (one second in).
  void claimed_ago(std::int32_t seconds) {
    // The extra second cancels the one that passes before the first refresh. With 86370 the stamp
    // is now - 86369, so one second later exactly 86370 seconds have gone and 30 are left.
    st.WriteInt("time_old_d", now_stamp(game) + 1 - seconds);
  }
  HeadlessGame game;
  PrefStore& st = game.store();
};

struct CountdownCase {
  const char* name;
  std::int32_t seconds_ago;
  const char* shown;
};

class DailyCountdown : public DailyRewardTest,
                       public ::testing::WithParamInterface<CountdownCase> {};

TEST_P(DailyCountdown, ShowsTheTimeLeft) {
  claimed_ago(GetParam().seconds_ago);
  open();
  game.frames(1, 1.0f);
  EXPECT_EQ(game.text("countdown"), GetParam().shown);
}

// The time left is 86400 minus the seconds ago, and its size picks the format: seconds below a
// minute, minutes below an hour, hours and minutes from there on. 36920 leaves 49480 seconds,
// which is 13 hours and 44 minutes with 40 seconds dropped. The hour format ends in a space, and
// the comparison is exact.
INSTANTIATE_TEST_SUITE_P(Times, DailyCountdown,
                         ::testing::Values(CountdownCase{"ThirtySecondsLeft", 86370, "30 sec"},
                                           CountdownCase{"LastSecond", 86399, "1 sec"},
                                           CountdownCase{"FiftyNineSecondsLeft", 86341, "59 sec"},
                                           CountdownCase{"OneMinuteLeft", 86340, "1 min"},
                                           CountdownCase{"HalfAnHourLeft", 84600, "30 min"},
                                           CountdownCase{"ExactlyAnHourLeft", 82800, "1 h 0 min "},
                                           CountdownCase{"HoursAndMinutes", 36920, "13 h 44 min "},
                                           CountdownCase{"JustClaimed", 1, "23 h 59 min "},
                                           CountdownCase{"Due", 86400, "Take yours one"},
                                           CountdownCase{"SameSecond", 0, "Take yours one"},
                                           CountdownCase{"ClockSetBack", -30, "Take yours one"}),
                         [](const ::testing::TestParamInfo<CountdownCase>& p) {
                           return std::string(p.param.name);
                         });

// The label is rewritten on a one-second timer and not on each frame, so it still holds the old
// text after nine frames of a tenth.
TEST_F(DailyRewardTest, CountdownFirstWrittenAfterOneSecondThenEverySecond) {
  claimed_ago(86370);
  open();
  game.frames(9, 0.1f);
  EXPECT_EQ(game.text("countdown"), "...");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("countdown"), "30 sec");
  game.frames(9, 0.1f);
  EXPECT_EQ(game.text("countdown"), "30 sec");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("countdown"), "29 sec");
}

struct ClaimCase {
  const char* name;
  std::int32_t seconds_ago;  // at the tap
  std::int32_t times_before;
  std::int32_t times_after;
  std::int32_t paid;        // 0: nothing happens
  const char* streak = "";  // what the panel says of the streak
};

// Shared by the cases that lose a streak of 4 through lateness; the singular "1 day" and the clock
// set back have texts of their own.
constexpr const char* kFourDaysLost =
    "Your streak of 4 days was lost: more than two days passed since your last claim.";

class DailyClaim : public DailyRewardTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(DailyClaim, PaysByTheStreakWindow) {
  const ClaimCase& c = GetParam();
  st.WriteInt("times", c.times_before);
  st.WriteInt("balancedollars", 50);
  // No extra second here, unlike in claimed_ago: the tap comes straight after opening, with no
  // frame in between.
  st.WriteInt("time_old_d", now_stamp(game) - c.seconds_ago);
  open();
  const std::int32_t old_stamp = st.ReadInt("time_old_d");
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(st.ReadInt("times"), c.times_after);
  EXPECT_EQ(st.ReadInt("balancedollars"), 50 + c.paid);
  if (c.paid == 0) {
    // A refused claim must leave no trace: no panel, no message, the same stamp and no upload.
    EXPECT_FALSE(game.object("panel")->shown());
    EXPECT_EQ(game.text("message"), "");
    EXPECT_EQ(st.ReadInt("time_old_d"), old_stamp);
    EXPECT_EQ(game.http.sent().size(), 2u);  // only the two downloads
  } else {
    EXPECT_TRUE(game.object("panel")->shown());
    EXPECT_EQ(game.text("message"), "You get " + std::to_string(c.paid) + "$. Come again later");
    // The label started as "-", so even an expected empty text proves that the claim wrote it.
    EXPECT_EQ(game.text("streak"), c.streak);
    EXPECT_EQ(st.ReadInt("time_old_d"), now_stamp(game));
  }
}

// The window runs from 86400 up to but not including 172800 seconds. Inside it the streak grows by
// one and pays 100 times the new value, so 4 becomes 5 and pays 500. From 172800 on, or with a
// stamp in the future, the streak restarts at 1 and pays 100. From 0 to 86399 nothing is paid.
INSTANTIATE_TEST_SUITE_P(
    Windows, DailyClaim,
    ::testing::Values(ClaimCase{"OneSecondTooEarly", 86399, 4, 4, 0},
                      ClaimCase{"JustClaimed", 0, 4, 4, 0},
                      ClaimCase{"ExactlyADay", 86400, 4, 5, 500},
                      ClaimCase{"LastSecondOfTheWindow", 172799, 4, 5, 500},
                      ClaimCase{"TwoDaysRestarts", 172800, 4, 1, 100, kFourDaysLost},
                      ClaimCase{"ADayLost", 172800, 1, 1, 100,
                                "Your streak of 1 day was lost: more than "
                                "two days passed since your last claim."},
                      ClaimCase{"ClockSetBackRestarts", -1, 4, 1, 100,
                                "Your streak of 4 days was lost: the clock "
                                "was set back before your last claim."},
                      ClaimCase{"FirstStreakDay", 90000, 0, 1, 100},
                      ClaimCase{"LongStreak", 100000, 29, 30, 3000}),
    [](const ::testing::TestParamInfo<ClaimCase>& p) { return std::string(p.param.name); });

// With no stored stamp the last claim counts as long past, so this takes the restart path, but a
// streak of 0 gives no loss message.
TEST_F(DailyRewardTest, NeverClaimedPaysOneHundred) {
  open();
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(st.ReadInt("times"), 1);
  EXPECT_EQ(st.ReadInt("balancedollars"), 100);
  EXPECT_EQ(game.text("message"), "You get 100$. Come again later");
  EXPECT_EQ(game.text("streak"), "");  // no streak to lose
}

TEST_F(DailyRewardTest, SecondTapTheSameDayPaysNothing) {
  open();
  ASSERT_FALSE(game.tap("claim"));
  game.frames(1, 1.0f);
  EXPECT_EQ(game.text("countdown"), "23 h 59 min ");
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(st.ReadInt("balancedollars"), 100);
}

TEST_F(DailyRewardTest, DownloadsOnOpenInOrder) {
  open();
  EXPECT_EQ(sent_paths(game), (std::vector<std::string>{"/daily_t.php", "/daily_r.php"}));
  EXPECT_EQ(game.http.sent()[0].fields, (Form{{"code", "1234567"}}));
  EXPECT_EQ(game.http.sent()[1].fields, (Form{{"code", "1234567"}}));
}

TEST_F(DailyRewardTest, DownloadRepliesOverwriteTheLocalCopies) {
  st.WriteInt("time_old_d", 5);
  st.WriteInt("times", 2);
  open();
  // The surrounding space and newline are accepted, and so is a negative number: a reply is stored
  // as it was read, with no range check on the streak.
  game.http.reply("/daily_t.php", " 123456\n");
  game.http.reply("/daily_r.php", "-3");
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("time_old_d"), 123456);
  EXPECT_EQ(st.ReadInt("times"), -3);
}

TEST_F(DailyRewardTest, UnreadableOrFailedDownloadsLeaveTheKeys) {
  st.WriteInt("time_old_d", 5);
  st.WriteInt("times", 2);
  open();
  // A fraction is not a whole number, so the reply is logged and the key keeps its 5 instead of
  // becoming 12.
  game.http.reply("/daily_t.php", "12.5");
  game.http.fail("/daily_r.php", "Connection refused");
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("time_old_d"), 5);
  EXPECT_EQ(st.ReadInt("times"), 2);
  EXPECT_TRUE(game.log.has("Произошла ошибка: Connection refused"));
  EXPECT_EQ(game.log.lines().size(), 2u);  // and one line for the unreadable reply

  // Opening the screen again sends both downloads afresh, which lets the second pair of bad
  // replies be tried.
  ASSERT_FALSE(game.open(50));
  game.http.reply("/daily_t.php", "");
  // The body is a readable 7, but the 404 status alone is enough to discard it.
  game.http.reply("/daily_r.php", "7", 404);
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("time_old_d"), 5);
  EXPECT_EQ(st.ReadInt("times"), 2);
  EXPECT_TRUE(game.log.has("Произошла ошибка: 404 Not Found"));
}

// A download sent before the claim carries the old stamp and streak; letting it win would undo the
// claim and pay the reward again on the next tap.
TEST_F(DailyRewardTest, DownloadReplyAfterAClaimIsDropped) {
  // Three days is beyond the streak window, so the claim restarts at 1 and pays 100.
  claimed_ago(3 * 86400);
  open();
  ASSERT_FALSE(game.tap("claim"));
  const std::int32_t stamp = st.ReadInt("time_old_d");
  game.http.reply("/daily_t.php", std::to_string(stamp - 3 * 86400));
  game.http.reply("/daily_r.php", "6");
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("times"), 1);
  EXPECT_EQ(st.ReadInt("time_old_d"), stamp);
  // Had the old stamp been let in, this tap would count as three days late and bring the balance
  // to 200.
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(st.ReadInt("balancedollars"), 100) << "one claim a day";
}

TEST_F(DailyRewardTest, ClaimSendsTheNewStampStreakAndBalances) {
  st.WriteInt("times", 4);
  st.WriteInt("balancedollars", 50);
  st.WriteFloat("balance", 1.23456f);
  st.WriteInt("time_old_d", now_stamp(game) - 90000);
  open();
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(sent_paths(game),
            (std::vector<std::string>{"/daily_t.php", "/daily_r.php", "/time_old_send.php",
                                      "/times.php", "/Get_Money_Bit.php"}));
  const std::string stamp = std::to_string(now_stamp(game));
  EXPECT_EQ(sent_to(game, "/time_old_send.php")[0], (Form{{"code", "1234567"}, {"time", stamp}}));
  EXPECT_EQ(sent_to(game, "/times.php")[0], (Form{{"code", "1234567"}, {"times", "5"}}));
  // The balance is the sum after the reward, 50 + 500, and the bitcoin amount is rounded to four
  // decimals.
  EXPECT_EQ(sent_to(game, "/Get_Money_Bit.php")[0],
            (Form{{"code", "1234567"}, {"balance", "550"}, {"bitcoin", "1.2346"}}));
}

// The decimal separator follows the locale in the form field too, and trailing zeros are left out:
// 0.5 goes out as "0,5".
TEST_F(DailyRewardTest, BitcoinIsSentWithTheLocaleSeparator) {
  game.locale.set(',');
  st.WriteFloat("balance", 0.5f);
  open();
  ASSERT_FALSE(game.tap("claim"));
  EXPECT_EQ(sent_to(game, "/Get_Money_Bit.php")[0],
            (Form{{"code", "1234567"}, {"balance", "100"}, {"bitcoin", "0,5"}}));
}

TEST_F(DailyRewardTest, FailedUploadsAreLoggedAndTheRewardStays) {
  open();
  ASSERT_FALSE(game.tap("claim"));
  game.http.fail("/time_old_send.php", "timeout");
  // The body of a successful upload is ignored, so this reply adds no log line and the count below
  // stays at two.
  game.http.reply("/times.php", "whatever");
  game.http.reply("/Get_Money_Bit.php", "", 503);
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: timeout"));
  EXPECT_TRUE(game.log.has("Произошла ошибка: 503 Service Unavailable"));
  EXPECT_EQ(game.log.lines().size(), 2u);
  EXPECT_EQ(st.ReadInt("balancedollars"), 100);
  EXPECT_EQ(st.ReadInt("times"), 1);
}

TEST_F(DailyRewardTest, RepliesAfterTheScreenClosedAreDropped) {
  st.WriteInt("time_old_d", 5);
  open();
  ASSERT_FALSE(game.open(51));
  game.http.reply("/daily_t.php", "999");
  // Even a failure is silent once the screen has closed: the log must stay empty.
  game.http.fail("/daily_r.php", "late");
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("time_old_d"), 5);
  EXPECT_TRUE(game.log.lines().empty());
}

}  // namespace
}  // namespace homerig
