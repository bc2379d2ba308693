/*
 * Simulates boxes on Box2D and reports what happened through one listener. Bodies are known by ids
 * in a map whose entries hold either a live b2Body or, for a template, just a definition that
 * copy() builds bodies from. step() advances the world in equal sub-steps while BeginContact
 * gathers contacts; once the sub-steps are over it removes the bodies whose time has come, then
 * tells the listener of the contacts and after them of the removals. Listeners therefore run
 * outside the Box2D step and may change the world.
 */
#include "platform/box2d/box2d_physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <numbers>
#include <vector>

#include "wire/assert.h"

namespace homerig {

namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Removal times are sums of float frame times: 360 frames of 1/60 s must reach 6 s.
constexpr double kTimeSlack = 1e-9;

float radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }
float degrees(float radians) { return radians * 180.0f / std::numbers::pi_v<float>; }
b2Vec2 to_b2(Vec2 v) { return {v.x, v.y}; }
Vec2 from_b2(const b2Vec2& v) { return {v.x, v.y}; }

b2BodyType to_b2(BodyType type) {
  switch (type) {
    case BodyType::Static:
      return b2_staticBody;
    case BodyType::Kinematic:
      return b2_kinematicBody;
    case BodyType::Dynamic:
      return b2_dynamicBody;
  }
  return b2_staticBody;
}

// The equal sub-steps a frame of dt seconds is cut into.
int sub_steps(float dt) {
  // The slack keeps 1/60 s at two sub-steps despite its rounding.
  const double n = std::ceil(static_cast<double>(dt) / kMaxSubStep - 1e-4);
  // A positive frame gets at least one sub-step. Past kMaxSubSteps the count stops growing and
  // step() makes each sub-step longer instead, so the whole dt is still simulated.
  return static_cast<int>(std::clamp(n, 1.0, static_cast<double>(kMaxSubSteps)));
}

class Box2dWorld final : public PhysicsWorld, private b2ContactListener {
 public:
  Box2dWorld() : world_(to_b2(kGravity)) {
    world_.SetAllowSleeping(false);
    // Sub-steps of 1/120 s move the game's bodies a fraction of their size: no tunnelling to
    // guard against, and no time-of-impact pass to pay for.
    world_.SetContinuousPhysics(false);
    world_.SetContactListener(this);
  }
  // Members are destroyed in reverse order, began_ before world_, so the world must let go of this
  // listener first.
  ~Box2dWorld() override { world_.SetContactListener(nullptr); }

  void set_listener(PhysicsListener* listener) override { listener_ = listener; }

  BodyId add(const BodyDef& def) override {
    const BodyId id = next_id_++;
    bodies_[id].body = make_body(def, def.position, def.angle, {});
    return id;
  }

  // Keeps the definition only: without a b2Body a template neither moves nor touches anything.
  BodyId add_template(const BodyDef& def) override {
    const BodyId id = next_id_++;
    bodies_[id].pattern = def;
    return id;
  }

  BodyId copy(BodyId of_template, Vec2 position, float angle,
              std::span<const ShapeTag> tags) override {
    const Entry& t = entry(of_template);
    HOMERIG_ASSERT(!t.body, "a copy of a body that is no template");
    HOMERIG_ASSERT(tags.size() == t.pattern.shapes.size(), "a copy needs one tag per shape");
    const BodyId id = next_id_++;
    const BodyDef pattern = t.pattern;  // the map may grow below
    bodies_[id].body = make_body(pattern, position, angle, tags);
    return id;
  }

  void remove_after(BodyId body, double seconds) override {
    // Stored as a point in game time: 3 seconds asked for at time 2 gives 5. A later call replaces
    // an earlier one.
    entry(body).remove_at = time_ + seconds;
  }

  void remove(BodyId body) override {
    auto it = bodies_.find(body);
    // An id already gone is ignored here, while the other calls that take an id stop at the assert
    // in entry().
    if (it == bodies_.end()) return;
    if (it->second.body) world_.DestroyBody(it->second.body);
    bodies_.erase(it);
  }

  bool exists(BodyId body) const override { return bodies_.count(body) != 0; }

  Vec2 position(BodyId body) const override {
    const Entry& e = entry(body);
    return e.body ? from_b2(e.body->GetPosition()) : e.pattern.position;
  }
  Vec2 velocity(BodyId body) const override {
    const Entry& e = entry(body);
    return e.body ? from_b2(e.body->GetLinearVelocity()) : e.pattern.velocity;
  }
  float angle(BodyId body) const override {
    const Entry& e = entry(body);
    return e.body ? degrees(e.body->GetAngle()) : e.pattern.angle;
  }
  Vec2 world_point(BodyId body, Vec2 local) const override {
    const Entry& e = entry(body);
    if (e.body) return from_b2(e.body->GetWorldPoint(to_b2(local)));
    // A template has no b2Body to ask, so the transform is built from its definition: at position
    // (2, 3) and angle 90, the local point (1, 0) comes out at (2, 4).
    const b2Transform t(to_b2(e.pattern.position), b2Rot(radians(e.pattern.angle)));
    return from_b2(b2Mul(t, to_b2(local)));
  }

  void set_position(BodyId body, Vec2 position) override {
    // A teleport keeps the angle and the velocities. For a template live() is null and this, like
    // the other moves, does nothing.
    if (b2Body* b = live(body)) b->SetTransform(to_b2(position), b->GetAngle());
  }
  void set_velocity(BodyId body, Vec2 velocity) override {
    if (b2Body* b = live(body)) b->SetLinearVelocity(to_b2(velocity));
  }
  void apply_impulse(BodyId body, Vec2 impulse) override {
    // Applied at the centre of mass, so it changes the velocity by impulse / mass and adds no
    // spin.
    if (b2Body* b = live(body)) b->ApplyLinearImpulseToCenter(to_b2(impulse), true);
  }
  void rotate_to(BodyId body, float angle) override {
    if (b2Body* b = live(body)) {
      b->SetTransform(b->GetPosition(), radians(angle));
      // Without this an earlier spin would carry the body on past the angle just set.
      b->SetAngularVelocity(0.0f);
    }
  }

  void step(float dt) override {
    // Written as a negation so that a NaN dt is turned away along with zero and negative ones.
    if (!(dt > 0.0f)) return;
    const int n = sub_steps(dt);
    const float h = dt / static_cast<float>(n);
    for (int i = 0; i < n; ++i) world_.Step(h, kVelocityIterations, kPositionIterations);
    time_ += dt;
    // The ids are gathered first because remove() erases from the map this loop walks.
    std::vector<BodyId> due;
    for (const auto& [id, e] : bodies_)
      if (e.remove_at <= time_ + kTimeSlack) due.push_back(id);
    for (BodyId id : due) remove(id);
    // Taken out first: a listener may step nothing, but it may add bodies that touch at once.
    std::vector<Began> began;
    began.swap(began_);
    // The swap comes before this return, so contacts of a world without a listener are dropped
    // instead of piling up for a later one.
    if (!listener_) return;
    // The due bodies are already out of the world here, yet contacts they began in this frame are
    // still reported, ahead of their removed() call.
    for (const Began& b : began) listener_->begin_contact(b.a, b.b, b.kind);
    for (BodyId id : due) listener_->removed(id);
  }

  double time() const override { return time_; }

 private:
  struct Entry {
    b2Body* body = nullptr;  // null for a template
    BodyDef pattern;         // a template's definition
    // Infinity means no timer: it never compares as due in step().
    double remove_at = std::numeric_limits<double>::infinity();
  };
  struct Began {
    ShapeTag a, b;
    ContactKind kind;
  };

  const Entry& entry(BodyId body) const {
    auto it = bodies_.find(body);
    HOMERIG_ASSERT(it != bodies_.end(), "a body the world does not hold");
    return it->second;
  }
  Entry& entry(BodyId body) {
    return const_cast<Entry&>(static_cast<const Box2dWorld&>(*this).entry(body));
  }
  b2Body* live(BodyId body) { return entry(body).body; }

  // `tags` replaces the shapes' own tags when not empty.
  b2Body* make_body(const BodyDef& def, Vec2 position, float angle,
                    std::span<const ShapeTag> tags) {
    b2BodyDef bd;
    bd.type = to_b2(def.type);
    bd.position = to_b2(position);
    bd.angle = radians(angle);
    bd.linearVelocity = to_b2(def.velocity);
    bd.gravityScale = def.gravity_scale;
    b2Body* body = world_.CreateBody(&bd);
    float mass = 0.0f;
    for (std::size_t i = 0; i < def.shapes.size(); ++i) {
      const ShapeDef& s = def.shapes[i];
      b2PolygonShape box;
      // SetAsBox takes half sizes: a box 2 wide and 1 high is passed as 1 and 0.5.
      box.SetAsBox(s.size.x * 0.5f, s.size.y * 0.5f, to_b2(s.offset), 0.0f);
      b2FixtureDef fd;
      fd.shape = &box;
      // Box2D derives mass from density times area: mass 3 on a 2 by 0.5 box needs density 3.
      fd.density = s.mass / (s.size.x * s.size.y);
      fd.isSensor = s.sensor;
      // The tag travels in the fixture's user data and is read back in BeginContact.
      fd.userData.pointer = static_cast<std::uintptr_t>(tags.empty() ? s.tag : tags[i]);
      body->CreateFixture(&fd);
      mass += s.mass;
    }
    // Densities times areas miss the masses by a rounding: set them exactly, so an impulse of
    // (v - vy) on a body of mass 1 gives exactly v.
    if (def.type == BodyType::Dynamic && mass > 0.0f) {
      b2MassData md;
      body->GetMassData(&md);
      if (md.mass > 0.0f) {
        // The inertia is scaled by the same factor as the mass, so the body's resistance to
        // turning stays in proportion; the centre of mass is left alone.
        md.I *= mass / md.mass;
        md.mass = mass;
        body->SetMassData(&md);
      }
    }
    return body;
  }

  // Runs inside world_.Step(), when the world is locked and bodies can't be created or destroyed,
  // so it only records. The tags are copied out because the fixtures may be gone when step()
  // reports them.
  void BeginContact(b2Contact* contact) override {
    b2Fixture* a = contact->GetFixtureA();
    b2Fixture* b = contact->GetFixtureB();
    const ContactKind kind =
        a->IsSensor() || b->IsSensor() ? ContactKind::Trigger : ContactKind::Collision;
    began_.push_back({static_cast<ShapeTag>(a->GetUserData().pointer),
                      static_cast<ShapeTag>(b->GetUserData().pointer), kind});
  }

  b2World world_;
  PhysicsListener* listener_ = nullptr;
  std::map<BodyId, Entry> bodies_;  // ordered: timed removals are reported by id
  // Counts up and is never set back, so the id of a removed body isn't handed to a new one.
  BodyId next_id_ = 1;
  double time_ = 0.0;
  std::vector<Began> began_;
};

}  // namespace

std::unique_ptr<PhysicsWorld> Box2dPhysics::make_world() { return std::make_unique<Box2dWorld>(); }

}  // namespace homerig
