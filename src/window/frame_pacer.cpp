#include "window/frame_pacer.h"

#include <algorithm>
#include <cmath>

namespace homerig {

FramePacer::FramePacer(double start, PacerRates rates)
    : rates_(rates), next_step_(start + rates.logic_step), next_draw_(start) {}

int FramePacer::take_steps(double now) {
  if (now < next_step_) return 0;
  // Behind by more than the lag allowed: skip to where only max_lag is left to run.
  if (now - next_step_ > rates_.max_lag) next_step_ = now - rates_.max_lag;
  const int steps = 1 + static_cast<int>(std::floor((now - next_step_) / rates_.logic_step));
  next_step_ += steps * rates_.logic_step;
  return steps;
}

double FramePacer::wait(double now, bool want_draw) const {
  double until = next_step_;
  if (want_draw) until = std::min(until, next_draw_);
  return std::max(0.0, until - now);
}

}  // namespace homerig
