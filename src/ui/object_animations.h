#pragma once
// Small components that show, hide and animate one object of their screen.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// `True` shows `Object`. `False` switches on the animator of `Object_With_Anim` (its closing
// animation) and hides `Object` one second later, once per `False`; until then the timer waits
// at 100000000 seconds.
class TurnActive : public Component {
 public:
  static void describe(Schema<TurnActive>& s);
  void frame(float dt) override;
  void True();
  void False();

  float timer = kIdle;
  ObjectRef Object;
  ObjectRef Object_With_Anim;

 private:
  static constexpr float kIdle = 100000000.0f;
};

// When its screen opens, and at every `Plus`: plays the clip `animation_name` on `Object`.
class PlayOnObject : public Component {
 public:
  void on_open() override { Plus(); }
  void Plus() { Object.play(animation_name); }

  std::string animation_name;
  ObjectRef Object;

 protected:
  template <class T>
  static void describe_fields(Schema<T>& s) {
    s.field("animation_name", &T::animation_name).field("Object", &T::Object);
    s.op("Plus", &T::Plus);
  }
};

class Animation_On : public PlayOnObject {
 public:
  static void describe(Schema<Animation_On>& s) { describe_fields(s); }
  Animation_On() { animation_name = "Animation_On"; }
};

class Animation_Off : public PlayOnObject {
 public:
  static void describe(Schema<Animation_Off>& s) { describe_fields(s); }
  Animation_Off() { animation_name = "Animation_Off"; }
};

// When its screen opens: switches on the animator of `Object`.
class Home_Scene_Animation : public Component {
 public:
  static void describe(Schema<Home_Scene_Animation>& s);
  void on_open() override;

  ObjectRef Object;
};

// Hides `Object` when its screen opens; its `timer` (seconds, set by the screen) runs down, and
// from the frame it is used up on, `Plus` shows `Object` every frame. `Plus` bound to a control
// shows it at once.
class On_Object_In : public Component {
 public:
  static void describe(Schema<On_Object_In>& s);
  void on_open() override;
  void frame(float dt) override;
  void Plus();

  float timer = 0.0f;
  ObjectRef Object;
};

}  // namespace homerig
