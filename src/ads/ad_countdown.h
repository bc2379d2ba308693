#pragma once
// What the ad components share: the stored countdown to the next interstitial, its notice, the
// placements of the second network, and the query that tells whether ads are off for the player.

#include <string>
#include <string_view>

#include "engine/component.h"

namespace homerig {

// Seconds from one interstitial to the next.
inline constexpr float kAdPeriod = 45.0f;
// The notice shows while the countdown is at most this.
inline constexpr float kNoticeSeconds = 4.0f;

// The stored countdown less `dt`, written back and returned. Every countdown component of a
// screen takes its own frame time off the one stored value.
float count_down_ad(PrefStore& store, float dt);

// "Ad will play after " and the countdown rounded half to even to a whole number (3.5 gives 4,
// 2.5 gives 2, a countdown just below 0 gives 0).
std::string ad_notice_text(float countdown);

// The second network's placements, by platform.
inline constexpr std::string_view kInterstitialPlacement = "video";
inline constexpr std::string_view kInterstitialPlacementIphone = "Interstitial_iOS";
inline constexpr std::string_view kRewardedPlacement = "Video";
inline constexpr std::string_view kRewardedPlacementIphone = "Rewarded_iOS";

// A component that talks to the ad networks: it gives their handlers an owner token, and may ask
// the server whether ads are off for this player.
class AdComponent : public Component {
 protected:
  // Posts "code" to "/Get_Ads.php"; on a reply, "stop_ads" becomes 1 when it is exactly "1", else
  // 0 (with `log_stored`, the stored value then goes to the debug log); a failure is logged and
  // changes nothing. Start it with start().
  Flow ask_ads_off(bool log_stored);
  // An owner token for the networks' handlers: they die with the component.
  std::weak_ptr<void> alive() const { return alive_; }

 private:
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace homerig
