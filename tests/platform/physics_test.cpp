// The physics engine behind the platform interface, on its own: falls under gravity against the
// formula, impulses, the sub-steps that make runs repeat, contact kinds and timed removal.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/box2d/box2d_physics.h"

namespace homerig {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Keeps what the world reports, in the order of the calls, so that tests can check both how many
// events came and what they were.
class Recorder final : public PhysicsListener {
 public:
  struct Began {
    ShapeTag a, b;
    ContactKind kind;
  };
  void begin_contact(ShapeTag a, ShapeTag b, ContactKind kind) override {
    began.push_back({a, b, kind});
  }
  void removed(BodyId body) override { gone.push_back(body); }
  std::vector<Began> began;
  std::vector<BodyId> gone;
};

// A body with a single shape whose defaults suit most tests: tag 1, solid, mass 1. Tests that need
// another gravity scale or a starting velocity change the returned definition before adding it.
BodyDef box(BodyType type, Vec2 at, ShapeTag tag = 1, bool sensor = false, float mass = 1.0f) {
  BodyDef def;
  def.type = type;
  def.position = at;
  def.shapes.push_back({tag, {}, {1.0f, 1.0f}, mass, sensor});
  return def;
}

class PhysicsTest : public ::testing::Test {
 protected:
  // world is made from physics here, so physics has to be declared before it. The listener is set
  // before any body exists, so no event is missed.
  PhysicsTest() : world(physics.make_world()) { world->set_listener(&recorder); }
  void frames(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) world->step(dt);
  }
  Box2dPhysics physics;
  std::unique_ptr<PhysicsWorld> world;
  Recorder recorder;
};

// One fall: how strongly gravity acts on the body, and how many frames of which length it lasts.
struct FallCase {
  float gravity_scale;
  int frames;
  float dt;
};

class FallUnderGravity : public PhysicsTest, public ::testing::WithParamInterface<FallCase> {};

// y = y0 - g s t^2 / 2 and v = -g s t. The integrator steps by at most kMaxSubStep, which leaves
// the position behind the formula by at most g s t h / 2: the tolerance allows twice that.
TEST_P(FallUnderGravity, FollowsTheFormula) {
  const FallCase c = GetParam();
  BodyDef def = box(BodyType::Dynamic, {0.0f, 100.0f});
  def.gravity_scale = c.gravity_scale;
  const BodyId body = world->add(def);
  frames(c.frames, c.dt);
  // Multiplied in double so that the expected time does not gather the rounding of a float sum
  // over the frames.
  const double t = c.frames * static_cast<double>(c.dt);
  // kGravity.y points down and is negative; g is the positive size of the pull. With a scale of 0
  // it is 0, and the body has to stay at 100 within 1e-4.
  const double g = -kGravity.y * c.gravity_scale;
  EXPECT_NEAR(world->time(), t, 1e-6);
  EXPECT_NEAR(world->position(body).y, 100.0 - g * t * t / 2.0, g * t * kMaxSubStep + 1e-4);
  EXPECT_NEAR(world->velocity(body).y, -g * t, 1e-3 * (1.0 + g * t));
  EXPECT_NEAR(world->position(body).x, 0.0, 1e-6);
}

// The fourth case takes frames of 0.05 s, 1.5 s in all, at double gravity. The fifth covers a
// whole second in a single step, which meets the tolerance only if the world splits the step
// itself.
INSTANTIATE_TEST_SUITE_P(Cases, FallUnderGravity,
                         ::testing::Values(FallCase{1.0f, 60, kFrame}, FallCase{1.0f, 120, kFrame},
                                           FallCase{0.5f, 60, kFrame}, FallCase{2.0f, 30, 0.05f},
                                           FallCase{1.0f, 1, 1.0f}, FallCase{0.0f, 60, kFrame}));

// The light body goes from -8 to -8 + 13 / 1 = 5, the heavy one from rest to 13 / 2 = 6.5. No step
// runs in between, so gravity has no part in the result.
TEST_F(PhysicsTest, AnImpulseChangesTheVelocityByItOverTheMass) {
  const BodyId light = world->add(box(BodyType::Dynamic, {0, 0}, 1, false, 1.0f));
  const BodyId heavy = world->add(box(BodyType::Dynamic, {5, 0}, 2, false, 2.0f));
  world->set_velocity(light, {0.0f, -8.0f});
  world->apply_impulse(light, {0.0f, 13.0f});
  world->apply_impulse(heavy, {0.0f, 13.0f});
  // Exactly: a flap sets the velocity to its force on a body of mass 1.
  EXPECT_EQ(world->velocity(light).y, 5.0f);
  EXPECT_FLOAT_EQ(world->velocity(heavy).y, 6.5f);
}

TEST_F(PhysicsTest, TheSameFramesGiveTheSamePositions) {
  auto run = [&](PhysicsWorld& w) {
    const BodyId b = w.add(box(BodyType::Dynamic, {0, 3}));
    w.add(box(BodyType::Static, {0, 0}, 2));
    for (int i = 0; i < 90; ++i) {
      if (i == 40) w.apply_impulse(b, {0.5f, 4.0f});
      // Frame lengths are mixed, every third one 0.02 s, so that the repeat does not rest on a
      // uniform step.
      w.step(i % 3 == 0 ? 0.02f : kFrame);
    }
    return std::pair{w.position(b), w.angle(b)};
  };
  auto other = physics.make_world();
  const auto first = run(*world);
  const auto second = run(*other);
  // Compared exactly, not within a tolerance: the second world gets the same bodies and calls, so
  // even the last bit has to agree.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(first.second, second.second);
}

// A zero step must not run even one sub-step, or gravity would already have moved the body.
TEST_F(PhysicsTest, AFrameOfNoTimeMovesNothing) {
  const BodyId body = world->add(box(BodyType::Dynamic, {0, 10}));
  world->step(0.0f);
  EXPECT_EQ(world->position(body).y, 10.0f);
  EXPECT_EQ(world->time(), 0.0);
}

TEST_F(PhysicsTest, ContactsAreTriggersWhenASensorTouchesAndCollisionsOtherwise) {
  world->add(box(BodyType::Dynamic, {0, 0.9f}, 1));
  world->add(box(BodyType::Static, {0, 0}, 2));
  world->add(box(BodyType::Dynamic, {3, 0.5f}, 3));
  world->add(box(BodyType::Static, {3, 0}, 4, true));
  frames(1);
  ASSERT_EQ(recorder.began.size(), 2u);
  for (const auto& b : recorder.began) {
    // The pairs are 1 with 2 and 3 with 4. Their sums, 3 and 7, tell them apart whichever shape is
    // reported first.
    const bool sensor_pair = b.a + b.b == 7;
    EXPECT_EQ(b.kind, sensor_pair ? ContactKind::Trigger : ContactKind::Collision);
  }
}

// At 3 units a second for 2 s the body goes from x = -3 to 3, right across the sensor at 0. A
// contact reported anew on every overlapping frame would give far more than one entry.
TEST_F(PhysicsTest, ATriggerBeginsOnceWhileABodyPassesThrough) {
  BodyDef mover = box(BodyType::Dynamic, {-3, 0}, 1);
  mover.gravity_scale = 0.0f;
  mover.velocity = {3.0f, 0.0f};
  world->add(mover);
  world->add(box(BodyType::Static, {0, 0}, 2, true));
  frames(120);
  ASSERT_EQ(recorder.began.size(), 1u);
  EXPECT_EQ(recorder.began[0].kind, ContactKind::Trigger);
}

TEST_F(PhysicsTest, TemplatesStayOutOfTheWorldAndCopiesTakeTheirTags) {
  // The template lies on the static body, so if it took part in the world it would have touched it
  // and fallen within these frames.
  const BodyId pattern = world->add_template(box(BodyType::Dynamic, {0, 0}, 9, true));
  world->add(box(BodyType::Static, {0, 0}, 2));
  frames(10);
  EXPECT_TRUE(recorder.began.empty());
  EXPECT_EQ(world->position(pattern).y, 0.0f);
  const ShapeTag tags[] = {7};
  const BodyId copy = world->copy(pattern, {0.0f, 0.5f}, 0.0f, tags);
  frames(1);
  ASSERT_EQ(recorder.began.size(), 1u);
  // The copy's tag 7 and the static body's 2 make 9; had the copy kept the template's tag, the sum
  // would be 11.
  EXPECT_EQ(recorder.began[0].a + recorder.began[0].b, 9u);
  EXPECT_EQ(recorder.began[0].kind, ContactKind::Trigger);
  EXPECT_NE(world->position(copy).y, 0.5f);  // a live copy falls
}

TEST_F(PhysicsTest, TimedRemovalComesAtTheEndOfTheStepThatReachesIt) {
  // Kinematic, so gravity does not move it while the time runs.
  const BodyId pattern = world->add_template(box(BodyType::Kinematic, {0, 0}));
  const ShapeTag tags[] = {1};
  const BodyId copy = world->copy(pattern, {0, 0}, 0.0f, tags);
  world->remove_after(copy, 6.0);
  // 359 / 60 is about 5.98 s, just short of the 6 s asked for.
  frames(359);
  EXPECT_TRUE(world->exists(copy));
  EXPECT_TRUE(recorder.gone.empty());
  frames(1);  // 360 frames of 1/60 s are 6 s, whatever the rounding of their sum
  EXPECT_FALSE(world->exists(copy));
  EXPECT_EQ(recorder.gone, std::vector<BodyId>{copy});
}

TEST_F(PhysicsTest, ARotationMoveTurnsAtOnceAndKeepsNoSpin) {
  const BodyId body = world->add(box(BodyType::Dynamic, {0, 0}));
  world->rotate_to(body, 30.0f);
  EXPECT_NEAR(world->angle(body), 30.0f, 1e-4);
  // The body sits at the origin, so its local point (1, 0) lands at x = cos 30°, about 0.866. This
  // also shows that angles are given in degrees.
  const Vec2 corner = world->world_point(body, {1.0f, 0.0f});
  EXPECT_NEAR(corner.x, std::cos(30.0 * 3.14159265 / 180.0), 1e-5);
  // A turn made by giving the body a spin would carry on through these frames; the angle has to
  // stay where it was put.
  frames(10);
  EXPECT_NEAR(world->angle(body), 30.0f, 1e-4);
}

}  // namespace
}  // namespace homerig
