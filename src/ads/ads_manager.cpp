/*
 * Keeps an interstitial and a rewarded video of the first network requested, and shows the
 * interstitial when the stored countdown runs out. Opening initializes the network before it asks
 * for either ad; after that frame() decides by time, taps play the rewarded videos, and the closed
 * handlers load again. The stored kStopAds value holds back interstitials and the notice but not
 * rewarded videos. It is read anew on each frame and each show, so a late server answer takes
 * effect without further wiring.
 */
#include "ads/ads_manager.h"

#include "common/dollar_math.h"
#include "engine/context.h"
#include "engine/pref_store.h"
#include "engine/settings.h"
#include "wire/keys.h"

namespace homerig {

namespace {

constexpr std::int32_t kRewardDollars = 1000;

}  // namespace

void AdsManager::describe(Schema<AdsManager>& s) {
  s.field("check", &AdsManager::check)
      .field("Attention", &AdsManager::Attention)
      .field("AttentionText", &AdsManager::AttentionText);
  s.op("ShowInterstitial", &AdsManager::ShowInterstitial)
      .op("IsVideoRewardAvailable", &AdsManager::IsVideoRewardAvailable)
      .op("ShowVideoReward", &AdsManager::ShowVideoReward);
  s.long_lived();
}

FirstAdNetwork& AdsManager::network() const { return ctx().ads->first(); }

void AdsManager::on_open() {
  const GameSettings& settings = *ctx().settings;
  network().initialize(settings.get(SettingId::AdsFirstAppId));
  request_rewarded();
  request_interstitial();
  AttentionText.set_text("initialized");
  // Read before the query answers: the show at wake follows what the last run stored.
  const bool ads_on = store().ReadInt(keys::kStopAds) == 0;
  start(ask_ads_off(false));
  if (ads_on && check == 2) ShowInterstitial();
}

void AdsManager::frame(float dt) {
  PrefStore& st = store();
  const float left = count_down_ad(st, dt);
  // Ads off for the player: no notice and no interstitial, but the countdown keeps cycling, so
  // ads switched back on come a period later, not at once.
  if (ads_off()) {
    if (left <= 0.0f) st.WriteFloat(keys::kTimerAd, kAdPeriod);
    return;
  }
  // Checked before the run-out below, so the frame that reaches the end still writes its text: 3.5
  // left reads 4, and -0.01 reads 0.
  if (check == 1 && left <= kNoticeSeconds) {
    Attention.show();
    AttentionText.set_text(ad_notice_text(left));
  }
  if (left <= 0.0f) {
    // A game in play is not covered: the ad waits, run out, until its screen has closed.
    if (ctx().screens->busy()) {
      // Put back to 0 on each busy frame, so the wait does not pile up below zero. A frame of
      // 0.016 gives -0.016, is stored as 0 and gives -0.016 again, and the first frame that is not
      // busy passes the test above.
      st.WriteFloat(keys::kTimerAd, 0.0f);
      return;
    }
    ShowInterstitial();
    // Restarted whether or not an ad was shown: with none loaded, ShowInterstitial only asks for a
    // load, and the next try comes 45 seconds later.
    st.WriteFloat(keys::kTimerAd, kAdPeriod);
  }
}

bool AdsManager::ads_off() const { return store().ReadInt(keys::kStopAds) != 0; }

// Replaces the id in interstitial_ with a new object. The handlers are attached to it before its
// load starts, so no event of that load can come ahead of them.
void AdsManager::request_interstitial() {
  interstitial_ =
      network().create_interstitial(ctx().settings->get(SettingId::AdsFirstInterstitialUnit));
  network().attach(interstitial_, interstitial_handlers(), alive());
  interstitial_request_ = FirstAdRequest{};
  network().load(interstitial_, interstitial_request_);
}

void AdsManager::ShowInterstitial() {
  if (ads_off()) return;
  if (network().is_loaded(interstitial_)) {
    network().show(interstitial_);
    // A fresh object begins loading while the shown one is on screen.
    request_interstitial();
  } else {
    network().load(interstitial_, interstitial_request_);
  }
}

FirstInterstitialHandlers AdsManager::interstitial_handlers() {
  FirstInterstitialHandlers h;
  // The id is read when the closing is reported, not when the handler is made. After
  // ShowInterstitial has put a fresh object in interstitial_, the closing of the shown one
  // therefore loads the fresh one.
  h.closed = [this] { network().load(interstitial_, interstitial_request_); };
  return h;
}

void AdsManager::request_rewarded() {
  AttentionText.set_text("requested");
  // attach_rewarded takes no ad id, so one attachment serves the whole run, while this method runs
  // again after each show.
  if (!rewarded_attached_) {
    network().attach_rewarded(rewarded_handlers(), alive());
    rewarded_attached_ = true;
  }
  rewarded_request_ = FirstAdRequest{};
  load_rewarded();
}

void AdsManager::load_rewarded() {
  // Raised before the call, so that an answer given within it finds the load already counted.
  ++rewarded_loads_waiting_;
  network().load_rewarded(rewarded_request_, ctx().settings->get(SettingId::AdsFirstRewardedUnit));
}

void AdsManager::IsVideoRewardAvailable() {
  // Does not ask for the next video itself; the closed handler does that.
  if (network().rewarded_loaded()) network().show_rewarded();
}

void AdsManager::ShowVideoReward() {
  if (!network().rewarded_loaded()) {
    AttentionText.set_text("ne loaded");
    // After a failed load the count has gone from 1 back to 0, and this tap loads again. While a
    // load is unanswered the count is at least 1, and repeated taps start no further loads.
    if (rewarded_loads_waiting_ == 0) load_rewarded();
    return;
  }
  AttentionText.set_text("loaded_2");
  network().show_rewarded();
  request_rewarded();
}

FirstRewardedHandlers AdsManager::rewarded_handlers() {
  FirstRewardedHandlers h;
  auto answered = [this] {
    // Stops at 0 for an answer that no counted load asked for. A count of -1 would keep
    // ShowVideoReward from retrying, since it tests for exactly 0.
    if (rewarded_loads_waiting_ > 0) --rewarded_loads_waiting_;
  };
  h.loaded = [this, answered] {
    answered();
    AttentionText.set_text("HandleRewardBasedVideoLoaded event received");
  };
  h.failed_to_load = [this, answered](const std::string&) {
    answered();
    AttentionText.set_text("HandleRewardBasedVideoFailedToLoad");
  };
  h.opening = [this] { AttentionText.set_text("HandleRewardBasedVideoOpened"); };
  h.started = [this] { AttentionText.set_text("HandleRewardBasedVideoStarted"); };
  h.rewarded = [this] {
    AttentionText.set_text("earn");
    PrefStore& st = store();
    // The balance moves on this event alone; opening, starting or closing a video pays nothing
    // here.
    st.WriteInt(keys::kBalanceDollars,
                add_dollars(st.ReadInt(keys::kBalanceDollars), kRewardDollars));
  };
  h.closed = [this] {
    AttentionText.set_text("HandleRewardBasedVideoClosed event received");
    load_rewarded();
  };
  return h;
}

}  // namespace homerig
