/*
 * Checks how stored sanctions and ban states act on a player and are refreshed from a scripted
 * server. Opening a screen with Ban takes wealth by the stored solution and asks for the current
 * one, which counts from a later opening; with check at 7 it also changes screen by the stored ban
 * state. BanInfo moves by the fresh reply instead. Tests fill the store, open the screen, queue a
 * reply and run one frame to deliver it.
 */
#include "net/bans.h"

#include <gtest/gtest.h>

#include "account_fixture.h"
#include "wire/keys.h"

namespace homerig::testing {
namespace {

using Strings = std::vector<std::string>;

// Wealth in every key a sanction may take, for tiers 1 to 6.
void fill(PrefStore& st) {
  st.WriteFloat("balance", 10.0f);
  st.WriteInt("balancedollars", 500);
  st.WriteFloat("profitsec", 0.5f);
  st.WriteInt("house1", 1);
  for (int t = 1; t <= 6; ++t) {
    st.WriteInt("pc" + std::to_string(t), 1);
    for (keys::Part part : keys::kParts) st.WriteInt(keys::part_level(part, t), 3);
  }
}

// A solution code and what one opening under it leaves of the wealth written by fill.
struct Sanction {
  std::int32_t solution;
  float balance;
  std::int32_t dollars;
  float rate;
  int levels_tiers_1_to_5;  // each flag and level of tiers 1..5
};

class SanctionTest : public AccountTest, public ::testing::WithParamInterface<Sanction> {};

TEST_P(SanctionTest, TakesItsShareOfTheWealthAtEveryOpening) {
  const Sanction& s = GetParam();
  PrefStore& st = game.store();
  fill(st);
  // The code must be stored before the opening, which applies it at once; no frame is run before
  // the checks.
  st.WriteInt("solution", s.solution);
  open_with(R"({"id": "ban", "type": "Ban"})");
  EXPECT_EQ(st.ReadFloat("balance"), s.balance);
  EXPECT_EQ(st.ReadInt("balancedollars"), s.dollars);
  EXPECT_EQ(st.ReadFloat("profitsec"), s.rate);
  for (int t = 1; t <= 5; ++t) {
    // fill wrote flags of 1 and levels of 3, so expected levels of 3 go with a flag of 1, and 0
    // with 0.
    const int owned = s.levels_tiers_1_to_5 == 0 ? 0 : 1;
    EXPECT_EQ(st.ReadInt("pc" + std::to_string(t)), owned) << t;
    for (keys::Part part : keys::kParts)
      EXPECT_EQ(st.ReadInt(keys::part_level(part, t)), s.levels_tiers_1_to_5) << t;
  }
  // Tier 6, its levels and the houses are never touched.
  EXPECT_EQ(st.ReadInt("pc6"), 1);
  for (keys::Part part : keys::kParts) EXPECT_EQ(st.ReadInt(keys::part_level(part, 6)), 3);
  EXPECT_EQ(st.ReadInt("house1"), 1);
}

// Codes 1, 2 and 3 take one thing each: balance, dollars or rate. Code 4 takes all three and
// empties tiers 1 to 5; 0 and 5 take nothing.
INSTANTIATE_TEST_SUITE_P(
    Solutions, SanctionTest,
    ::testing::Values(Sanction{0, 10.0f, 500, 0.5f, 3}, Sanction{1, 0.0f, 500, 0.5f, 3},
                      Sanction{2, 10.0f, 0, 0.5f, 3}, Sanction{3, 10.0f, 500, 0.0f, 3},
                      Sanction{4, 0.0f, 0, 0.0f, 0}, Sanction{5, 10.0f, 500, 0.5f, 3}));

TEST_F(AccountTest, SanctionHoldsUntilTheServerAnswersZeroAndThatIsStored) {
  PrefStore& st = game.store();
  st.WriteInt("code", 31);
  st.WriteInt("solution", 2);
  st.WriteInt("balancedollars", 500);
  open_with(R"({"id": "ban", "type": "Ban"})");
  EXPECT_EQ(bodies("/Users/Solution.php"), Strings{"code=31"});
  EXPECT_TRUE(bodies("/Users/Ban.php").empty());  // not the checking form
  EXPECT_EQ(st.ReadInt("balancedollars"), 0);
  // The server lifts it; this opening already applied the stored sanction.
  game.http.reply("/Users/Solution.php", "0");
  game.frames(1, 0.1f);
  EXPECT_EQ(st.ReadInt("solution"), 0);
  EXPECT_TRUE(game.log.has("0"));
  // The first opening took the dollars, so they are written again to show that the second one,
  // under code 0, leaves them.
  st.WriteInt("balancedollars", 500);
  open_with(R"({"id": "ban", "type": "Ban"})");
  EXPECT_EQ(st.ReadInt("balancedollars"), 500);
}

// Neither a reply that is no number nor a failed request may replace the 3. The second opening
// sends the request that then fails.
TEST_F(AccountTest, UnreadableOrFailedSolutionKeepsTheStoredOne) {
  game.store().WriteInt("solution", 3);
  open_with(R"({"id": "ban", "type": "Ban"})");
  game.http.reply("/Users/Solution.php", "none");
  game.frames(1, 0.1f);
  open_with(R"({"id": "ban", "type": "Ban"})");
  game.http.fail("/Users/Solution.php", "timeout");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("solution"), 3);
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "timeout"));
}

// --- The checking Ban: moves by the stored state ---------------------------------------------

constexpr const char* kCheckingBan = R"({"id": "ban", "type": "Ban", "fields": {"check": 7}})";

TEST_F(AccountTest, CheckingBanMovesByTheStoredStateAndStoresTheNewOneForNextTime) {
  struct Case {
    std::int32_t ban;
    int screen;
    std::int32_t tutorial_email;
  };
  // States 1 and 2 leave for screen 0, and 2 also clears TutorialEmail; 0 and 3 stay on screen 1.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 0, 1}, Case{2, 0, 0}, Case{3, 1, 1}}) {
    SCOPED_TRACE(c.ban);
    game.store().WriteInt("TutorialEmail", 1);
    game.store().WriteInt("ban", c.ban);
    game.store().WriteInt("code", 8);
    open_with(kCheckingBan);
    EXPECT_EQ(screen(), c.screen);
    EXPECT_EQ(game.store().ReadInt("TutorialEmail"), c.tutorial_email);
    EXPECT_EQ(bodies("/Users/Ban.php").back(), "code=8");
  }
}

TEST_F(AccountTest, CheckingBanActsOnAFreshAnswerOnlyAtALaterOpening) {
  // With no ban state stored this opening stays on screen 1; the 2 that arrives is stored and
  // moves the screen only when it is opened again.
  open_with(kCheckingBan);
  game.http.reply("/Users/Ban.php", "2");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("ban"), 2);
  EXPECT_EQ(screen(), 1);
  open_with(kCheckingBan);
  EXPECT_EQ(screen(), 0);
}

TEST_F(AccountTest, CheckingBanStillAppliesTheSanctionWhenItLeaves) {
  game.store().WriteInt("ban", 1);
  game.store().WriteInt("solution", 1);
  game.store().WriteFloat("balance", 4.0f);
  // State 1 leaves for screen 0, yet solution 1 still takes the balance from 4 to 0.
  open_with(kCheckingBan);
  EXPECT_EQ(screen(), 0);
  EXPECT_EQ(game.store().ReadFloat("balance"), 0.0f);
  // Its requests left before the screen changed; their replies are dropped.
  EXPECT_EQ(bodies("/Users/Solution.php").size(), 1u);
  game.http.reply("/Users/Solution.php", "4");
  game.http.reply("/Users/Ban.php", "0");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().ReadInt("solution"), 1);
  EXPECT_EQ(game.store().ReadInt("ban"), 1);
}

// --- BanInfo: moves by the fresh answer ------------------------------------------------------

constexpr const char* kBanInfo = R"({"id": "info", "type": "BanInfo", "fields": {"level": 5}})";

TEST_F(AccountTest, BanInfoAsksBothAndMovesByTheFreshAnswer) {
  struct Case {
    const char* reply;
    std::int32_t tutorial_email;
    int screen;
    std::int32_t stored;
  };
  // On a 2 TutorialEmail decides: 1 goes to screen 5, the level field, and 0 stays. A 3 goes to
  // screen 33, while 1 and 0 stay. A reply that is no number keeps the stored 7.
  for (const Case& c : {Case{"2", 1, 5, 2}, Case{"2", 0, 1, 2}, Case{"3", 0, 33, 3},
                        Case{"1", 1, 1, 1}, Case{"0", 1, 1, 0}, Case{"banned", 1, 1, 7}}) {
    SCOPED_TRACE(c.reply);
    game.store().WriteInt("ban", 7);
    game.store().WriteInt("TutorialEmail", c.tutorial_email);
    game.store().WriteInt("code", 12);
    open_with(kBanInfo);
    EXPECT_EQ(bodies("/Users/Ban_real.php").back(), "check=5");
    EXPECT_EQ(bodies("/Users/Ban.php").back(), "code=12");
    game.http.reply("/Users/Ban_real.php", "3");  // not used
    game.http.reply("/Users/Ban.php", c.reply);
    game.frames(1, 0.1f);
    EXPECT_EQ(screen(), c.screen);
    EXPECT_EQ(game.store().ReadInt("ban"), c.stored);
  }
}

TEST_F(AccountTest, BanInfoErrorsAreLoggedAndChangeNothing) {
  // A fresh 3 would move to screen 33; staying on 1 shows that the stored 3 does not stand in for
  // a failed answer.
  game.store().WriteInt("ban", 3);
  open_with(kBanInfo);
  game.http.fail("/Users/Ban_real.php", "a");
  game.http.fail("/Users/Ban.php", "b");
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "a"));
  EXPECT_TRUE(game.log.has(std::string(kRussianErrorPrefix) + "b"));
  EXPECT_EQ(screen(), 1);
}

}  // namespace
}  // namespace homerig::testing
