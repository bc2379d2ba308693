#pragma once
// Sound through SDL audio: clips are WAV files under <assets>/sounds/<clip>.wav, mixed in SDL's
// audio thread.
//
// - A clip plays once on its source; several may sound at once and are summed (clipped to
//   full scale). The source named "music" is the exception: its clip loops, a different one
//   replaces it and the same one goes on. The music belongs to the screens that ask for it: the
//   runtime calls screen_opened() whenever a screen has opened, and music that no screen asked for
//   since the last call stops (a switched-off music is heard no more from the next screen on).
// - A missing or unreadable clip plays nothing, and so does every clip when no audio device can be
//   opened (a headless machine): sound is never an error. Why it cannot, and what the sound
//   library said while it tried, go to the debug log, not the terminal.
// - play_once() belongs to the frame thread; clips are decoded there on first use and kept.

#include <SDL.h>

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/services.h"

namespace homerig {

class SdlAudio final : public Audio {
 public:
  // `log` (may be null) must outlive the constructor only.
  SdlAudio(std::string sounds_dir, DebugLog* log);
  // Closes the device (stopping the audio thread) before the clips are freed.
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play_once(std::string_view source, std::string_view clip) override;
  bool has_device() const { return device_ != 0; }
  // Whether a clip or the music is sounding now (the browser host lets its audio rest when not).
  bool sounding();
  // A screen has opened (after its components' on_open ran): stops the music unless a screen
  // asked for it since the last call.
  void screen_opened() override;

 private:
  void open_device();
  struct Voice {
    std::shared_ptr<const std::vector<float>> samples;  // interleaved stereo at the device rate
    std::size_t position = 0;
    bool loop = false;
  };
  static void callback(void* self, Uint8* stream, int length);
  void mix(float* out, int frames);
  std::shared_ptr<const std::vector<float>> load(std::string_view clip);

  std::string dir_;
  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec spec_{};
  std::unordered_map<std::string, std::shared_ptr<const std::vector<float>>> clips_;
  std::vector<Voice> voices_;  // touched under the device lock only
  std::string music_clip_;     // the looping music, empty when none
  bool music_asked_ = false;   // since the last screen_opened()
};

}  // namespace homerig
