#include "web/page_loop.h"

#include <SDL.h>
#include <emscripten/emscripten.h>
#include <imgui.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "web/browser_calls.h"
#include "window/canvas_view.h"
#include "window/tap_target.h"

namespace homerig {
namespace {

PageLoop* g_loop = nullptr;

// SDL text events carry up to 31 bytes: longer text goes in pieces cut between UTF-8 characters.
constexpr std::size_t kTextPiece = sizeof(SDL_TextInputEvent::text) - 1;

// Quiet for this long, the page's audio rests until the next clip.
constexpr double kAudioRestSeconds = 1.0;

}  // namespace

PageLoop::PageLoop(GameWindow& window, Runtime& runtime, PrefStore& store, SdlAudio& audio)
    : window_(window), runtime_(runtime), store_(store), audio_(audio), play_(window, runtime) {
  g_loop = this;
}

PageLoop::~PageLoop() {
  if (g_loop == this) g_loop = nullptr;
}

int PageLoop::pass() {
  // A key pressed on the last pass goes up now, after a draw let the text field see it down.
  for (const int k : keys_up_) push_key(k, false);
  keys_up_.clear();
  play_.run_due();
  if (!drawn_ && play_.draws() > 0) {
    drawn_ = true;
    homerig_first_draw();
  }
  const double t = PlayLoop::now();
  if (audio_.sounding()) quiet_since_ = t;
  const bool audio_wanted = t - quiet_since_ < kAudioRestSeconds;
  if (audio_wanted != audio_running_) {
    audio_running_ = audio_wanted;
    homerig_audio_running(audio_wanted ? 1 : 0);
  }
  // The phone's keyboard follows the text field: up while one takes typing, down once none does.
  const bool wanted = ImGui::GetCurrentContext() != nullptr && ImGui::GetIO().WantTextInput;
  if (wanted != keyboard_shown_) {
    keyboard_shown_ = wanted;
    homerig_keyboard(wanted ? 1 : 0, numeric_ ? 1 : 0);
  }
  // Waiting asks nothing of the browser's drawing: a timer, not an animation frame, which would
  // keep the page's compositor producing frames 60 times a second.
  if (window_.wants_draw(runtime_)) return -1;
  return std::max(kIdleMs, static_cast<int>(play_.wait_seconds() * 1000.0));
}

double PageLoop::time_full_frames(int n) {
  const auto step = static_cast<float>(play_.rates().logic_step);
  const double start = PlayLoop::now();
  for (int i = 0; i < n; ++i) {
    runtime_.frame(step);
    window_.advance(runtime_, step);
    window_.repaint_all();
    window_.draw(runtime_, false);
    std::uint32_t pixel = 0;
    SDL_Renderer* renderer = SDL_GetRenderer(window_.sdl_window());
    const SDL_Rect one{0, 0, 1, 1};
    if (renderer) SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  }
  return (PlayLoop::now() - start) * 1000.0 / std::max(1, n);
}

void PageLoop::push_key(int sdl_keycode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = sdl_keycode;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(sdl_keycode);
  if (SDL_Window* w = window_.sdl_window()) e.key.windowID = SDL_GetWindowID(w);
  SDL_PushEvent(&e);
}

void PageLoop::key(int sdl_keycode) {
  push_key(sdl_keycode, true);
  keys_up_.push_back(sdl_keycode);
}

void PageLoop::text(const char* utf8) {
  std::size_t left = std::strlen(utf8);
  while (left > 0) {
    std::size_t n = std::min(left, kTextPiece);
    // Back off to the start of a character.
    while (n < left && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    if (n == 0) return;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    if (SDL_Window* w = window_.sdl_window()) e.text.windowID = SDL_GetWindowID(w);
    std::memcpy(e.text.text, utf8, n);
    e.text.text[n] = '\0';
    SDL_PushEvent(&e);
    utf8 += n;
    left -= n;
  }
}

int PageLoop::field_at(float x, float y, float w, float h) {
  const LiveScreen* screen = runtime_.screen();
  if (screen == nullptr || w <= 0 || h <= 0) return 0;
  const Letterbox box = Letterbox::fit(kCanvasWidth, kCanvasHeight, w, h);
  const ScreenObject* o = topmost_at(screen->roots(), box.to_canvas_x(x), box.to_canvas_y(y));
  if (o == nullptr || o->kind() != ObjectKind::Input) return 0;
  numeric_ = o->style().numeric;
  return o->style().numeric ? 2 : 1;
}

void PageLoop::page_hidden() {
  // The writes of the frame under way go now, as one more batch: the page may not come back.
  store_.end_frame();
}

void PageLoop::page_visible(bool visible) {
  // Back from the background: the logic takes up from now (the time away is the game's to
  // credit, by its stamps), not from a burst of the frames the hidden tab did not run.
  if (visible) play_.restart();
}

}  // namespace homerig

extern "C" {
EMSCRIPTEN_KEEPALIVE void homerig_key(int sdl_keycode) {
  if (homerig::g_loop) homerig::g_loop->key(sdl_keycode);
}
EMSCRIPTEN_KEEPALIVE void homerig_text(const char* utf8) {
  if (homerig::g_loop) homerig::g_loop->text(utf8);
}
EMSCRIPTEN_KEEPALIVE int homerig_field_at(float x, float y, float w, float h) {
  return homerig::g_loop ? homerig::g_loop->field_at(x, y, w, h) : 0;
}
EMSCRIPTEN_KEEPALIVE void homerig_page_hidden() {
  if (homerig::g_loop) homerig::g_loop->page_hidden();
}
EMSCRIPTEN_KEEPALIVE void homerig_page_visible(int visible) {
  if (homerig::g_loop) homerig::g_loop->page_visible(visible != 0);
}
EMSCRIPTEN_KEEPALIVE double homerig_bench_frames(int n) {
  return homerig::g_loop ? homerig::g_loop->time_full_frames(n) : 0.0;
}
EMSCRIPTEN_KEEPALIVE int homerig_probe_draws() {
  return homerig::g_loop ? static_cast<int>(homerig::g_loop->draws()) : 0;
}
}
