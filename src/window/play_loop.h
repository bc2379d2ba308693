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

  // Logic frames and draws so far, for benchmarks and tests.
  long frames() const { return frames_; }
  long draws() const { return draws_; }

 private:
  static double now();

  GameWindow& window_;
  Runtime& runtime_;
  FramePacer pacer_;
  long frames_ = 0;
  long draws_ = 0;
};

}  // namespace homerig
