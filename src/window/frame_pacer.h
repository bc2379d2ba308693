#pragma once
// When the window's loop runs the logic, when it may draw, and how long it may sleep in between.
// Pure: times are seconds on any steady clock the caller reads, so it is tested without SDL.
//
// The logic runs in fixed steps at its own steady rate whether or not anything is drawn; a stall
// longer than `max_lag` (a dragged window, a debugger) is dropped rather than run as a burst.
// Draws happen only when the caller wants one, at most once per `draw_interval`.

namespace homerig {

struct PacerRates {
  double logic_step = 1.0 / 60.0;
  double draw_interval = 1.0 / 60.0;
  double max_lag = 0.25;
};

class FramePacer {
 public:
  // The first logic step falls due one step after `start`; a draw is allowed at once.
  explicit FramePacer(double start, PacerRates rates = {});

  // The number of logic steps due at `now`, taken: each stands for rates().logic_step seconds.
  int take_steps(double now);
  bool may_draw(double now) const { return now >= next_draw_; }
  void drew(double now) { next_draw_ = now + rates_.draw_interval; }
  // Seconds to sleep at `now` before something is due: the next logic step, or the next allowed
  // draw when `want_draw`. 0 when either is due already.
  double wait(double now, bool want_draw) const;

  const PacerRates& rates() const { return rates_; }

 private:
  PacerRates rates_;
  double next_step_;
  double next_draw_;
};

}  // namespace homerig
