/*
 * Passes the reads and moves made through a body reference on to the screen's live bodies, with
 * the object pointer as the key. Reads go through one helper that yields nothing for an unbound
 * reference, which turns into zero values; moves check bound() and do nothing when it fails.
 */
#include "platform/body_ref.h"

#include "platform/live_bodies.h"
#include "platform/object_ref.h"

namespace homerig {

namespace {
std::optional<BodyState> state_of(const ScreenObject* object, const LiveBodies* bodies) {
  if (!object || !bodies) return std::nullopt;
  return bodies->state(object);
}
}  // namespace

Vec2 BodyRef::position() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->position : Vec2{};
}

Vec2 BodyRef::velocity() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->velocity : Vec2{};
}

float BodyRef::angle() const {
  const auto s = state_of(object_, bodies_);
  return s ? s->angle : 0.0f;
}

void BodyRef::set_position(Vec2 position) const {
  if (bound()) bodies_->set_position(object_, position);
}

void BodyRef::apply_impulse(Vec2 impulse) const {
  if (bound()) bodies_->apply_impulse(object_, impulse);
}

void BodyRef::rotate_to(float degrees) const {
  if (bound()) bodies_->rotate_to(object_, degrees);
}

void BodyRef::remove_after(double seconds) const {
  if (bound()) bodies_->remove_after(object_, seconds);
}

void BodyRef::on_contact(const void* owner,
                         std::function<void(const BodyContact&)> listener) const {
  if (bound()) bodies_->listen(object_, owner, std::move(listener));
}

ScreenObject* BodyRef::spawn(const ObjectRef& pattern, Vec2 position) const {
  // Only the bodies and the pattern must be there: object_ may be null, as the copy's place comes
  // from `position` alone.
  if (!bodies_ || !pattern.bound()) return nullptr;
  return bodies_->spawn(pattern.get(), position);
}

}  // namespace homerig
