#pragma once
// A screen's music.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When its screen opens, with the music on ("music" 0, or no key): plays `Clip` on its audio
// source. The window keeps one piece of music going across screens that ask for the same clip
// and lets it stop at a screen that asks for none (src/platform/sdl/sdl_audio.h).
class Music : public Component {
 public:
  static void describe(Schema<Music>& s);
  void on_open() override;

  std::string Clip;
  std::string Source = "music";
};

}  // namespace homerig
