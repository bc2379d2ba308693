/*
 * Plays the second network's rewarded video and pays by its events: the methods only request loads
 * and shows, and the listeners change the balance when the network reports back. The stored flag
 * tells other components, and the next opening, whether a video is loaded. Network callbacks are
 * covered by the owner token, while the tap handlers carry none and are removed by the destructor.
 */
#include "ads/rewarded_ads.h"

#include "common/dollar_math.h"
#include "engine/context.h"
#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/keys.h"

namespace homerig {

namespace {

constexpr std::int32_t kStartDollars = 120;
constexpr std::int32_t kCompletionDollars = 1000;

}  // namespace

void RewardedAds::describe(Schema<RewardedAds>& s) {
  s.field("_showAdButton", &RewardedAds::_showAdButton);
  s.op("ShowAd", &RewardedAds::ShowAd)
      .op("Show", &RewardedAds::Show)
      .op("LoadAd", &RewardedAds::LoadAd);
}

// A handler added by Show captures this, so one left on the button would call ShowAd on a
// destroyed component. This clears the button's whole tap list, not just the handlers added here;
// a button that is already gone is skipped.
RewardedAds::~RewardedAds() {
  // The button lives as long as the screen, a moment longer than this component.
  if (ScreenObject* button = _showAdButton.get()) button->tap_listeners.clear();
}

void RewardedAds::on_open() {
  placement_ =
      std::string(ctx().browser->is_iphone() ? kRewardedPlacementIphone : kRewardedPlacement);
  if (store().ReadInt(keys::kOnRewardedAdLoaded) == 0) LoadAd();
}

void RewardedAds::LoadAd() {
  log("Loading Ad: " + placement_);
  ctx().ads->second().load(placement_, load_listener(), alive());
}

void RewardedAds::ShowAd() {
  ctx().ads->second().show(placement_, show_listener(), alive());
  // Cleared before LoadAd, so that a load answered at once leaves the flag at 1 instead of having
  // it wiped.
  store().WriteInt(keys::kOnRewardedAdLoaded, 0);
  LoadAd();
}

void RewardedAds::Show() {
  _showAdButton.on_tap([this] { ShowAd(); });
}

void RewardedAds::pay(std::int32_t dollars) {
  PrefStore& st = store();
  st.WriteInt(keys::kBalanceDollars, add_dollars(st.ReadInt(keys::kBalanceDollars), dollars));
}

SecondLoadListener RewardedAds::load_listener() {
  SecondLoadListener l;
  l.loaded = [this](const std::string& placement) {
    log("Ad Loaded: " + placement);
    store().WriteInt(keys::kOnRewardedAdLoaded, 1);
  };
  l.failed = [this](const std::string& placement, const AdError& e) {
    log("Error loading Ad Unit " + placement + ": " + e.kind + " - " + e.message);
    store().WriteInt(keys::kOnRewardedAdLoaded, 0);
  };
  return l;
}

SecondShowListener RewardedAds::show_listener() {
  SecondShowListener l;
  l.failed = [this](const std::string& placement, const AdError& e) {
    log("Error showing Ad Unit " + placement + ": " + e.kind + " - " + e.message);
    store().WriteInt(keys::kOnRewardedAdLoaded, 0);
  };
  l.started = [this](const std::string& placement) {
    // A video watched to its end pays 120 here and 1000 on completion, 1120 in all. Events naming
    // another placement pay nothing.
    if (placement == placement_) pay(kStartDollars);
  };
  l.completed = [this](const std::string& placement, ShowCompletion completion) {
    if (placement != placement_ || completion != ShowCompletion::Completed) return;
    log("Rewarded Ad Completed");
    pay(kCompletionDollars);
    store().WriteInt(keys::kOnRewardedAdLoaded, 0);
    LoadAd();
  };
  return l;
}

}  // namespace homerig
