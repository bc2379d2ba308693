#pragma once
// The game window: a 540 x 960 canvas drawn into a texture, scaled into a resizable window with
// black bars where the shapes differ, and the input that reaches the canvas.
//
// Supports: mouse and touch taps (touches arrive as SDL's synthesized mouse events), text fields
// through ImGui (caret, selection, clipboard, SDL text input), named clips, a short fade to black
// and back on every screen change, screenshots of the canvas, the texts of a screen in the language
// the store's "language" names when it opens, an overlay over everything (the ads). Does not
// support: multi-touch, drags, physics (bodies are drawn where their rect says).
//
// One GameWindow per process; it owns SDL's video subsystem and the ImGui context. Everything is
// frame-thread only.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/runtime.h"
#include "platform/sdl/clip_animator.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/image_cache.h"
#include "platform/sdl/overlay.h"
#include "platform/sdl/screen_drawer.h"
#include "platform/sdl/tap_target.h"
#include "platform/translation.h"

namespace homerig {

inline constexpr int kCanvasWidth = 540;
inline constexpr int kCanvasHeight = 960;

class GameWindow {
 public:
  // Opens the window; nullptr and `error` set when there is no display or no renderer. Pictures
  // come from <assets_dir>/images, fonts from <assets_dir>/fonts before the system's Noto Sans.
  static std::unique_ptr<GameWindow> open(const std::string& assets_dir, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Handles the pending events. With `runtime`, taps and finished edits go to it; with nullptr the
  // player's input is dropped (a script is playing). False once the player closed the window.
  bool poll(Runtime* runtime);

  // Draws the open screen and shows it, `dt` real seconds after the previous draw. Finished edits
  // go to `runtime` when `interactive`; then, without vertical sync, the call sleeps to about 60
  // frames a second, so the player's loop runs at the display's rate either way.
  void draw(Runtime& runtime, float dt, bool interactive);

  // Draws the screen as it stands (no fade in progress) and writes the canvas as a PNG.
  std::optional<std::string> screenshot(Runtime& runtime, const std::string& path);

  // The clips of the window; give it to the game as its Animator. Lives as long as the window.
  ClipAnimator& animator() { return animator_; }

  // The catalogues the texts are drawn in: from the next screen opening, the one of the store's
  // "language" ("ru"), or English (the texts as they are) for any language without one. Must
  // outlive the window's drawing.
  void set_translations(const Translations* translations) { translations_ = translations; }
  // While the source shows its overlay, it is drawn over the screen and every click goes to it.
  // nullptr for none; must outlive the window's drawing.
  void set_overlay(OverlaySource* overlay) { overlay_ = overlay; }

 private:
  GameWindow() = default;
  void render(Runtime& runtime, float dt, bool with_fade);
  void watch_screen(Runtime& runtime);
  Letterbox window_box() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;
  bool vsync_ = false;
  bool imgui_ready_ = false;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<ImageCache> images_;
  ClipAnimator animator_;
  std::unique_ptr<ScreenDrawer> drawer_;
  TapRouter taps_;
  const LiveScreen* last_screen_ = nullptr;
  std::uint64_t seen_openings_ = 0;
  float fade_left_ = 0.0f;
  const Translations* translations_ = nullptr;
  const Translation* translation_ = nullptr;  // of the open screen
  OverlaySource* overlay_ = nullptr;
};

// The real frame time between calls of next(), clamped so that a stall (a dragged window, a
// debugger) does not arrive as one huge step.
class FrameClock {
 public:
  FrameClock() : last_(SDL_GetPerformanceCounter()) {}
  float next();

 private:
  Uint64 last_;
};

}  // namespace homerig
