#pragma once
// The screen changes of the start-up: the intro's timer, the start-up choice a later launch skips
// to, and the keys the intro leaves for the screens after it.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Its `timer` (seconds, set by the screen) runs down by the frame time; at 0 or less it asks for
// screen `change` on every frame until the change happens.
class ChangeSceneIntro : public Component {
 public:
  static void describe(Schema<ChangeSceneIntro>& s);
  void frame(float dt) override;

  std::int32_t change = 0;
  float timer = 0.0f;
};

// `Change` remembers the choice ("CheckResolution" 1, "Level" = `level_int`) and opens screen
// `level_int`. With `Check` 1, a later opening of its screen skips straight to the screen chosen
// earlier.
class ChangeResolutionSettings : public Component {
 public:
  static void describe(Schema<ChangeResolutionSettings>& s);
  void on_open() override;
  // Ours: keeps `Chosen` in step with the stored choice.
  void frame(float dt) override;
  void Change();

  std::int32_t Check = 0;
  std::int32_t level_int = 0;
  // Ours: shown while the stored start-up choice is this one's `level_int`, so the choice made
  // looks chosen; hidden otherwise.
  ObjectRef Chosen;
};

// When its screen opens: "resolution" = 0.
class SetResolution : public Component {
 public:
  static void describe(Schema<SetResolution>& s);
  void on_open() override;
};

// When its screen opens: "checkpoint" = 1, so the next home screen shows the summary.
class Checkpoint_Intro : public Component {
 public:
  static void describe(Schema<Checkpoint_Intro>& s);
  void on_open() override;
};

}  // namespace homerig
