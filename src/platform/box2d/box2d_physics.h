#pragma once
// The physics engine on Box2D 2.4: every PhysicsWorld is one b2World under kGravity, bodies of box
// fixtures with their mass set exactly, sleeping off (a body teleported next to a resting one must
// still touch it). The same implementation serves the window and the headless hosts.
//
// Supports: static, kinematic and dynamic bodies, sensors, gravity scale, impulses, teleports,
// rotation moves, templates and copies, timed removal. Does not support: joints, circles,
// friction or restitution settings (Box2D's defaults), continuous collision of fast bodies.

#include "platform/physics.h"

namespace homerig {

class Box2dPhysics final : public Physics {
 public:
  std::unique_ptr<PhysicsWorld> make_world() override;
};

}  // namespace homerig
