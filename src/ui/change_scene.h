#pragma once
// The navigation control: a tap shows the transition object and, one second later, opens the
// screen `Level`.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Idle until `ChangeLevel`; the screen change is asked for on every frame from the one where
// `timer` reaches 0 until it happens (at the end of that frame). A second tap during the wait
// starts the second over.
class ChangeScene : public Component {
 public:
  static void describe(Schema<ChangeScene>& s);
  void frame(float dt) override;
  void ChangeLevel();

  // So large that frame times never bring it to 0 (a float this big does not even change by dt).
  float timer = 100000000.0f;
  std::int32_t Level = 0;
  // Shown at the tap; a full-canvas panel with a background also keeps taps off the screen below
  // during the wait.
  ObjectRef Transition;
};

}  // namespace homerig
