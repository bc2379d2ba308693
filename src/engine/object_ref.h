#pragma once
// What a component holds to reach an object of its screen.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/screen_object.h"
#include "platform/services.h"
#include "wire/assert.h"

namespace homerig {

// Bodies are reached through their own header (engine/body_ref.h), which brings the physics
// values with it; a screen of no bodies never needs it.
class BodyRef;
class LiveBodies;

// A reference set from a screen file. A reference the file leaves out points nowhere: showing it,
// hiding it or writing its text does nothing and reading its text gives the empty text, as for an
// object nobody sees. Valid while the component's screen is open.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(ScreenObject* object, Animator* animator) : object_(object), animator_(animator) {}

  bool bound() const { return object_ != nullptr; }
  ScreenObject* get() const { return object_; }
  Animator* animator() const { return animator_; }

  void show() const { set_shown(true); }
  void hide() const { set_shown(false); }
  void set_shown(bool shown) const {
    if (object_) object_->set_shown(shown);
  }
  bool shown() const { return object_ && object_->shown(); }

  void set_text(std::string_view text) const {
    if (object_) object_->set_text(text);
  }
  const std::string& text() const;

  void set_fill(float fill) const {
    if (object_) object_->set_fill(fill);
  }
  void set_image(std::string_view image) const {
    if (object_) object_->set_image(image);
  }
  // Marks a control that can do nothing now; see ScreenObject::set_enabled.
  void set_enabled(bool enabled) const {
    if (object_) object_->set_enabled(enabled);
  }

  // Plays a named animation clip on the object (nothing when unbound).
  void play(std::string_view clip) const {
    if (object_ && animator_) animator_->play(object_->id(), clip);
  }
  void enable_animator() const {
    if (object_ && animator_) animator_->enable(object_->id());
  }

  // Runs `listener` after the object's own binding on every tap while the screen is open.
  void on_tap(std::function<void()> listener) const {
    if (object_) object_->tap_listeners.push_back(std::move(listener));
  }

 private:
  ScreenObject* object_ = nullptr;
  Animator* animator_ = nullptr;
};

// References whose schema kind also fixes what the object must be.
struct TextRef : ObjectRef {
  using ObjectRef::ObjectRef;
};
struct InputRef : ObjectRef {
  using ObjectRef::ObjectRef;
  // Typing (and a script's `type`) stops at `bytes`; text longer than that already in the field
  // is cut to it.
  void limit_bytes(std::size_t bytes) const {
    if (!get()) return;
    get()->set_max_bytes(bytes);
    get()->set_text(utf8_prefix(get()->text(), bytes));
  }
};
struct BarRef : ObjectRef {
  using ObjectRef::ObjectRef;
};
using RefList = std::vector<ObjectRef>;

// Points a body reference nowhere again, as a field the screen file left out.
void unbind_body(BodyRef& target);

// The live objects of an open screen by slot, to set reference fields from their definitions.
// Holds pointers to `objects`, `animator` and `bodies`, which must outlive it.
class SlotObjects {
 public:
  SlotObjects(const std::vector<ScreenObject*>& objects, Animator* animator,
              LiveBodies* bodies = nullptr)
      : objects_(&objects), animator_(animator), bodies_(bodies) {}

  ObjectRef ref(ObjectSlot slot) const {
    HOMERIG_ASSERT(slot.index < objects_->size(), "a slot past the open screen's objects");
    return ObjectRef((*objects_)[slot.index], animator_);
  }
  // Points `target` at the body in `slot` (defined with the bodies, engine/live_bodies.cpp).
  void bind_body(BodyRef& target, ObjectSlot slot) const;
  RefList refs(const std::vector<ObjectSlot>& slots) const {
    RefList out;
    out.reserve(slots.size());
    for (ObjectSlot slot : slots) out.push_back(ref(slot));
    return out;
  }

 private:
  const std::vector<ScreenObject*>* objects_;
  Animator* animator_;
  LiveBodies* bodies_;
};

}  // namespace homerig
