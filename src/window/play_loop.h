#pragma once
// The loop of a played game: the logic's frames at a steady rate, the window drawn only when its
// picture changes, and sleep in between, so a game left open on a still screen costs next to
// nothing.
//
// Each pass sleeps until an event arrives or something falls due, hands the events to the window
// (taps and keys reach the runtime there), runs the logic frames due, and draws when the window
// wants a draw and the rate cap allows one.

#include "engine/runtime.h"
#include "window/frame_pacer.h"
#include "window/game_window.h"

namespace homerig {

class PlayLoop {
 public:
  // Both outlive the loop.
  PlayLoop(GameWindow& window, Runtime& runtime, PacerRates rates = {});

  // One pass; false once the player closed the window (nothing of that pass ran).
  bool pass();
  // The pass without its sleep, for a host whose own event loop waits (the browser's): the
  // events, the logic steps due now, a draw when the window wants one and the cap allows it.
  bool run_due();
  // Seconds until something falls due: the next logic step, or the next allowed draw while the
  // window wants one. 0 when something is due already.
  double wait_seconds() const;
  // The logic takes up from now, as at the start (after the host stood still a long time).
  void restart() { pacer_ = FramePacer(now(), pacer_.rates()); }
  const PacerRates& rates() const { return pacer_.rates(); }

  // Logic frames and draws so far, for benchmarks and tests.
  long frames() const { return frames_; }
  long draws() const { return draws_; }

  // The clock the loop runs on, in seconds.
  static double now();

 private:
  GameWindow& window_;
  Runtime& runtime_;
  FramePacer pacer_;
  long frames_ = 0;
  long draws_ = 0;
};

}  // namespace homerig
