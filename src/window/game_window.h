#pragma once
// The game window: the 540 x 960 canvas of the screens drawn at the window's pixel size, scaled to
// fit a resizable window with black bars where the shapes differ, and the input that reaches it.
//
// Supports: mouse and touch taps (touches arrive as SDL's synthesized mouse events), text fields
// through ImGui (caret, selection, clipboard, SDL text input) that hand their text to the game as
// it changes, the keys Escape (back), Enter (confirm), F11 (full screen) and Ctrl+Q (quit), named
// clips, a short fade to black and back on every screen change, screenshots of the canvas at
// 540 x 960 and of the window as shown, a window icon, HiDPI drawables, the texts of a screen in
// the language the store's "language" names when it opens, an overlay over everything (the ads)
// that takes every click and key while it is up. Does not support:
// multi-touch, drags, physics (bodies are drawn where their rect says).
//
// Input reaches the game in the order it was given: a click or a key that follows typing waits
// until the text field has taken the typed text, so a tap on another control never acts on text
// the field has not handed over yet.
//
// Drawing is on demand: wants_draw() says whether anything on screen changed since the last draw,
// so a loop that draws only then leaves a still screen idle; and a draw paints again only the
// part of the window whose objects look different (a ticking figure, not the whole screen).
//
// One GameWindow per process; it owns SDL's video subsystem and the ImGui context. Everything is
// frame-thread only.

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/runtime.h"
#include "engine/translation.h"
#include "window/canvas_view.h"
#include "window/clip_animator.h"
#include "window/damage.h"
#include "window/font_set.h"
#include "window/image_cache.h"
#include "window/overlay.h"
#include "window/overlay_grace.h"
#include "window/screen_drawer.h"
#include "window/screen_signature.h"
#include "window/tap_target.h"

namespace homerig {

class GameWindow {
 public:
  // Opens the window; nullptr and `error` set when there is no display or no renderer. Pictures
  // and the icon come from <assets_dir>/images, the font from <assets_dir>/fonts/homerig.ttf when
  // present, else the system's Noto Sans (or the closest font with the game's characters).
  static std::unique_ptr<GameWindow> open(const std::string& assets_dir, std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Sleeps until an event arrives or `seconds` have passed (the whole time while an input waits
  // for the next draw, see poll).
  void wait(double seconds);

  // Handles the pending events. With `runtime`, taps and keys go to it; with nullptr the player's
  // input is dropped (a script is playing). A click or key that follows unread typing is kept for
  // the next poll, after a draw has let the text field read the typing. False when the player
  // closed the window or pressed Ctrl+Q among these events.
  bool poll(Runtime* runtime);

  // Moves the window's own animations (clips, the fade between screens) on by `dt` seconds.
  void advance(Runtime& runtime, float dt);

  // True when a draw now would show something the last one did not: input, a changed screen
  // object, a clip or fade in motion, a text field's caret due to blink, a resized window.
  bool wants_draw(const Runtime& runtime) const;

  // Draws the open screen at the window's pixel size and shows it. When `interactive`, the text
  // fields' changes go to `runtime` afterwards (applying one may close the screen drawn).
  void draw(Runtime& runtime, bool interactive);

  // Draws the screen as it stands (no fade in progress) and writes the canvas as a 540 x 960 PNG.
  std::optional<std::string> screenshot(Runtime& runtime, const std::string& path);
  // Draws and shows the screen, and writes the window's drawable as shown, at its pixel size.
  std::optional<std::string> screenshot_window(Runtime& runtime, const std::string& path);

  // The next draw paints the whole window, as after a resize (benchmarks time full frames).
  void repaint_all() {
    damage_.forget();
    dirty_ = true;
  }

  bool fullscreen() const;
  void toggle_fullscreen();

  // The clips of the window; give it to the game as its Animator. Lives as long as the window.
  ClipAnimator& animator() { return animator_; }
  // For tests that resize or move the window; owned by the GameWindow.
  SDL_Window* sdl_window() { return window_; }

  // The catalogues the texts are drawn in: from the next screen opening, the one of the store's
  // "language" ("ru"), or English (the texts as they are) for any language without one. Must
  // outlive the window's drawing.
  void set_translations(const Translations* translations) { translations_ = translations; }
  // While the source shows its overlay, it is drawn over the screen and the clicks go to it (but
  // those OverlayGrace gives the screen). nullptr for none; must outlive the window's drawing.
  void set_overlay(OverlaySource* overlay) { overlay_ = overlay; }

 private:
  GameWindow() = default;
  bool next_event(SDL_Event& e);
  void handle(const SDL_Event& e, Runtime* runtime);
  void handle_mouse_button(const SDL_MouseButtonEvent& e, Runtime* runtime);
  void handle_key(const SDL_Keysym& key, Runtime* runtime);
  // The ImGui frame of the open screen in canvas units; then painted onto the current target.
  ImDrawData* build_frame(Runtime& runtime, bool with_fade);
  void paint(ImDrawData* data, const Letterbox& to_pixels, float target_w, float target_h,
             const Damage& only = Damage{.all = true});
  void present(Runtime& runtime, bool interactive, std::vector<std::uint8_t>* pixels, int* w,
               int* h);
  void watch_screen(Runtime& runtime);
  CanvasView view() const;

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* canvas_ = nullptr;  // the 540 x 960 target of screenshots
  // The window's picture at its pixel size, kept between draws: a draw paints only what changed
  // over it and shows it whole.
  SDL_Texture* frame_ = nullptr;
  int frame_w_ = 0, frame_h_ = 0;
  DamageTracker damage_;
  std::uint64_t drawn_opened_ = 0;  // Runtime::screens_opened() at the last draw
  bool faded_ = false;              // the last draw was under the fade
  bool repaint_ = true;             // the window must be shown again even if nothing changed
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
  Reading reading_;  // of the open screen
  OverlaySource* overlay_ = nullptr;
  OverlayGrace grace_;

  bool quit_ = false;              // the player asked to close, in the poll under way
  std::optional<SDL_Event> held_;  // waits for the text field to read the typing before it
  bool unread_keys_ = false;       // keys or text given to ImGui since its last frame
  struct Mouse {
    bool inside = false;
    float x = 0, y = 0;  // canvas units
    bool down = false;
    bool clicked = false;  // pressed since the last frame, however briefly
  } mouse_;

  // What the last draw showed.
  ScreenSignature signature_;
  bool dirty_ = true;           // input or a window change since the last draw
  bool drawn_moving_ = false;   // the last draw caught a clip or fade midway
  Uint64 last_draw_ = 0;        // performance counter
  bool drawn_overlay_ = false;  // the last draw showed the overlay

  bool overlay_shown() const { return overlay_ && overlay_->overlay_shown(); }
  // Tells grace_ how the overlay stands now.
  void watch_overlay();
  // The performance counter in seconds.
  static double now_seconds();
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
