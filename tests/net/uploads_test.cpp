/*
 * The tests fill the game's store, open a screen holding a single upload component under the id
 * "u", and then advance frames or tap a button bound to it. The messages that leave are collected
 * by path through bodies() and compared as whole strings, so key order and number formatting are
 * checked along with the values. Time passes only through game.frames(), mostly in quarter-second
 * steps, which makes the moment of each send exact.
 */
#include <gtest/gtest.h>

#include "account_fixture.h"

namespace homerig::testing {
namespace {

using Strings = std::vector<std::string>;

// A quarter is exact in binary floating point, so summed frames carry no rounding error. Four
// frames make one second, which is where the factor 4.0f in the frame counts comes from.
constexpr float kFrame = 0.25f;

// The fixed id "u" is what the buttons' on_tap bindings, such as "u.Click", refer to; changing it
// here breaks them.
std::string upload_member(const std::string& type) {
  return R"({"id": "u", "type": ")" + type + R"("})";
}

// A store with a distinct value in every key an upload reads.
void fill_upload_keys(PrefStore& st) {
  st.WriteInt("code", 1234567);
  st.WriteInt("balancedollars", 250);
  // More than four decimals on purpose: the expected bodies hold 0,1235, so the bitcoin value must
  // be rounded, not cut to 0,1234.
  st.WriteFloat("balance", 0.123456f);
  st.WriteInt("debit_house", 11);
  st.WriteInt("Check_House", 12);
  st.WriteInt("house_time", 13);
  st.WriteInt("debit_pc", 21);
  st.WriteInt("Check_PC", 22);
  // Negative so that the sign has to survive into the body as pc_time=-23.
  st.WriteInt("pc_time", -23);
  st.WriteInt("best_score", 31);
  st.WriteInt("salary_money", 41);
  st.WriteInt("salary", 42);
  st.WriteInt("cost_salary", 43);
  st.WriteInt("time_work", 44);
  st.WriteInt("fanupgrade", 2);
  st.WriteInt("fan_timer", 7200);
  st.WriteFloat("profitsec", 0.5f);
  // Eight digits, which a float still holds exactly, yet the expected text is 1,234568E+07: seven
  // significant digits and an exponent.
  st.WriteFloat("profitold", 12345678.0f);
}

// One row per upload that runs on a countdown. The times are in seconds: first runs from the
// opening of the screen to the first periodic message, period between later ones. They can differ,
// as for Get_Work, which sends at 1 s and then at 4 s.
struct Periodic {
  const char* type;
  const char* path;
  float first;
  float period;
  const char* body;  // with the values of fill_upload_keys(), decimal comma
};
// Type and path do not pair up by name: Get_bit posts to /Get_Money_Bit.php and Get_Money_Bit to
// /Get_Bit.php. Keep the pairs as they are.
constexpr Periodic kPeriodic[] = {
    {"Get_bit", "/Get_Money_Bit.php", 1, 1, "code=1234567&balance=250&bitcoin=0,1235"},
    {"Get_Money_Bit", "/Get_Bit.php", 3, 3, "code=1234567&bitcoin=0,1235"},
    {"Get_HouseDebit_time_int", "/Get_housedebit.php", 3, 3,
     "code=1234567&debit_house=11&Check_House=12&house_time=13"},
    {"Get_Pcdebit_time_int", "/Get_pcdebit.php", 2, 3,
     "code=1234567&debit_pc=21&Check_PC=22&pc_time=-23"},
    {"Get_Score", "/Get_Score.php", 3, 3, "code=1234567&score=31"},
    {"Get_Work", "/Get_Work.php", 1, 3,
     "code=1234567&salary_money=41&salary=42&cost_salary=43&time_work=44"},
    {"Get_Profit_ProfitNew_Collert_CollerUp", "/Get_Profit_ProfitNew_Cooler.php", 3, 3,
     "code=1234567&fanupgrade=2&fan_timer=7200&profit=0,5&profitold=1,234568E+07"},
};

class UploadTest : public AccountTest {};

// Both edges of each countdown are checked: one frame before its end nothing new has left, and the
// next frame sends exactly one message.
TEST_F(UploadTest, PeriodicMembersSendTheirValuesOnTheirCountdown) {
  for (const Periodic& p : kPeriodic) {
    SCOPED_TRACE(p.type);
    // Each row starts with a fresh ScriptedHttp, so requests left by the row before cannot enter
    // its counts.
    game.http = ScriptedHttp{};
    fill_upload_keys(game.store());
    // The comma in bodies such as bitcoin=0,1235 comes from this setting; tests that leave it out
    // expect a point.
    game.locale.set(',');
    open_with(upload_member(p.type));
    // The cooler upload also sends once when its screen opens.
    const std::size_t on_open = bodies(p.path).size();
    // Quarter-second frames add up exactly, so the countdown lands on 0 at the period.
    const int first_frames = static_cast<int>(p.first * 4.0f);
    const int period_frames = static_cast<int>(p.period * 4.0f);
    // For a first time of 2 s this runs 7 of the 8 frames, up to 1.75 s, and the single frame
    // below completes the countdown.
    game.frames(first_frames - 1, kFrame);
    EXPECT_EQ(bodies(p.path).size(), on_open);
    game.frames(1, kFrame);
    // This has to be an ASSERT, because back() on an empty list would be undefined.
    ASSERT_EQ(bodies(p.path).size(), on_open + 1);
    EXPECT_EQ(bodies(p.path).back(), p.body);
    game.frames(period_frames - 1, kFrame);
    EXPECT_EQ(bodies(p.path).size(), on_open + 1);
    game.frames(1, kFrame);
    EXPECT_EQ(bodies(p.path).size(), on_open + 2);
  }
}

// With code 0 neither the countdown, the opening of the screen nor a tap may send anything, even
// though the other keys are filled.
TEST_F(UploadTest, NothingIsUploadedForAPlayerWithoutACode) {
  // The first launch's tour comes before the start screen draws the code: the server keeps no
  // mirror for code 0 and would refuse every message.
  for (const Periodic& p : kPeriodic) {
    SCOPED_TRACE(p.type);
    game.http = ScriptedHttp{};
    fill_upload_keys(game.store());
    game.store().WriteInt("code", 0);
    open_with(upload_member(p.type));
    // Forty frames are 10 s, well past the longest first countdown of 3 s.
    game.frames(40, kFrame);
    EXPECT_TRUE(bodies(p.path).empty());
    // Drawn at last: the uploads take it up from their next countdown on.
    game.store().WriteInt("code", 1234567);
    // A stretch one period long contains exactly one countdown end wherever the countdown stands,
    // so one message is expected for each row.
    game.frames(static_cast<int>(p.period * 4.0f), kFrame);
    EXPECT_EQ(bodies(p.path).size(), 1u);
  }
  // These two have no row in kPeriodic. They send on a tap, and the PC upload also when its screen
  // opens, so the zero pending count covers both occasions.
  for (const char* type : {"Get_House_balance", "Get_PC_Up_money_profit"}) {
    SCOPED_TRACE(type);
    game.http = ScriptedHttp{};
    fill_upload_keys(game.store());
    game.store().WriteInt("code", 0);
    // The method names differ in their first letter. Index 4 is the character after "Get_": 'H'
    // selects "Click" for the house upload, and the 'P' of the other selects "click".
    open_with(upload_member(type),
              std::string(R"({"id": "send", "kind": "button", "on_tap": "u.)") +
                  (type[4] == 'H' ? "Click" : "click") + R"("})");
    ASSERT_FALSE(game.tap("send"));
    EXPECT_EQ(game.http.pending(), 0u);
  }
}

// The balance is written after the screen opens and again between two sends, so a value cached at
// opening or at the first send would show up in the bodies.
TEST_F(UploadTest, EachMessageCarriesTheValuesOfItsOwnMoment) {
  game.store().WriteInt("code", 7);
  open_with(upload_member("Get_Money_Bit"));
  game.store().WriteFloat("balance", 1.03125f);  // halfway: to even at the fourth decimal
  game.frames(12, kFrame);
  game.store().WriteFloat("balance", 2.5f);
  // Another 3 s bring the second message. Its 2.5 is written without padding zeros, so four
  // decimals are a maximum and not a fixed width.
  game.frames(12, kFrame);
  EXPECT_EQ(bodies("/Get_Bit.php"), (Strings{"code=7&bitcoin=1.0312", "code=7&bitcoin=2.5"}));
}

// Twenty frames are 5 s at a period of 1 s, giving five requests although none has been answered:
// a send does not wait for the reply before it.
TEST_F(UploadTest, SlowServerCollectsOneOutstandingRequestPerPeriod) {
  game.store().WriteInt("code", 7);
  open_with(upload_member("Get_bit"));
  game.frames(20, kFrame);
  EXPECT_EQ(bodies("/Get_Money_Bit.php").size(), 5u);
  EXPECT_EQ(game.http.pending(), 5u);
  // Replies are not read; errors come back in completion order and are each logged.
  game.http.fail("/Get_Money_Bit.php", "first");
  game.http.reply("/Get_Money_Bit.php", "ignored");
  game.http.fail("/Get_Money_Bit.php", "third");
  // At 0.1 s the frame is too short to end the next countdown, so no sixth request joins the
  // count; three of five are settled and two remain.
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "first"));
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "third"));
  EXPECT_EQ(game.http.pending(), 2u);
}

// The request sent at 3 s is still outstanding when the screen is left. Its failure must not reach
// the log, and the 6 s that follow, two full periods, must add no message.
TEST_F(UploadTest, ClosedScreenSendsNoMoreAndDropsItsReplies) {
  game.store().WriteInt("code", 7);
  open_with(upload_member("Get_Score"));
  game.frames(12, kFrame);
  ASSERT_FALSE(game.open(2));
  game.http.fail("/Get_Score.php", "late");
  game.frames(24, kFrame);
  EXPECT_EQ(bodies("/Get_Score.php").size(), 1u);
  EXPECT_FALSE(game.log.has(std::string(kRussianErrorPrefix) + "late"));
}

constexpr const char* kCoolerObjects = R"({"id": "send", "kind": "button", "on_tap": "u.Click"})";

// Three messages are expected by 3 s: one at opening, one for the tap at 1.5 s and one from the
// countdown.
TEST_F(UploadTest, CoolerUploadSendsOnOpenAndOnEveryTapApartFromItsCountdown) {
  game.store().WriteInt("code", 7);
  open_with(upload_member("Get_Profit_ProfitNew_Collert_CollerUp"), kCoolerObjects);
  EXPECT_EQ(bodies("/Get_Profit_ProfitNew_Cooler.php").size(), 1u);
  game.frames(6, kFrame);
  game.store().WriteInt("fanupgrade", 3);
  ASSERT_FALSE(game.tap("send"));
  // Keys that were never written are sent as 0. The new fanupgrade is already in the message
  // because the tap reads the store when it happens.
  EXPECT_EQ(bodies("/Get_Profit_ProfitNew_Cooler.php").back(),
            "code=7&fanupgrade=3&fan_timer=0&profit=0&profitold=0");
  // The tap did not restart the countdown: the periodic message still leaves at 3 s.
  game.frames(6, kFrame);
  EXPECT_EQ(bodies("/Get_Profit_ProfitNew_Cooler.php").size(), 3u);
}

// --- The uploads of what the player owns ------------------------------------------------------

constexpr const char* kHouseObjects = R"({"id": "send", "kind": "button", "on_tap": "u.Click"})";

// The three taps cover no house flagged yet, which sends 0, houses 1, 2 and 4 flagged, which sends
// 2, and the flags of 1 and 2 cleared again.
TEST_F(UploadTest, HouseBalanceSendsTheHighestOfTheFirstThreeHouses) {
  fill_upload_keys(game.store());
  open_with(upload_member("Get_House_balance"), kHouseObjects);
  EXPECT_TRUE(bodies("/Get_House_balance.php").empty());
  ASSERT_FALSE(game.tap("send"));
  game.store().WriteInt("house1", 1);
  game.store().WriteInt("house2", 1);
  // House 4 lies outside the three that count, so it must not turn the expected 2 into 4, nor
  // replace the kept value after the other flags are cleared.
  game.store().WriteInt("house4", 1);
  ASSERT_FALSE(game.tap("send"));
  // Repossessed meanwhile: with no house flagged the last one sent is kept.
  game.store().WriteInt("house1", 0);
  game.store().WriteInt("house2", 0);
  ASSERT_FALSE(game.tap("send"));
  EXPECT_EQ(bodies("/Get_House_balance.php"),
            (Strings{"code=1234567&balance=250&house=0", "code=1234567&balance=250&house=2",
                     "code=1234567&balance=250&house=2"}));
  game.http.fail("/Get_House_balance.php", "gone");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "gone"));
}

constexpr const char* kPcObjects = R"({"id": "send", "kind": "button", "on_tap": "u.click"})";

// The first message leaves at opening with tier 4 as the highest flagged. The second follows the
// tap, after tier 5 has been flagged, and carries zeros because no upgrade key of that tier was
// written.
TEST_F(UploadTest, PcUploadSendsTheLevelsOfTheHighestTierOnOpenAndTap) {
  PrefStore& st = game.store();
  fill_upload_keys(st);
  st.WriteInt("pc1", 1);
  st.WriteInt("pc4", 1);
  st.WriteInt("CPU_upgrade_PC4", 1);
  st.WriteInt("Power_Supply_upgrade_PC4", 2);
  st.WriteInt("Mother_Board_upgrade_PC4", 3);
  st.WriteInt("Graphic_Card_upgrade_PC4", 4);
  // A level on the lower tier, which must not appear: the expected cpu is 1, from the PC4 key.
  st.WriteInt("CPU_upgrade_PC1", 5);
  open_with(upload_member("Get_PC_Up_money_profit"), kPcObjects);
  st.WriteInt("pc5", 1);
  ASSERT_FALSE(game.tap("send"));
  EXPECT_EQ(
      bodies("/Get_PC_Up_money_profit.php"),
      (Strings{"code=1234567&profit=0.5&balance=250&pc=4&cpu=1&power=2&motherboard=3&graphic=4",
               "code=1234567&profit=0.5&balance=250&pc=5&cpu=0&power=0&motherboard=0&graphic=0"}));
}

}  // namespace
}  // namespace homerig::testing
