#pragma once
// The second ad network's rewarded video: 120 dollars when a video starts, 1000 more when it
// plays to its end.

#include <string>

#include "ads/ad_countdown.h"
#include "engine/schema.h"
#include "platform/ad_networks.h"

namespace homerig {

// When it wakes: picks its placement ("Video", "Rewarded_iOS" on an iPhone) and loads it unless
// "On_Rewarded_Ad_Loaded" says one is loaded. The 120 dollars of a show are paid when the network
// starts the video, so a show it refuses pays nothing and a tap is never money on its own; a
// started video that is skipped keeps its 120. When it ends, the listeners it added to
// `_showAdButton` go with it.
class RewardedAds : public AdComponent {
 public:
  static void describe(Schema<RewardedAds>& s);
  ~RewardedAds() override;
  void on_open() override;

  // Asks the network to show the placement (loaded or not), drops the loaded flag and loads the
  // next one.
  void ShowAd();
  // From now on every tap of `_showAdButton` runs ShowAd (once more per call of Show).
  void Show();
  void LoadAd();

  ObjectRef _showAdButton;

 private:
  SecondLoadListener load_listener();
  SecondShowListener show_listener();
  void pay(std::int32_t dollars);

  std::string placement_;
};

}  // namespace homerig
