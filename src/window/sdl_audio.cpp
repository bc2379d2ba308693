/*
 * Turns requests to play a clip into voices that SDL's audio thread sums into the device buffer.
 * play_once() gets decoded samples from the clip cache, loading them on first use, and adds a
 * voice; the callback then advances each voice until it ends or is replaced. The voice list is the
 * state both threads share, and SDL holds the device lock while the callback runs, so the frame
 * thread takes that lock around every access.
 */
#include "window/sdl_audio.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>

#include "window/alsa_messages.h"
#include "wire/index.h"

namespace homerig {

namespace {

constexpr int kChannels = 2;
constexpr std::size_t kMaxVoices = 32;

}  // namespace

SdlAudio::SdlAudio(std::string sounds_dir, DebugLog* log) : dir_(std::move(sounds_dir)) {
  route_alsa_messages(log);
  open_device();
  stop_routing_alsa_messages();
  if (device_ == 0 && log) log->line(std::string("sound: no audio device: ") + SDL_GetError());
}

void SdlAudio::open_device() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = 1024;
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  // With no changes allowed SDL converts to the wanted format itself, so spec_ keeps the rate
  // asked for and load() can convert clips to it once.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, 0);
  if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::shared_ptr<const std::vector<float>> SdlAudio::load(std::string_view clip) {
  const std::string name(clip);
  if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  std::shared_ptr<const std::vector<float>> result;
  // Clip names come from screen files: a name that leaves the folder is not a clip.
  const bool plain = !name.empty() && name.find('/') == std::string::npos && name != "..";
  const std::string path = dir_ + "/" + name + ".wav";
  SDL_AudioSpec file_spec{};
  Uint8* data = nullptr;
  Uint32 length = 0;
  if (plain && std::filesystem::exists(path) &&
      SDL_LoadWAV(path.c_str(), &file_spec, &data, &length) != nullptr) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, file_spec.format, file_spec.channels, file_spec.freq, AUDIO_F32SYS,
                          kChannels, spec_.freq) >= 0) {
      // SDL converts in place and may need more room than the input: 1000 bytes with a len_mult of
      // 4 need a 4000-byte buffer. len_cvt then tells how many of those bytes are the result.
      std::vector<Uint8> buffer(std::size_t{length} * index_of(std::max(1, cvt.len_mult)));
      std::memcpy(buffer.data(), data, length);
      cvt.buf = buffer.data();
      cvt.len = static_cast<int>(length);
      if (SDL_ConvertAudio(&cvt) == 0) {
        auto samples = std::make_shared<std::vector<float>>(index_of(cvt.len_cvt) / sizeof(float));
        std::memcpy(samples->data(), buffer.data(), samples->size() * sizeof(float));
        result = std::move(samples);
      }
    }
    SDL_FreeWAV(data);
  }
  // A failed load is kept as null, so a missing file is not looked for again.
  clips_.emplace(name, result);
  return result;
}

void SdlAudio::play_once(std::string_view source, std::string_view clip) {
  if (device_ == 0) return;
  const bool music = source == "music";
  if (music) {
    music_asked_ = true;
    // The flag is set before this return, so asking for the music already playing keeps it through
    // the next screen_opened().
    if (!music_clip_.empty() && music_clip_ == clip) return;
  }
  auto samples = load(clip);
  if (!samples || samples->empty()) return;
  SDL_LockAudioDevice(device_);
  if (music) std::erase_if(voices_, [](const Voice& v) { return v.loop; });
  if (voices_.size() < kMaxVoices) voices_.push_back(Voice{std::move(samples), 0, music});
  SDL_UnlockAudioDevice(device_);
  if (music) music_clip_ = std::string(clip);
}

bool SdlAudio::sounding() {
  if (device_ == 0) return false;
  SDL_LockAudioDevice(device_);
  const bool any = !voices_.empty();
  SDL_UnlockAudioDevice(device_);
  return any;
}

void SdlAudio::screen_opened() {
  const bool asked = std::exchange(music_asked_, false);
  if (asked || music_clip_.empty() || device_ == 0) return;
  SDL_LockAudioDevice(device_);
  std::erase_if(voices_, [](const Voice& v) { return v.loop; });
  SDL_UnlockAudioDevice(device_);
  music_clip_.clear();
}

void SdlAudio::callback(void* self, Uint8* stream, int length) {
  auto* out = reinterpret_cast<float*>(stream);
  // The length is in bytes: 8192 bytes are 1024 frames of two 4-byte floats.
  const int frames = length / static_cast<int>(sizeof(float) * kChannels);
  // mix() adds to what the buffer holds, so it has to start silent.
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * kChannels, 0.0f);
  static_cast<SdlAudio*>(self)->mix(out, frames);
}

void SdlAudio::mix(float* out, int frames) {
  const std::size_t wanted = static_cast<std::size_t>(frames) * kChannels;
  for (Voice& v : voices_) {
    const std::vector<float>& s = *v.samples;
    for (std::size_t i = 0; i < wanted; ++i) {
      if (v.position >= s.size()) {
        if (!v.loop) break;
        // play_once() refuses empty clips, so there is a first sample to go back to.
        v.position = 0;
      }
      out[i] = std::clamp(out[i] + s[v.position++], -1.0f, 1.0f);
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
}

}  // namespace homerig
