#pragma once
// What a component holds to reach a body of its screen: its position, velocity and angle, the
// moves it may make, its contacts, and the copies of templates made beside it.

#include <functional>
#include <optional>

#include "engine/screen_object.h"
#include "platform/physics_types.h"

namespace homerig {

class LiveBodies;
class ObjectRef;

// A contact as the listener of one of the two bodies hears it.
struct BodyContact {
  ScreenObject* other = nullptr;  // the body touched
  ContactKind kind = ContactKind::Collision;
};

// Set from a body reference of a screen file. A reference the file leaves out points nowhere: it
// reads as a body at rest at the origin and every move does nothing. Valid while the component's
// screen is open (a copy's reference: while the copy lives).
class BodyRef {
 public:
  BodyRef() = default;
  BodyRef(ScreenObject* object, LiveBodies* bodies) : object_(object), bodies_(bodies) {}

  bool bound() const { return object_ != nullptr && bodies_ != nullptr; }
  ScreenObject* get() const { return object_; }

  Vec2 position() const;
  Vec2 velocity() const;
  float angle() const;  // degrees, counter-clockwise

  // A part of a body moves its whole body.
  void set_position(Vec2 position) const;
  void apply_impulse(Vec2 impulse) const;
  void rotate_to(float degrees) const;
  // Removes the copy this body belongs to, its objects and its components, `seconds` of game time
  // from now. Nothing for a body that is no copy.
  void remove_after(double seconds) const;

  // Runs `listener` at every contact of this body (the engine's or a script's `contact`), until
  // `owner` (the listening component) is destroyed with its copy or its screen.
  void on_contact(const void* owner, std::function<void(const BodyContact&)> listener) const;

  // A copy of the template `pattern` at `position`, made on this body's screen; the copy's
  // components have run on_open() when it returns. nullptr when `pattern` is no template.
  ScreenObject* spawn(const ObjectRef& pattern, Vec2 position) const;

 private:
  ScreenObject* object_ = nullptr;
  LiveBodies* bodies_ = nullptr;
};

}  // namespace homerig
