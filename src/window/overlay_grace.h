#pragma once
// Where a click goes when an overlay came up by itself (an interstitial) just as the player was
// tapping the screen. Pure: no SDL, so it is tested on its own.
//
// A tap takes a moment, and a player cannot react to what has been up for less than that: a press
// made while no such overlay was up, or in its first half second, was meant for the screen, and
// so is its release, wherever the overlay stands by then. An overlay the player asked for (a
// rewarded video) takes every click from its first moment.

namespace homerig {

class OverlayGrace {
 public:
  static constexpr double kSeconds = 0.5;

  // The overlay as it stands at `now` (seconds, growing): up or not, and whether it came up by
  // itself. Call it on every step and before every click.
  void watch(double now, bool up, bool unasked);
  // A press at `now`: whether it goes to the screen beneath. Its release goes the same way.
  bool press_to_screen(double now);
  // Whether the release of the press under way goes to the screen.
  bool release_to_screen() const { return press_to_screen_; }

 private:
  bool up_ = false;
  bool unasked_ = false;
  double up_since_ = 0.0;
  bool press_to_screen_ = true;
};

}  // namespace homerig
