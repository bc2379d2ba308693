/*
 * Runs the game off one clock, each pass taking events first, then the logic steps due, then at
 * most one draw. The time is read once after the events, so steps and draw are judged by the same
 * instant.
 */
#include "window/play_loop.h"

#include <SDL.h>

namespace homerig {

PlayLoop::PlayLoop(GameWindow& window, Runtime& runtime, PacerRates rates)
    : window_(window), runtime_(runtime), pacer_(now(), rates) {}

double PlayLoop::now() {
  return static_cast<double>(SDL_GetPerformanceCounter()) /
         static_cast<double>(SDL_GetPerformanceFrequency());
}

double PlayLoop::wait_seconds() const { return pacer_.wait(now(), window_.wants_draw(runtime_)); }

bool PlayLoop::pass() {
  window_.wait(wait_seconds());
  return run_due();
}

bool PlayLoop::run_due() {
  if (!window_.poll(&runtime_)) return false;
  const double t = now();
  const auto step = static_cast<float>(pacer_.rates().logic_step);
  // After a late wake several steps may be due; each still advances by the same fixed length.
  for (int n = pacer_.take_steps(t); n > 0; --n) {
    runtime_.frame(step);
    window_.advance(runtime_, step);
    ++frames_;
  }
  if (pacer_.may_draw(t) && window_.wants_draw(runtime_)) {
    window_.draw(runtime_, true);
    pacer_.drew(t);
    ++draws_;
  }
  return true;
}

}  // namespace homerig
