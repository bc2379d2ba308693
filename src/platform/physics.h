#pragma once
// The 2D physics engine as the logic sees it: a world of bodies made of boxes, under gravity, with
// impulses, collisions and trigger contacts, templates kept only to be copied, and bodies removed
// after a time. The world moves only when step() is called, by the frame's dt cut into equal
// sub-steps of at most kMaxSubStep, so the same frames give the same positions on every run.
//
// The implementation lives in src/platform/box2d/; nothing above the platform includes it.
// Frame thread only.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/physics_types.h"

namespace homerig {

inline constexpr Vec2 kGravity{0.0f, -9.81f};
inline constexpr float kMaxSubStep = 1.0f / 120.0f;
// A frame of many seconds takes this many sub-steps at most; they then grow beyond kMaxSubStep.
inline constexpr int kMaxSubSteps = 3600;

// Names a shape in contact reports. Chosen by whoever adds the body; the world only hands it back.
using ShapeTag = std::uint32_t;

// One box of a body, in the body's own frame: `offset` is the box's centre from the body's origin.
struct ShapeDef {
  ShapeTag tag = 0;
  Vec2 offset;
  Vec2 size{1.0f, 1.0f};  // both sides more than 0
  float mass = 1.0f;      // counts on dynamic bodies only
  bool sensor = false;
};

struct BodyDef {
  BodyType type = BodyType::Static;
  Vec2 position;
  float angle = 0.0f;  // degrees, counter-clockwise
  Vec2 velocity;
  float gravity_scale = 1.0f;
  // May be empty: the body then touches nothing. A dynamic body weighs the sum of its shapes.
  std::vector<ShapeDef> shapes;
};

using BodyId = std::uint32_t;

// What a step found. Owned by the world's user, who keeps it alive as long as the world.
class PhysicsListener {
 public:
  virtual ~PhysicsListener() = default;
  // Two shapes began to touch. Called after the step's sub-steps, in the order the engine found the
  // contacts, while the world is not locked: the listener may add, copy, move and remove bodies.
  // A contact of a body removed by an earlier report of the same step is still reported.
  virtual void begin_contact(ShapeTag a, ShapeTag b, ContactKind kind) = 0;
  // A body whose time (remove_after) has come is gone; called after the step's contacts.
  virtual void removed(BodyId body) = 0;
};

class PhysicsWorld {
 public:
  virtual ~PhysicsWorld() = default;

  // `listener` may be null (nothing is reported).
  virtual void set_listener(PhysicsListener* listener) = 0;

  virtual BodyId add(const BodyDef& def) = 0;
  // Kept as the pattern of copy(), never simulated: it touches nothing and never moves.
  virtual BodyId add_template(const BodyDef& def) = 0;
  // A live body made as the template is, at `position` and `angle` (degrees), its shapes tagged
  // with `tags`, one per shape of the template, in order. The template must exist.
  virtual BodyId copy(BodyId of_template, Vec2 position, float angle,
                      std::span<const ShapeTag> tags) = 0;
  // The body goes at the end of the first step after which `seconds` more of world time have
  // passed (the listener hears of it then). A later call replaces the time.
  virtual void remove_after(BodyId body, double seconds) = 0;
  // Now, without a report. Ids are never reused.
  virtual void remove(BodyId body) = 0;
  virtual bool exists(BodyId body) const = 0;

  // Of an existing body (a template gives its definition's values).
  virtual Vec2 position(BodyId body) const = 0;
  virtual Vec2 velocity(BodyId body) const = 0;
  virtual float angle(BodyId body) const = 0;  // degrees, counter-clockwise
  // Where a point given in the body's frame is in the world.
  virtual Vec2 world_point(BodyId body, Vec2 local) const = 0;

  // Moves the body there at once, keeping its velocity.
  virtual void set_position(BodyId body, Vec2 position) = 0;
  virtual void set_velocity(BodyId body, Vec2 velocity) = 0;
  // At the centre of mass: the velocity changes at once by impulse / mass (dynamic bodies only).
  virtual void apply_impulse(BodyId body, Vec2 impulse) = 0;
  // Turns the body to the angle at once; it keeps no spin.
  virtual void rotate_to(BodyId body, float degrees) = 0;

  // Moves the world on by dt seconds (nothing for dt <= 0), then reports what happened.
  virtual void step(float dt) = 0;
  // The sum of every step's dt.
  virtual double time() const = 0;
};

// Makes worlds; a platform service of the Context, owned by the host.
class Physics {
 public:
  virtual ~Physics() = default;
  // An empty world under kGravity.
  virtual std::unique_ptr<PhysicsWorld> make_world() = 0;
};

}  // namespace homerig
