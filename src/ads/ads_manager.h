#pragma once
// The first ad network's manager: starts the network, runs the interstitial countdown on every
// screen and plays rewarded videos for 1000 dollars each.

#include <cstdint>

#include "ads/ad_countdown.h"
#include "engine/schema.h"
#include "platform/ad_networks.h"

namespace homerig {

// Long-lived: one per run, made at the first opening of a screen that holds it; the same screen
// opened again (or another holding one) reaches this one, and its fields stay those of that first
// screen. `Attention` and `AttentionText` name the objects of the screen it woke on while that
// screen is open and nothing after it (writing them then does nothing).
//
// `check` 1 shows the notice in the last 4 seconds of the countdown, 2 shows an interstitial when
// it wakes, anything else neither. With ads off for the player ("stop_ads") no interstitial comes
// and no notice shows; while the player is busy on the open screen (a game in play) a countdown
// that runs out waits at 0 and the interstitial comes at the first frame after. The manager never
// hides the notice itself. The status words of the network go to `AttentionText` too.
class AdsManager : public AdComponent {
 public:
  static void describe(Schema<AdsManager>& s);
  void on_open() override;
  void frame(float dt) override;

  // Shows the interstitial if one is loaded, else loads the current one again; nothing with ads
  // off.
  void ShowInterstitial();
  // Shows the rewarded video if one is loaded, else nothing.
  void IsVideoRewardAvailable();
  // Shows the rewarded video and asks for the next, or writes "ne loaded" (and, when no load is
  // on its way, asks again: a failed load is not the end of the run's videos).
  void ShowVideoReward();

  std::int32_t check = 0;
  ObjectRef Attention;
  TextRef AttentionText;

 private:
  FirstAdNetwork& network() const;
  bool ads_off() const;
  void request_interstitial();
  void request_rewarded();
  void load_rewarded();
  FirstInterstitialHandlers interstitial_handlers();
  FirstRewardedHandlers rewarded_handlers();

  InterstitialId interstitial_;
  FirstAdRequest interstitial_request_;
  FirstAdRequest rewarded_request_;
  bool rewarded_attached_ = false;
  int rewarded_loads_waiting_ = 0;  // loads of the video not answered yet
};

}  // namespace homerig
