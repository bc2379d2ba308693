/*
 * Moves the player through the start-up screens and stores what later ones read. `Change` writes a
 * flag and a screen number; the chosen mark and the skip at opening both depend on that pair.
 */
#include "ui/transitions.h"

#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

void ChangeSceneIntro::describe(Schema<ChangeSceneIntro>& s) {
  s.field("change", &ChangeSceneIntro::change).field("timer", &ChangeSceneIntro::timer);
}

void ChangeSceneIntro::frame(float dt) {
  timer -= dt;
  // The timer is not reset, so the request repeats; one left at its default 0 asks on the first
  // frame.
  if (timer <= 0.0f) open_screen(change);
}

void ChangeResolutionSettings::describe(Schema<ChangeResolutionSettings>& s) {
  s.field("Check", &ChangeResolutionSettings::Check)
      .field("level_int", &ChangeResolutionSettings::level_int)
      .field("Chosen", &ChangeResolutionSettings::Chosen);
  s.op("Change", &ChangeResolutionSettings::Change);
}

void ChangeResolutionSettings::frame(float) {
  const PrefStore& st = store();
  Chosen.set_shown(st.ReadInt(keys::kCheckResolution) == 1 &&
                   st.ReadInt(keys::kLevel) == level_int);
}

void ChangeResolutionSettings::on_open() {
  // With `Check` 0 the screen stays open despite a stored choice, so another can be made there.
  if (Check == 1 && store().ReadInt(keys::kCheckResolution) == 1)
    open_screen(store().ReadInt(keys::kLevel));
}

void ChangeResolutionSettings::Change() {
  store().WriteInt(keys::kCheckResolution, 1);
  store().WriteInt(keys::kLevel, level_int);
  open_screen(level_int);
}

void SetResolution::describe(Schema<SetResolution>&) {}

void SetResolution::on_open() { store().WriteInt(keys::kResolution, 0); }

void Checkpoint_Intro::describe(Schema<Checkpoint_Intro>&) {}

void Checkpoint_Intro::on_open() { store().WriteInt(keys::kCheckpoint, 1); }

}  // namespace homerig
