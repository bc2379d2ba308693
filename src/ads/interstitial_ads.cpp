/*
 * Two components that each take their frame time off the stored countdown: one loads and shows the
 * second network's interstitial, the other only restarts the countdown. They meet in the stored
 * loaded flag, which the load listener sets to 1 and a show or a failure sets to 0. The listeners
 * capture the component, so each request carries its owner token.
 */
#include "ads/interstitial_ads.h"

#include "engine/context.h"
#include "engine/pref_store.h"
#include "platform/services.h"
#include "wire/keys.h"

namespace homerig {

void InterstitialAds::describe(Schema<InterstitialAds>& s) {
  s.field("check", &InterstitialAds::check)
      .field("Attention", &InterstitialAds::Attention)
      .field("AttentionText", &InterstitialAds::AttentionText);
  s.op("LoadAd", &InterstitialAds::LoadAd).op("ShowAd", &InterstitialAds::ShowAd);
}

void InterstitialAds::on_open() {
  // The placement first: a component woken with ads off still loads the right one later
  // (LoadAd, ShowAd).
  placement_ = std::string(ctx().browser->is_iphone() ? kInterstitialPlacementIphone
                                                      : kInterstitialPlacement);
  PrefStore& st = store();
  // The check below sees the value as stored at this moment. An answer that comes later is picked
  // up by frame() and ShowAd(), which read it anew.
  start(ask_ads_off(true));
  if (st.ReadInt(keys::kStopAds) != 0) return;
  if (st.ReadInt(keys::kOnInterstitialAdLoaded) == 0) LoadAd();
  if (check == 2) ShowAd();
}

void InterstitialAds::frame(float dt) {
  PrefStore& st = store();
  const float left = count_down_ad(st, dt);
  if (st.ReadInt(keys::kStopAds) != 0) return;
  if (check == 1 && left <= kNoticeSeconds && st.ReadInt(keys::kOnInterstitialAdLoaded) == 1) {
    Attention.show();
    AttentionText.set_text(ad_notice_text(left));
  }
  if (left <= 0.0f) {
    // A game in play is not covered: the ad waits, run out, until its screen has closed.
    if (ctx().screens->busy()) {
      st.WriteFloat(keys::kTimerAd, 0.0f);
      return;
    }
    const bool ready = st.ReadInt(keys::kOnInterstitialAdLoaded) == 1;
    st.WriteFloat(keys::kTimerAd, kAdPeriod);
    if (ready) ShowAd();
  }
}

void InterstitialAds::LoadAd() {
  log("Loading Ad: " + placement_);
  ctx().ads->second().load(placement_, load_listener(), alive());
}

void InterstitialAds::ShowAd() {
  // Ads off means none, also from a control bound to this.
  if (store().ReadInt(keys::kStopAds) != 0) return;
  // Cleared before the show and the new load, so a listener that answers during either call has
  // the last word on the flag.
  store().WriteInt(keys::kOnInterstitialAdLoaded, 0);
  Attention.hide();
  log("Showing Ad: " + placement_);
  ctx().ads->second().show(placement_, show_listener(), alive());
  // Asked for at once, because the show listener handles only failures: no closing event here
  // would start the next load.
  LoadAd();
}

SecondLoadListener InterstitialAds::load_listener() {
  SecondLoadListener l;
  l.loaded = [this](const std::string&) { store().WriteInt(keys::kOnInterstitialAdLoaded, 1); };
  l.failed = [this](const std::string& placement, const AdError& e) {
    log("Error loading Ad Unit: " + placement + " - " + e.kind + " - " + e.message);
    store().WriteInt(keys::kOnInterstitialAdLoaded, 0);
  };
  return l;
}

SecondShowListener InterstitialAds::show_listener() {
  SecondShowListener l;
  l.failed = [this](const std::string& placement, const AdError& e) {
    log("Error showing Ad Unit " + placement + ": " + e.kind + " - " + e.message);
    store().WriteInt(keys::kOnInterstitialAdLoaded, 0);
  };
  return l;
}

void Ad::describe(Schema<Ad>&) {}

void Ad::frame(float dt) {
  PrefStore& st = store();
  // With the flag at 1 the run-out is left standing, so that an InterstitialAds on the screen can
  // still act on it. From 0.01 a frame of 0.02 gives -0.01: flag 0 turns that into 45, flag 1
  // keeps -0.01.
  if (count_down_ad(st, dt) <= 0.0f && st.ReadInt(keys::kOnInterstitialAdLoaded) != 1)
    st.WriteFloat(keys::kTimerAd, kAdPeriod);
}

}  // namespace homerig
