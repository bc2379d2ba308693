// The flying game: flaps, the tilt, scoring on trigger contacts (the engine's and a script's),
// the end at a collision with anything but the sky, pipes spawned every two seconds at a random
// height, scrolling and gone after six.

#include "minigames/flying.h"

#include <gtest/gtest.h>

#include <string>

#include "host/headless_game.h"

namespace homerig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The figure at (-1.5, 0); the pipe pair template with a gap sensor and an upper pipe; a floor and
// a sky a little wider than the screen; the game-over panel. GRAVITY is the figure's gravity
// scale, SIZE its width and height.
std::string screen(const char* gravity, const char* size) {
  return std::string(R"({"index": 1, "name": "flying", "objects": [
    {"id": "score", "kind": "text", "text": "Score: 0"},
    {"id": "money", "kind": "text"},
    {"id": "flap", "kind": "button", "on_tap": "bird_c.Up"},
    {"id": "bird", "kind": "body", "body": "dynamic", "position": [-1.5, 0], "size": [)") +
         size + "," + size + R"(], "gravity_scale": )" + gravity + R"(},
    {"id": "floor", "kind": "body", "position": [0, -5], "size": [20, 1]},
    {"id": "sky", "kind": "body", "position": [0, 4.375], "size": [6.6, 1]},
    {"id": "over", "kind": "panel", "visible": false, "children": [
      {"id": "gaps", "kind": "text"}, {"id": "paid", "kind": "text"}]},
    {"id": "pipes", "kind": "body", "body": "kinematic", "template": true,
     "position": [2, -3.83], "size": [0, 0], "children": [
       {"id": "gap", "kind": "body", "sensor": true, "position": [0, 3.83], "size": [0.2, 2.2]},
       {"id": "top", "kind": "body", "position": [0, 6.83], "size": [0.8, 3.8]}]}],
   "components": [
    {"id": "bird_c", "type": "Bird", "fields": {"force": 5, "rigidbody": "bird"}},
    {"id": "game", "type": "Game_", "fields": {"Object": "bird", "pipes": "pipes",
       "scoreText": "score", "moneyText": "money", "Sky": "sky", "GameOver": "over",
       "GapsText": "gaps", "PaidText": "paid"}},
    {"id": "mover", "type": "Pipes", "fields": {"Object": "pipes", "speed": 1.6}}]})";
}

class FlyingTest : public ::testing::Test {
 protected:
  void open(const char* gravity = "1", const char* size = "0.5") {
    ASSERT_FALSE(game.load(screen(gravity, size)));
    ASSERT_FALSE(game.open(1));
  }
  BodyState body(const char* id) {
    auto s = game.runtime().screen()->bodies().state(game.object(id));
    EXPECT_TRUE(s) << id;
    return s.value_or(BodyState{});
  }
  int copies() { return *game.runtime().screen()->bodies().copies_of("pipes"); }
  int score() { return static_cast<Game_*>(game.runtime().screen()->component("game"))->score; }
  HeadlessGame game;
};

TEST_F(FlyingTest, AFlapSetsTheVerticalVelocityToTheForceWhateverItWas) {
  open("0");
  game.runtime().screen()->bodies().apply_impulse(game.object("bird"), {0.0f, -8.0f});
  game.frames(1, kFrame);
  EXPECT_FLOAT_EQ(body("bird").velocity.y, -8.0f);
  ASSERT_FALSE(game.tap("flap"));
  game.frames(1, kFrame);
  EXPECT_FLOAT_EQ(body("bird").velocity.y, 5.0f);
  // The tilt: twice the vertical velocity, in degrees.
  EXPECT_NEAR(body("bird").angle, 10.0f, 1e-3);
}

TEST_F(FlyingTest, TwoTapsInOneFrameFlapOnce) {
  open();
  ASSERT_FALSE(game.tap("flap"));
  ASSERT_FALSE(game.tap("flap"));
  game.frames(1, kFrame);
  // One impulse of 5 - 0, then a sub-stepped frame of gravity.
  EXPECT_NEAR(body("bird").velocity.y, 5.0f - 9.81f * kFrame, 1e-4);
  game.frames(1, kFrame);
  EXPECT_NEAR(body("bird").velocity.y, 5.0f - 2 * 9.81f * kFrame, 1e-4);
}

TEST_F(FlyingTest, TheFigureTiltsByItsVelocityEveryFrame) {
  open();
  game.frames(30, kFrame);
  const BodyState s = body("bird");
  EXPECT_LT(s.velocity.y, -4.0f);
  // Turned to the velocity the figure had before the frame's step of gravity.
  EXPECT_NEAR(s.angle, 2.0f * (s.velocity.y + 9.81f * kFrame), 1e-3);
}

TEST_F(FlyingTest, AFirstPipeAtTheOpeningThenOneEveryTwoSecondsEachGoneAfterSix) {
  game.rng.script({-3.0, -4.83, -2.83, -4.0});
  open("0", "0.1");  // a small figure floating in every gap: no collision ends the game
  EXPECT_EQ(copies(), 1);
  // Six units ahead of the figure, at the height drawn.
  EXPECT_FLOAT_EQ(body("pipes#1").position.x, 4.5f);
  EXPECT_FLOAT_EQ(body("pipes#1").position.y, -3.0f);
  EXPECT_FLOAT_EQ(body("gap#1").position.y, 0.83f);
  game.frames(119, kFrame);
  EXPECT_EQ(copies(), 1);
  game.frames(1, kFrame);
  EXPECT_EQ(copies(), 2);
  EXPECT_FLOAT_EQ(body("pipes#2").position.y, -4.83f);
  game.frames(240, kFrame);  // 6 s: the first is gone as the fourth comes
  EXPECT_EQ(copies(), 3);
  EXPECT_EQ(game.object("pipes#1"), nullptr);
  EXPECT_NE(game.object("pipes#4"), nullptr);
}

TEST_F(FlyingTest, PipesScrollAtTheirSpeedButNeverMoreThanAUnitAFrame) {
  game.rng.script({-3.0});
  open();
  game.frames(60, kFrame);
  EXPECT_NEAR(body("pipes#1").position.x, 4.5f - 1.6f, 1e-3);
  EXPECT_FLOAT_EQ(body("pipes#1").position.y, -3.0f);
  game.frames(1, 1.0f);  // 1.6 units asked for, one unit taken
  EXPECT_NEAR(body("pipes#1").position.x, 4.5f - 1.6f - 1.0f, 1e-3);
}

TEST_F(FlyingTest, EveryTriggerContactScoresAndPaysThreeSecondsOfIncome) {
  game.store().WriteFloat("profitsec", 0.5f);
  game.store().WriteFloat("balance", 10.0f);
  open();
  ASSERT_FALSE(game.runtime().contact("bird", "gap#1"));
  EXPECT_EQ(game.text("score"), "Score: 1");
  EXPECT_EQ(game.text("money"), "11.5");
  EXPECT_EQ(game.store().ReadFloat("balance"), 11.5f);
  ASSERT_FALSE(game.runtime().contact("gap#1", "bird"));
  EXPECT_EQ(game.text("score"), "Score: 2");
  EXPECT_EQ(game.store().ReadFloat("balance"), 13.0f);
}

TEST_F(FlyingTest, WithoutIncomeAContactScoresButPaysNothing) {
  game.store().WriteFloat("balance", 10.0f);
  open();
  ASSERT_FALSE(game.runtime().contact("bird", "gap#1"));
  EXPECT_EQ(score(), 1);
  EXPECT_EQ(game.store().ReadFloat("balance"), 10.0f);
  EXPECT_EQ(game.text("money"), "10");
}

// A collision with a pipe or the floor ends the game: it says how many gaps were passed and what
// they paid; from then on nothing scores, nothing pays and no pipe comes.
TEST_F(FlyingTest, ACollisionEndsTheGameWithTheGapsAndWhatTheyPaid) {
  for (const char* hit : {"top#1", "floor"}) {
    SCOPED_TRACE(hit);
    game.store().WriteFloat("profitsec", 0.5f);
    game.store().WriteFloat("balance", 0.0f);
    open("0");
    ASSERT_FALSE(game.runtime().contact("bird", "gap#1"));
    ASSERT_FALSE(game.runtime().contact("bird", "gap#1"));
    EXPECT_FALSE(game.object("over")->shown());
    ASSERT_FALSE(game.runtime().contact("bird", hit));
    EXPECT_TRUE(game.log.has("aaaa"));
    EXPECT_TRUE(game.object("over")->shown());
    EXPECT_EQ(game.text("gaps"), "Gaps passed: 2");
    EXPECT_EQ(game.text("paid"), "They paid 3 ₿");
    ASSERT_FALSE(game.runtime().contact("bird", "gap#1"));
    EXPECT_EQ(score(), 2);
    EXPECT_EQ(game.store().ReadFloat("balance"), 3.0f);
    game.frames(400, kFrame);
    EXPECT_EQ(copies(), 0) << "the pipe of the opening is gone, and no other came";
  }
}

// With Hover the figure waits where it is for the first flap: the game starts when the player does.
TEST_F(FlyingTest, AHoveringFigureWaitsForTheFirstFlap) {
  std::string hovering = screen("1", "0.5");
  const std::string bird = R"("force": 5, "rigidbody": "bird")";
  hovering.replace(hovering.find(bird), bird.size(), bird + R"(, "Hover": 1)");
  ASSERT_FALSE(game.load(hovering));
  ASSERT_FALSE(game.open(1));
  game.frames(120, kFrame);
  EXPECT_NEAR(body("bird").position.y, 0.0f, 0.01f) << "no more than a frame's fall";
  EXPECT_FALSE(game.object("over")->shown());
  ASSERT_FALSE(game.tap("flap"));
  game.frames(1, kFrame);
  EXPECT_NEAR(body("bird").velocity.y, 5.0f - 9.81f * kFrame, 1e-3);
  game.frames(120, kFrame);
  EXPECT_TRUE(game.object("over")->shown()) << "once flown, the floor ends the game";
}

// Flapping against the sky keeps the figure under it, where it started across the screen: it
// neither slides off the sky's end nor ends the game. (The first pipe would reach it after 3 s.)
TEST_F(FlyingTest, FlappingAgainstTheSkyKeepsTheFigureUnderIt) {
  game.rng.script({-2.83});
  open();
  for (int i = 0; i < 180; ++i) {
    ASSERT_FALSE(game.tap("flap"));
    game.frames(1, kFrame);
    ASSERT_LT(body("bird").position.y, 3.875f) << "frame " << i;
    ASSERT_NEAR(body("bird").position.x, -1.5f, 0.05f) << "frame " << i;
  }
  EXPECT_FALSE(game.object("over")->shown());
}

TEST_F(FlyingTest, TheEngineScoresASensorPassedOnce) {
  // The gap comes down on the figure's height, at the figure: it flies through.
  game.rng.script({-3.83});
  game.store().WriteFloat("profitsec", 1.0f);
  open("0");
  game.frames(300, kFrame);  // 5 s: the first pair has passed the figure, the next not yet
  EXPECT_EQ(score(), 1);
  EXPECT_EQ(game.store().ReadFloat("balance"), 3.0f);
  EXPECT_FALSE(game.log.has("aaaa"));
}

TEST_F(FlyingTest, TheEngineReportsTheFloorAsACollisionThatEndsTheGame) {
  open();
  game.frames(120, kFrame);
  EXPECT_TRUE(game.log.has("aaaa"));
  EXPECT_EQ(score(), 0);
  EXPECT_TRUE(game.object("over")->shown());
  EXPECT_EQ(game.text("gaps"), "Gaps passed: 0");
  EXPECT_EQ(game.text("paid"), "They paid 0 ₿");
}

}  // namespace
}  // namespace homerig
