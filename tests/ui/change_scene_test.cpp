/*
 * Checks the delayed change of screen: a tap shows the transition panel and starts a one-second
 * countdown, which the frames run down until the target level opens.
 */
#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

constexpr const char* kScreens = R"({"screens": [
  {"index": 1, "name": "from", "objects": [
     {"id": "go", "kind": "button", "on_tap": "nav.ChangeLevel"},
     {"id": "shade", "kind": "panel", "visible": false}],
   "components": [{"id": "nav", "type": "ChangeScene",
                   "fields": {"Level": 2, "Transition": "shade"}}]},
  {"index": 2, "name": "to"}]})";

class ChangeSceneTest : public ::testing::Test {
 protected:
  ChangeSceneTest() {
    auto e = game.load(kScreens);
    EXPECT_FALSE(e) << *e;
    EXPECT_FALSE(game.open(1));
  }
  int screen() { return game.runtime().current_index(); }
  HeadlessGame game;
};

TEST_F(ChangeSceneTest, WaitsIdleUntilTapped) {
  // Ten minutes of frames show that the countdown does not start by itself.
  game.frames(600, 1.0f);
  EXPECT_EQ(screen(), 1);
  EXPECT_FALSE(game.object("shade")->shown());
}

TEST_F(ChangeSceneTest, ShowsTheTransitionAndOpensTheLevelOneSecondLater) {
  ASSERT_FALSE(game.tap("go"));
  EXPECT_TRUE(game.object("shade")->shown());
  // Quarters are exact in binary, so four of them sum to one second with no rounding error.
  game.frames(3, 0.25f);
  EXPECT_EQ(screen(), 1);
  // The fourth quarter brings the timer to exactly 0, which is enough.
  game.frames(1, 0.25f);
  EXPECT_EQ(screen(), 2);
}

TEST_F(ChangeSceneTest, ASecondTapStartsTheSecondOver) {
  ASSERT_FALSE(game.tap("go"));
  game.frames(3, 0.25f);
  ASSERT_FALSE(game.tap("go"));
  // By now 1.5 seconds have passed since the first tap, so staying on screen 1 proves that the
  // second tap restarted the countdown.
  game.frames(3, 0.25f);
  EXPECT_EQ(screen(), 1);
  game.frames(1, 0.25f);
  EXPECT_EQ(screen(), 2);
}

TEST_F(ChangeSceneTest, ALongFrameOpensAtOnce) {
  ASSERT_FALSE(game.tap("go"));
  // One frame may overshoot the countdown by far and still opens the level.
  game.frames(1, 5.0f);
  EXPECT_EQ(screen(), 2);
}

}  // namespace
}  // namespace homerig
