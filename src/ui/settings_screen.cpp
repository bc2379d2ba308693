/*
 * Keeps the switches in the store and their looks in step. A click writes the key and swaps the
 * looks at once; the frame pass reads the store back, which brings up the off looks for a choice
 * made earlier. The language clicks touch no marks: those follow at the next frame.
 */
#include "ui/settings_screen.h"

#include "engine/pref_store.h"
#include "wire/keys.h"

namespace homerig {

namespace {

// The screen opened after choosing English.
constexpr int kEnglishScreen = 4;

}  // namespace

void Settings::describe(Schema<Settings>& s) {
  s.field("Music_On", &Settings::Music_On)
      .field("Music_Off", &Settings::Music_Off)
      .field("Fx_On", &Settings::Fx_On)
      .field("Fx_Off", &Settings::Fx_Off)
      .field("En_Chosen", &Settings::En_Chosen)
      .field("Ru_Chosen", &Settings::Ru_Chosen);
  s.op("Click_Turn_Off_Music", &Settings::Click_Turn_Off_Music)
      .op("Click_Turn_On_Music", &Settings::Click_Turn_On_Music)
      .op("Click_Turn_Off_Fx", &Settings::Click_Turn_Off_Fx)
      .op("Click_Turn_On_Fx", &Settings::Click_Turn_On_Fx)
      .op("Change_to_Ru", &Settings::Change_to_Ru)
      .op("Change_to_En", &Settings::Change_to_En);
}

void Settings::frame(float) {
  const PrefStore& st = store();
  // With 0 stored neither look is touched here, so the turn-on click has to bring the on look back
  // itself.
  if (st.ReadInt(keys::kMusic) == 1) {
    Music_On.hide();
    Music_Off.show();
  }
  if (st.ReadInt(keys::kFx) == 1) {
    Fx_On.hide();
    Fx_Off.show();
  }
  // Anything but "ru" counts as English, so one mark is shown and the other hidden.
  const bool russian = st.ReadString(keys::kLanguage) == "ru";
  Ru_Chosen.set_shown(russian);
  En_Chosen.set_shown(!russian);
}

void Settings::Click_Turn_Off_Music() {
  store().WriteInt(keys::kMusic, 1);
  Music_On.hide();
  Music_Off.show();
}

void Settings::Click_Turn_On_Music() {
  store().WriteInt(keys::kMusic, 0);
  Music_Off.hide();
  Music_On.show();
}

void Settings::Click_Turn_Off_Fx() {
  store().WriteInt(keys::kFx, 1);
  Fx_On.hide();
  Fx_Off.show();
}

void Settings::Click_Turn_On_Fx() {
  store().WriteInt(keys::kFx, 0);
  Fx_Off.hide();
  Fx_On.show();
}

void Settings::Change_to_Ru() { store().WriteString(keys::kLanguage, "ru"); }

void Settings::Change_to_En() {
  // Stored before the screen change, so the screen opened next finds the new language.
  store().WriteString(keys::kLanguage, "en");
  open_screen(kEnglishScreen);
}

}  // namespace homerig
