/*
 * Turns an ad's state into the words, banner and progress of the window's overlay, from the given
 * view alone and with nothing kept between calls.
 */
#include "app/ad_overlay.h"

#include <cmath>
#include <string>

namespace homerig {

namespace {

// Rounds up, so 4.2 shows as 5 and the count reaches 0 only when no time is left; a negative value
// is held at 0.
std::string whole_seconds(double seconds) {
  return std::to_string(static_cast<long long>(std::ceil(std::max(0.0, seconds))));
}

}  // namespace

OverlayView ad_overlay_view(const AdScreenView& view) {
  OverlayView o;
  switch (view.kind) {
    case AdScreenView::Kind::None:
      return o;
    case AdScreenView::Kind::Interstitial:
      o.heading = "Advertisement";
      o.caption = view.can_close ? "You can close the ad now"
                                 : "You can close it in " + whole_seconds(view.seconds_left) + " s";
      o.banner = "Mining rigs on sale";
      // The button has no words until the ad may be closed.
      o.button = view.can_close ? "Close" : "";
      break;
    case AdScreenView::Kind::RewardedVideo:
      o.heading = "Rewarded video";
      o.caption =
          view.finished
              ? "Reward earned: close the video"
              : "Watch to the end for the reward: " + whole_seconds(view.seconds_left) + " s";
      o.banner = "Cool your rigs";
      o.progress = view.progress;
      o.button = view.finished ? "Close" : "Skip";
      break;
  }
  o.shown = true;
  return o;
}

}  // namespace homerig
