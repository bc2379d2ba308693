// The tap-sequence game: a controller that flashes each level's cells, nine cell instances that
// judge the taps, the prize of a level won, the lose panel, the results display and the checker.

#include "minigames/tap_sequence.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "host/headless_game.h"

namespace homerig {
namespace {

// Cell N is a panel holding its control and its five highlights; the controller (`off` 1) has
// every reference, each cell instance its own cell, the Play control and the lose panel.
std::string screens() {
  // One pass over the cells builds three JSON fragments, so the ids they share agree. Cell 7
  // becomes the panel "cell_seven" holding the button "seven" and its highlights, and a tap on
  // that button calls Check on the component "cell7".
  std::string objects, controller_fields, cells_components;
  for (int n = 1; n <= kCells; ++n) {
    const std::string word(kCellWords[n - 1]);
    std::string children = R"({"id": ")" + word + R"(", "kind": "button", "visible": false,
                               "on_tap": "cell)" +
                           std::to_string(n) + R"(.Check"})";
    for (int k = 1; k <= kColours; ++k) {
      const std::string h = word + std::string(kColourSuffixes[k - 1]);
      children += R"(, {"id": ")" + h + R"(", "kind": "image", "visible": false})";
      // The field and the object it refers to carry the same string. Each entry ends in a comma
      // because "off" follows the last one in the controller's fields.
      controller_fields += R"(")" + h + R"(": ")" + h + R"(", )";
    }
    objects +=
        R"({"id": "cell_)" + word + R"(", "kind": "panel", "children": [)" + children + "]}, ";
    controller_fields += R"(")" + word + R"(": ")" + word + R"(", )";
    // Here the comma leads, since these components are appended after the controller's own entry;
    // with no cells the array would still be valid JSON.
    cells_components += R"(, {"id": "cell)" + std::to_string(n) +
                        R"(", "type": "Mini_Game", "fields": {"button_int": )" + std::to_string(n) +
                        R"(, "button": "play", "Panel_Lose": "lose", "Ad": "ad"}})";
  }
  // Screen 1 is the grid and screen 2 the results; a test picks one by the index it opens.
  return R"({"screens": [{"index": 1, "name": "grid", "objects": [)" + objects +
         R"({"id": "play", "kind": "button", "on_tap": "game.Click"},
          {"id": "scores", "kind": "text"}, {"id": "info", "kind": "text"},
          {"id": "lose", "kind": "panel", "visible": false},
          {"id": "ad", "kind": "panel"}],
         "components": [{"id": "game", "type": "Mini_Game", "fields": {)" +
         controller_fields +
         R"("off": 1, "button": "play", "ScoresText": "scores", "information": "info",
            "Panel_Lose": "lose", "Ad": "ad"}})" +
         cells_components + R"(]},
       {"index": 2, "name": "results", "objects": [
          {"id": "prize", "kind": "text"}, {"id": "score", "kind": "text"},
          {"id": "best", "kind": "text"}, {"id": "rules", "kind": "panel", "visible": false},
          {"id": "how", "kind": "button", "on_tap": "checker.Check"}],
        "components": [
          {"id": "results", "type": "Mini_game_lose", "fields": {"balanceText": "prize",
             "scoreText": "score", "Best_scoreText": "best"}},
          {"id": "checker", "type": "Checker", "fields": {"Panel": "rules"}}]}]})";
}

constexpr float kTapFrame = 0.25f;  // exact in binary: the flash clock lands on 1 and 0

class TapSequenceTest : public ::testing::Test {
 protected:
  // ASSERT_ macros leave the function with a bare return, so the helpers that use them must return
  // void.
  void open() {
    ASSERT_FALSE(game.load(screens()));
    ASSERT_FALSE(game.open(1));
  }
  // The division is truncated to whole frames, so `s` should be a multiple of 0.25: 1.5 runs 6
  // frames, while 0.3 would run only one.
  void seconds(float s) { game.frames(static_cast<int>(s / kTapFrame), kTapFrame); }
  int stored(const char* key) { return game.store().ReadInt(key); }
  bool shown(const std::string& id) { return game.object(id)->shown(); }
  // Plays Play and waits until it is the player's turn: the flashes come at the two-second steps
  // of the clock that started when the screen opened.
  void play_level(const std::vector<double>& cells, double colour = 1) {
    // The colour goes first because the tap on Play draws it, ahead of the level's cells.
    std::vector<double> draws{colour};
    draws.insert(draws.end(), cells.begin(), cells.end());
    game.rng.script(draws);
    ASSERT_FALSE(game.tap("play"));
    const Mini_Game& controller =
        *static_cast<Mini_Game*>(game.runtime().screen()->component("game"));
    // Both conditions must hold: as many steps as the level has cells, and the turn passed to the
    // player. The bound of 100 frames, 25 s of game time, turns a level that never gets there into
    // a failed assertion instead of an endless loop.
    for (int i = 0;
         i < 100 && !(controller.real_times == controller.level && stored("check_game") == 1); ++i)
      seconds(kTapFrame);
    ASSERT_EQ(game.text("info"), "Your turn");
    seconds(kTapFrame);  // the cells open on the frame after
  }
  void tap_cell(int n) { ASSERT_FALSE(game.tap(std::string(kCellWords[n - 1]))); }
  void tap_cells(std::initializer_list<int> cells) {
    for (const int n : cells) tap_cell(n);
  }
  // Plays a level whose sequence is `cells` and taps it back in order.
  void win_level(std::initializer_list<int> cells) {
    // The list needs as many cells as the level about to start: one for the first level of a game,
    // two for the second, and so on.
    play_level(std::vector<double>(cells.begin(), cells.end()));
    tap_cells(cells);
  }
  // GoogleTest builds a new fixture for each test, so nothing stored or scripted carries over from
  // one test to the next.
  HeadlessGame game;
};

TEST_F(TapSequenceTest, ANewGameStartsAtLevelZeroWithPlayShown) {
  game.store().WriteInt("score", 4);
  game.store().WriteInt("level", 3);
  // The stale score and level are written before this call because opening the grid is what resets
  // them.
  open();
  EXPECT_EQ(stored("score"), 0);
  EXPECT_EQ(stored("level"), 0);
  EXPECT_EQ(game.text("info"), "Tap on Play button to start");
  EXPECT_TRUE(shown("play"));
  EXPECT_FALSE(shown("ad"));
  // Long enough for five of the two-second steps: without a tap on Play they must open nothing.
  seconds(10.0f);
  EXPECT_FALSE(shown("one"));
  EXPECT_EQ(game.text("scores"), "0");
}

TEST_F(TapSequenceTest, ALevelFlashesOneCellEveryTwoSecondsInItsColour) {
  open();
  game.rng.script({2, 7, 3});
  // The tap comes half a second into the clock, so the first flash follows 1.5 s after it, not 2
  // s.
  seconds(0.5f);
  ASSERT_FALSE(game.tap("play"));
  EXPECT_FALSE(shown("play"));
  EXPECT_EQ(stored("col"), 2);
  EXPECT_EQ(stored("level"), 1);
  seconds(1.5f);  // the clock's first step: the only cell of level 1, in colour 2
  EXPECT_TRUE(shown("sevenb"));
  EXPECT_EQ(stored("sq1"), 7);
  EXPECT_EQ(game.text("info"), "Wait...");
  EXPECT_FALSE(shown("seven"));
  seconds(1.0f);
  EXPECT_FALSE(shown("sevenb"));
  seconds(1.0f);
  EXPECT_EQ(game.text("info"), "Your turn");
  EXPECT_EQ(stored("check_game"), 1);
  seconds(kTapFrame);
  for (int n = 1; n <= kCells; ++n) EXPECT_TRUE(shown(std::string(kCellWords[n - 1]))) << n;
}

TEST_F(TapSequenceTest, ThreeLevelsWonPayThePrizeThreeTimes) {
  game.store().WriteInt("salary_game", 144);
  game.store().WriteInt("balancedollars", 1000);
  game.store().WriteInt("score_money", 50);
  open();
  win_level({5});
  win_level({1, 9});
  win_level({4, 4, 2});
  // Nine draws in all, a colour and the cells for each level: 2 + 3 + 4.
  EXPECT_EQ(game.rng.scripted_left(), 0u);
  EXPECT_EQ(stored("score"), 3);
  EXPECT_EQ(stored("best_score"), 3);
  // Each win adds the stored 144, so three add 432 to both totals; score_money keeps the 50 it
  // held before the game.
  EXPECT_EQ(stored("balancedollars"), 1000 + 432);
  EXPECT_EQ(stored("score_money"), 50 + 432);
  EXPECT_TRUE(shown("play"));
  EXPECT_FALSE(shown("lose"));
  // The score's text is read only after another frame has run, unlike the stored values above.
  seconds(kTapFrame);
  EXPECT_EQ(game.text("scores"), "3");
}

TEST_F(TapSequenceTest, AWrongTapLosesTheLevelAndPaysNothing) {
  game.store().WriteInt("salary_game", 144);
  open();
  win_level({5});
  win_level({1, 9});
  play_level({3, 6, 8});
  // Two taps match and the third hits 2 where 8 was due. Only the two levels won before pay: 2 *
  // 144 = 288.
  tap_cells({3, 6, 2});
  EXPECT_TRUE(shown("lose"));
  EXPECT_TRUE(shown("ad"));
  EXPECT_FALSE(shown("play"));
  EXPECT_EQ(stored("score"), 2);
  EXPECT_EQ(stored("balancedollars"), 288);
  EXPECT_TRUE(game.log.has("sq 8"));
  EXPECT_TRUE(game.log.has("level 3"));
  EXPECT_TRUE(game.log.has("level_check 2"));
}

TEST_F(TapSequenceTest, TheGridClosesOnceEveryTapOfTheLevelIsMade) {
  open();
  win_level({5});
  win_level({1, 9});
  play_level({3, 6, 8});
  tap_cells({3, 6, 7});  // the last is wrong, but the third tap all the same
  // The grid closes on the frame after the last tap, so one has to run before the cells are
  // checked.
  seconds(kTapFrame);
  EXPECT_FALSE(shown("three"));
  // A tap returns a value when it fails, here because the button is hidden.
  EXPECT_TRUE(game.tap("three").has_value());  // a fourth tap cannot be made
  EXPECT_EQ(stored("check_play_game"), 3);
  EXPECT_EQ(game.rng.scripted_left(), 0u);
}

TEST_F(TapSequenceTest, EachLevelDrawsAFreshSequence) {
  open();
  play_level({2});
  tap_cell(2);
  play_level({8, 8});
  EXPECT_EQ(stored("sq1"), 8);
  EXPECT_EQ(stored("sq2"), 8);
  // Cell 2 opened the previous level's sequence, so this tap would pass if that sequence were
  // still in use.
  tap_cell(2);
  EXPECT_TRUE(shown("lose"));
}

struct Results {
  std::int32_t score, best_before, best_after;
};

class ResultsDisplay : public TapSequenceTest, public ::testing::WithParamInterface<Results> {};

TEST_P(ResultsDisplay, ShowsThePrizeTheScoreAndTheBestScore) {
  const Results r = GetParam();
  // The base fixture's open() is not used: it opens the grid, which would reset the score. The
  // store is filled before screen 2 opens, because the texts are expected as soon as it has.
  ASSERT_FALSE(game.load(screens()));
  game.store().WriteInt("score", r.score);
  game.store().WriteInt("best_score", r.best_before);
  game.store().WriteInt("score_money", 432);
  ASSERT_FALSE(game.open(2));
  EXPECT_EQ(game.text("prize"), "+ 432 $");
  EXPECT_EQ(game.text("score"), std::to_string(r.score));
  EXPECT_EQ(game.text("best"), std::to_string(r.best_after));
  EXPECT_EQ(stored("best_score"), r.best_after);
}

// A score above the best replaces it (5 over 3), a lower one leaves it (2 under 7), and an equal
// one changes nothing.
INSTANTIATE_TEST_SUITE_P(Scores, ResultsDisplay,
                         ::testing::Values(Results{5, 3, 5}, Results{2, 7, 7}, Results{4, 4, 4}));

TEST_F(TapSequenceTest, TheCheckerShowsItsPanel) {
  ASSERT_FALSE(game.load(screens()));
  ASSERT_FALSE(game.open(2));
  EXPECT_FALSE(shown("rules"));
  ASSERT_FALSE(game.tap("how"));
  EXPECT_TRUE(shown("rules"));
}

}  // namespace
}  // namespace homerig
