#pragma once
// The second ad network's interstitials on the shared countdown, and the countdown keeper.

#include <cstdint>
#include <string>

#include "ads/ad_countdown.h"
#include "engine/schema.h"
#include "platform/ad_networks.h"

namespace homerig {

// When it wakes: picks its placement ("video", "Interstitial_iOS" on an iPhone) and asks the
// server whether ads are off; unless the stored answer says they are, loads an interstitial when
// none is loaded and, with `check` 2, shows one at once. Every frame it takes the frame time off
// the countdown; while ads are on, `check` 1 shows the notice in the last 4 seconds when an
// interstitial is ready, and a run-out restarts the countdown and shows the interstitial if one
// was ready (one that was not is skipped until the next run-out); while the player is busy on the
// open screen (a game in play) a run-out waits at 0 until the screen has closed. The loaded flag
// lives in "On_Interstitial_Ad_Loaded".
class InterstitialAds : public AdComponent {
 public:
  static void describe(Schema<InterstitialAds>& s);
  void on_open() override;
  void frame(float dt) override;

  void LoadAd();
  // Drops the loaded flag, hides the notice, shows the placement and loads the next; nothing
  // with ads off.
  void ShowAd();

  std::int32_t check = 0;
  ObjectRef Attention;
  TextRef AttentionText;

 private:
  SecondLoadListener load_listener();
  SecondShowListener show_listener();

  std::string placement_;
};

// Keeps the countdown cycling while no interstitial of the second network is ready: every frame
// it takes the frame time off, and a run-out with none loaded starts it again at 45 seconds.
class Ad : public Component {
 public:
  static void describe(Schema<Ad>& s);
  void frame(float dt) override;
};

}  // namespace homerig
