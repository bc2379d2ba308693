#pragma once
// What a simulated network has on screen, for the window to draw over the game, and the player's
// way out of it.

#include <string_view>

namespace homerig {

struct AdScreenView {
  enum class Kind { None, Interstitial, RewardedVideo };
  Kind kind = Kind::None;
  // An interstitial: seconds until it may be closed. A video: seconds until it has played out.
  double seconds_left = 0.0;
  float progress = 0.0f;   // a video: the share played, 0..1
  bool can_close = false;  // an interstitial after its countdown; a video at any time
  bool finished = false;   // a video played to its end: closing it now keeps the reward
};

class AdsOnScreen {
 public:
  virtual ~AdsOnScreen() = default;
  // The ad on top, or Kind::None.
  virtual AdScreenView on_screen() const = 0;
  // The player pressed the ad's close button (nothing happens while it may not close).
  virtual void press_close() = 0;
};

// The placements of the second network that play as rewarded videos; every other placement is an
// interstitial. The network's own configuration, as its dashboard would hold it.
bool is_rewarded_placement(std::string_view placement);

}  // namespace homerig
