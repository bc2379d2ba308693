#pragma once
// The browser's frame loop, with the window's own rules: the logic's frames at its steady rate, a
// draw only when the picture changes, so a still screen costs the page next to nothing. Nothing
// in a pass waits: the browser's event loop must run between passes for fetch, IndexedDB and
// input. The page (homerig_web.js) runs a pass on the next animation frame while a draw is
// wanted, else on a timer: the logic's steps due meanwhile run together (at most kIdleMs late,
// which a still screen cannot show), and any input runs a pass at once.
//
// The page's input reaches the game as SDL events pushed from homerig_web.js (the hidden input's
// typing, its keys, Back as Escape), so it goes through the window's own input handling.

#include "engine/pref_store.h"
#include "engine/runtime.h"
#include "window/game_window.h"
#include "window/play_loop.h"
#include "window/sdl_audio.h"

namespace homerig {

class PageLoop {
 public:
  // All four outlive the loop. One loop per page: it takes the page's input callbacks.
  PageLoop(GameWindow& window, Runtime& runtime, PrefStore& store, SdlAudio& audio);
  ~PageLoop();
  PageLoop(const PageLoop&) = delete;
  PageLoop& operator=(const PageLoop&) = delete;

  // One pass; the milliseconds until the next one, or -1 for the next animation frame.
  int pass();

  // How long a pass may wait while nothing is to be drawn.
  static constexpr int kIdleMs = 100;

  // The page's events (homerig_web.js through the exported functions of page_loop.cpp).
  void key(int sdl_keycode);
  void text(const char* utf8);
  // 0 when no text field is at (x, y) of a canvas element of w x h CSS pixels, 1 for a field of
  // text, 2 for one of numbers.
  int field_at(float x, float y, float w, float h);
  void page_hidden();
  void page_visible(bool visible);

  long frames() const { return play_.frames(); }
  long draws() const { return play_.draws(); }

  // `n` frames of the open screen, each a logic step and a draw of the whole window read back
  // (so the GPU's work is done when the clock stops); milliseconds per frame. For the figures
  // of bench/web; the same frame natively is bench/window_frame.cpp's.
  double time_full_frames(int n);

 private:
  void push_key(int sdl_keycode, bool down);

  GameWindow& window_;
  Runtime& runtime_;
  PrefStore& store_;
  SdlAudio& audio_;
  PlayLoop play_;
  // The page's audio runs while something sounds and a moment after; resting, it costs nothing
  // (a browser's audio processing on the page's thread is the largest cost of an idle tab).
  double quiet_since_ = 0.0;
  bool audio_running_ = true;
  std::vector<int> keys_up_;  // released on the pass after the press, once a draw has read it
  bool keyboard_shown_ = false;
  bool numeric_ = false;
  bool drawn_ = false;
};

}  // namespace homerig
