/*
 * Binds the control and runs its countdown; one test in frame serves both idling and waiting,
 * since only the timer's value tells them apart.
 */
#include "ui/change_scene.h"

namespace homerig {

void ChangeScene::describe(Schema<ChangeScene>& s) {
  s.field("timer", &ChangeScene::timer)
      .field("Level", &ChangeScene::Level)
      .field("Transition", &ChangeScene::Transition);
  s.op("ChangeLevel", &ChangeScene::ChangeLevel);
}

void ChangeScene::ChangeLevel() {
  Transition.show();
  timer = 1.0f;
}

void ChangeScene::frame(float dt) {
  timer -= dt;
  if (timer <= 0.0f) open_screen(Level);
}

}  // namespace homerig
