#pragma once
// The settings screen's controls: music and sound effects on and off, the language.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The switches store "music" and "fx" (1 = off) and swap each one's on and off looks; every frame
// the off looks are shown for what is off, and the on looks left as they are. A music switch is
// heard at the next opening of a screen with a `Music` component (the music playing goes on until
// then). `Change_to_Ru` stores "ru" and stays; `Change_to_En` stores "en" and opens screen 4. The
// screens' texts follow "language" from the next screen opening. Ours: every frame `Ru_Chosen` is
// shown while "language" is "ru" and `En_Chosen` otherwise (English is what the texts are read in
// until a language is chosen), so the language in use looks chosen.
class Settings : public Component {
 public:
  static void describe(Schema<Settings>& s);
  void frame(float dt) override;

  void Click_Turn_Off_Music();
  void Click_Turn_On_Music();
  void Click_Turn_Off_Fx();
  void Click_Turn_On_Fx();
  void Change_to_Ru();
  void Change_to_En();

  ObjectRef Music_On;
  ObjectRef Music_Off;
  ObjectRef Fx_On;
  ObjectRef Fx_Off;
  ObjectRef En_Chosen;
  ObjectRef Ru_Chosen;
};

}  // namespace homerig
