// The virus battle: its four values from the server, checked whole; one outcome per fight (only
// the enemy fallen is a win, which pays; only the player fallen is a loss with its two reports;
// both or neither a draw); a panel only for a fight settled on the screen; what decides the fight
// shown before it; the fight asked for at once; the health bars.

#include "minigames/battle.h"

#include <gtest/gtest.h>

#include <string>

#include "support/money_support.h"

namespace homerig {
namespace {

using money_test::sent_to;

constexpr const char* kScreen = R"({"index": 1, "name": "battle", "objects": [
  {"id": "lose", "kind": "panel", "visible": false},
  {"id": "win", "kind": "panel", "visible": false, "children": [
    {"id": "win_text", "kind": "text"}]},
  {"id": "draw", "kind": "panel", "visible": false, "children": [
    {"id": "draw_text", "kind": "text"}]},
  {"id": "player_bar", "kind": "bar"}, {"id": "enemy_bar", "kind": "bar"},
  {"id": "player_text", "kind": "text"}, {"id": "enemy_text", "kind": "text"},
  {"id": "player_figures", "kind": "text"}, {"id": "enemy_figures", "kind": "text"},
  {"id": "prize", "kind": "text"}, {"id": "countdown", "kind": "text"},
  {"id": "fight", "kind": "button", "on_tap": "attack.Fight"}],
 "components": [
  {"id": "attack", "type": "Attack", "fields": {"Lose": "lose", "Win": "win", "Draw": "draw",
     "WinText": "win_text", "DrawText": "draw_text", "PlayerBar": "player_bar",
     "EnemyBar": "enemy_bar", "PlayerText": "player_text", "EnemyText": "enemy_text",
     "PlayerFigures": "player_figures", "EnemyFigures": "enemy_figures", "Prize": "prize",
     "Countdown": "countdown", "FightButton": "fight"}}]})";

// Frames of half a second: exact in binary, so the clock lands on 10 and on 0.
constexpr float kStep = 0.5f;

class BattleTest : public ::testing::Test {
 protected:
  void SetUp() override { game.store().WriteInt("code", 7654321); }
  void open() {
    ASSERT_FALSE(game.load(kScreen));
    ASSERT_FALSE(game.open(1));
  }
  void seconds(float s) { game.frames(static_cast<int>(s / kStep), kStep); }
  Attack& attack() { return *static_cast<Attack*>(game.runtime().screen()->component("attack")); }
  bool shown(const char* id) { return game.object(id)->shown(); }
  std::size_t reports() { return sent_to(game, "/Health_Player.php").size(); }
  HeadlessGame game;
};

TEST_F(BattleTest, TheValuesComeFromTheServerWhenTheScreenOpens) {
  open();
  const auto sent = sent_to(game, "/Battle.php");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (Form{{"code", "7654321"}}));
  game.http.reply("/Battle.php", "60_100_40_50");
  game.frames(1, 0.0f);
  for (const auto& [key, value] : {std::pair{"damage_player", 60}, std::pair{"health_player", 100},
                                   std::pair{"damage_enemy", 40}, std::pair{"health_enemy", 50}})
    EXPECT_EQ(game.store().ReadInt(key), value) << key;
  EXPECT_EQ(attack().Damage_Player, 60);
  EXPECT_EQ(attack().Health_Player, 100);
  EXPECT_EQ(attack().Damage_Enemy, 40);
  EXPECT_EQ(attack().Health_Enemy, 50);
}

class BattleReplies : public BattleTest, public ::testing::WithParamInterface<const char*> {};

// Anything but exactly four integers writes nothing, not even the leading ones.
TEST_P(BattleReplies, AreCheckedWhole) {
  game.store().WriteInt("damage_player", 3);
  game.store().WriteInt("health_enemy", 4);
  open();
  game.http.reply("/Battle.php", GetParam());
  game.frames(1, 0.0f);
  EXPECT_EQ(game.store().ReadInt("damage_player"), 3);
  EXPECT_EQ(game.store().ReadInt("health_enemy"), 4);
  EXPECT_EQ(game.store().ReadInt("health_player"), 0);
  EXPECT_EQ(attack().Damage_Player, 3);
}

INSTANTIATE_TEST_SUITE_P(Malformed, BattleReplies,
                         ::testing::Values("60_100_40", "60_100_40_50_1", "60_100_x_50",
                                           "60__40_50", "", "60_100_40_50.5",
                                           "60_100_40_99999999999"));

TEST_F(BattleTest, AFailedFetchOnlyLogs) {
  game.store().WriteInt("health_player", 8);
  open();
  game.http.fail("/Battle.php", "timeout");
  game.frames(1, 0.0f);
  EXPECT_TRUE(game.log.has("Произошла ошибка: timeout"));
  EXPECT_EQ(game.store().ReadInt("health_player"), 8);
}

struct Fight {
  const char* name;
  const char* reply;  // nullptr: no reply, the values stored before (none)
  std::int32_t condition_before;
  std::int32_t condition_after;
  const char* panel;  // "lose", "win" or "draw"
  std::size_t reports;
  float balance_after;  // from 10 bitcoin, at 0.5 a second
  const char* said;     // what the panel's text says, if it has one
};

class Fights : public BattleTest, public ::testing::WithParamInterface<Fight> {};

TEST_P(Fights, SettleOnceAtTwentySecondsAndShowTheirPanelAtThirty) {
  const Fight& f = GetParam();
  game.store().WriteInt("condition", f.condition_before);
  game.store().WriteFloat("profitsec", 0.5f);
  game.store().WriteFloat("balance", 10.0f);
  open();
  if (f.reply) game.http.reply("/Battle.php", f.reply);
  seconds(19.5f);
  EXPECT_EQ(attack().check, 0);
  EXPECT_EQ(game.store().ReadInt("condition"), f.condition_before);
  seconds(0.5f);
  EXPECT_EQ(attack().check, 1);
  EXPECT_EQ(game.store().ReadInt("condition"), f.condition_after);
  EXPECT_EQ(reports(), f.reports);
  EXPECT_EQ(game.store().ReadFloat("balance"), f.balance_after);
  seconds(9.5f);
  for (const char* panel : {"lose", "win", "draw"}) EXPECT_FALSE(shown(panel)) << panel;
  seconds(0.5f);
  for (const char* panel : {"lose", "win", "draw"})
    EXPECT_EQ(shown(panel), std::string(f.panel) == panel) << panel;
  if (std::string(f.panel) == "win") {
    EXPECT_EQ(game.text("win_text"), f.said);
  }
  if (std::string(f.panel) == "draw") {
    EXPECT_EQ(game.text("draw_text"), f.said);
  }
  // Settled once: nothing more is reported, however long the screen stays.
  seconds(1000.0f);
  EXPECT_EQ(reports(), f.reports);
  EXPECT_EQ(game.store().ReadFloat("balance"), f.balance_after) << "paid once";
  for (const Form& sent : sent_to(game, "/Health_Player.php"))
    EXPECT_EQ(sent, (Form{{"code", "7654321"}, {"health", "0"}}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Fights,
                         ::testing::Values(
                             // Enemy left with -10, the player with 60: ten seconds of
                             // mining won.
                             Fight{"EnemyFalls", "60_100_40_50", 0, 2, "win", 0, 15.0f,
                                   "Your viruses got through the antivirus: +5 ₿"},
                             // The player at 0 loses; the two identical reports.
                             Fight{"PlayerFalls", "10_30_30_100", 2, 1, "lose", 2, 10.0f, ""},
                             // Both fall: a draw, nothing paid, nothing reported, and the last
                             // battle's outcome stays.
                             Fight{"BothFall", "50_30_40_50", 1, 1, "draw", 0, 10.0f,
                                   "Both sides fell at once: nobody wins."},
                             Fight{"NothingStored", nullptr, 0, 0, "draw", 0, 10.0f,
                                   "Both sides fell at once: nobody wins."},
                             // Nobody falls: a draw too.
                             Fight{"NobodyFallsAfterAWin", "10_100_10_100", 2, 2, "draw", 0, 10.0f,
                                   "Both sides are still standing: nobody wins."},
                             Fight{"NobodyFallsAfterALoss", "10_100_10_100", 1, 1, "draw", 0, 10.0f,
                                   "Both sides are still standing: nobody wins."}),
                         [](const ::testing::TestParamInfo<Fight>& p) {
                           return std::string(p.param.name);
                         });

// A frame that carries the clock from above 10 straight below 0 (a pause): the panel check comes
// before the fight is settled and shows nothing; the fight is settled 890 s later and shown at 900.
TEST_F(BattleTest, APanelCheckBeforeTheFightIsSettledShowsNone) {
  game.store().WriteInt("condition", 2);
  open();
  game.http.reply("/Battle.php", "10_30_30_100");
  game.frames(1, 0.0f);
  game.frames(1, 31.0f);
  EXPECT_FALSE(shown("win"));
  EXPECT_FALSE(shown("lose"));
  EXPECT_EQ(attack().check, 0);
  seconds(889.5f);
  EXPECT_EQ(attack().check, 0);
  seconds(0.5f);
  EXPECT_EQ(attack().check, 1);
  EXPECT_EQ(game.store().ReadInt("condition"), 1);
  EXPECT_EQ(reports(), 2u);
  seconds(10.0f);
  EXPECT_TRUE(shown("lose"));
  EXPECT_FALSE(shown("win"));
}

TEST_F(BattleTest, FailedLossReportsAreLogged) {
  open();
  game.http.reply("/Battle.php", "10_30_30_100");
  game.http.fail("/Health_Player.php", "no network");
  game.http.fail("/Health_Player.php", "no network");
  seconds(20.5f);
  EXPECT_EQ(reports(), 2u);
  EXPECT_TRUE(game.log.has("Произошла ошибка: no network"));
}

TEST_F(BattleTest, TheRosterAndTheFilesCostAreLoaded) {
  game.store().WriteInt("moriss", 2);
  game.store().WriteInt("doom_damage", 9);
  game.store().WriteInt("norton_en_health", 33);
  game.store().WriteInt("cost_files", 5);
  open();
  const Attack& a = attack();
  EXPECT_EQ(a.Cost_Files, 5);
  // The roster holds three values a virus: row * 3 + column.
  const auto at = [&a](std::size_t row, std::size_t column) { return a.roster[row * 3 + column]; };
  EXPECT_EQ(at(2, 0), 2);    // Moriss_worm
  EXPECT_EQ(at(7, 1), 9);    // My_Doom_damage
  EXPECT_EQ(at(21, 2), 33);  // Norton_en_health
}

// Before the fight: each side's damage and health, what a win pays, the seconds until it.
TEST_F(BattleTest, WhatDecidesTheFightShowsBeforeIt) {
  game.store().WriteFloat("profitsec", 0.25f);
  open();
  EXPECT_EQ(game.text("prize"), "A win pays 10 s of mining: 2.5 ₿");
  EXPECT_EQ(game.text("countdown"), "The fight in 20 s");
  game.http.reply("/Battle.php", "60_100_40_50");
  seconds(0.5f);
  EXPECT_EQ(game.text("player_figures"), "Damage 60 · Health 100");
  EXPECT_EQ(game.text("enemy_figures"), "Damage 40 · Health 50");
  EXPECT_EQ(game.text("countdown"), "The fight in 20 s");
  seconds(10.0f);
  EXPECT_EQ(game.text("countdown"), "The fight in 10 s");
  seconds(9.5f);
  EXPECT_EQ(game.text("countdown"), "Settled");
}

// Asked for, the fight is settled at once, with the server's values, and its panel shows two
// seconds later; before the values are in there is nothing to fight with.
TEST_F(BattleTest, AFightAskedForIsSettledAtOnce) {
  game.store().WriteFloat("profitsec", 0.5f);
  open();
  EXPECT_FALSE(shown("fight"));
  attack().Fight();
  EXPECT_EQ(attack().check, 0) << "the server's values are not in yet";
  game.http.reply("/Battle.php", "60_100_40_50");
  seconds(0.5f);
  EXPECT_TRUE(shown("fight"));
  ASSERT_FALSE(game.tap("fight"));
  EXPECT_EQ(attack().check, 1);
  EXPECT_FALSE(shown("fight"));
  EXPECT_EQ(game.store().ReadInt("condition"), 2);
  EXPECT_EQ(game.store().ReadFloat("balance"), 5.0f);
  EXPECT_EQ(game.text("enemy_text"), "0");
  seconds(1.5f);
  EXPECT_FALSE(shown("win"));
  seconds(0.5f);
  EXPECT_TRUE(shown("win"));
  attack().Fight();
  seconds(30.0f);
  EXPECT_EQ(game.store().ReadFloat("balance"), 5.0f) << "settled once";
}

// Values that arrive after the clock settled the fight do not change it.
TEST_F(BattleTest, ValuesArrivingAfterTheFightChangeNothing) {
  game.store().WriteInt("damage_player", 60);
  game.store().WriteInt("health_player", 100);
  game.store().WriteInt("damage_enemy", 40);
  game.store().WriteInt("health_enemy", 50);
  open();
  seconds(20.0f);
  EXPECT_EQ(game.store().ReadInt("condition"), 2);
  game.http.reply("/Battle.php", "10_30_30_100");
  seconds(10.0f);
  EXPECT_TRUE(shown("win"));
  EXPECT_EQ(game.text("player_figures"), "Damage 60 · Health 100");
  EXPECT_EQ(game.store().ReadInt("damage_player"), 60);
}

TEST_F(BattleTest, BothSidesHealthDrainsUntilTheFightIsSettled) {
  open();
  game.http.reply("/Battle.php", "60_100_40_50");
  seconds(10.0f);
  // Halfway: the player has lost half of 40, the enemy half of 60.
  EXPECT_EQ(game.text("player_text"), "80");
  EXPECT_EQ(game.text("enemy_text"), "20");
  EXPECT_FLOAT_EQ(game.object("player_bar")->fill(), 0.8f);
  EXPECT_FLOAT_EQ(game.object("enemy_bar")->fill(), 0.4f);
  seconds(15.0f);
  EXPECT_EQ(game.text("player_text"), "60");
  EXPECT_EQ(game.text("enemy_text"), "0");
  EXPECT_FLOAT_EQ(game.object("enemy_bar")->fill(), 0.0f);
}

}  // namespace
}  // namespace homerig
