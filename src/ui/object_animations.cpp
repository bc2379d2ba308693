/*
 * Shows, hides or animates an object, at once or after a countdown. The two countdowns end
 * differently: TurnActive puts its timer back to idle and so hides once, while On_Object_In leaves
 * its timer used up and shows its object again on every frame.
 */
#include "ui/object_animations.h"

namespace homerig {

void TurnActive::describe(Schema<TurnActive>& s) {
  s.field("timer", &TurnActive::timer)
      .field("Object", &TurnActive::Object)
      .field("Object_With_Anim", &TurnActive::Object_With_Anim);
  s.op("True", &TurnActive::True).op("False", &TurnActive::False);
}

void TurnActive::frame(float dt) {
  timer -= dt;
  if (timer > 0.0f) return;
  Object.hide();
  // Once: idle again, so a later True keeps the object shown.
  timer = kIdle;
}

void TurnActive::True() { Object.show(); }

void TurnActive::False() {
  Object_With_Anim.enable_animator();
  // Another False during the wait starts the second over.
  timer = 1.0f;
}

void Home_Scene_Animation::describe(Schema<Home_Scene_Animation>& s) {
  s.field("Object", &Home_Scene_Animation::Object);
}

void Home_Scene_Animation::on_open() { Object.enable_animator(); }

void On_Object_In::describe(Schema<On_Object_In>& s) {
  s.field("timer", &On_Object_In::timer).field("Object", &On_Object_In::Object);
  s.op("Plus", &On_Object_In::Plus);
}

void On_Object_In::on_open() { Object.hide(); }

void On_Object_In::frame(float dt) {
  timer -= dt;
  if (timer <= 0.0f) Plus();
}

void On_Object_In::Plus() { Object.show(); }

}  // namespace homerig
