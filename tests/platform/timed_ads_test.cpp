// The window's ad networks on a clock the test moves: loads answer after their delay (failing at
// the share asked for), an interstitial closes only after its countdown, a video pays when it has
// played out and nothing when it is closed early.

#include "platform/sim_ads/timed_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace homerig {
namespace {

// Keeps the clock, the ads under test and a log of callbacks. Tests act on the ads, move time with
// wait() and compare the log through take().
class TimedAdsTest : public ::testing::Test {
 protected:
  TimedAdsTest() { make({}); }
  // The three durations are overwritten whatever the caller passes, so the tests can count on 1, 5
  // and 10 seconds. The old TimedAds is destroyed, so references taken from first() or second()
  // before this call must not be used after it.
  void make(TimedAdsOptions options) {
    options.load_seconds = 1.0;
    options.interstitial_seconds = 5.0;
    options.video_seconds = 10.0;
    ads = std::make_unique<TimedAds>(options, [this] { return now; });
  }
  // Callbacks are heard from deliver(), after the clock has moved. wait(0.0) therefore hands over
  // what is pending without letting time pass.
  void wait(double seconds) {
    now += seconds;
    ads->deliver();
  }
  // Returns once the load delay is over, whether the load worked or failed. The outcome stays in
  // the log, so a test that does not care about it calls take() first.
  InterstitialId loaded_interstitial() {
    FirstAdNetwork& f = ads->first();
    const InterstitialId ad = f.create_interstitial("unit-i");
    FirstInterstitialHandlers h;
    h.loaded = [this] { heard.push_back("loaded"); };
    h.failed_to_load = [this](const std::string& m) { heard.push_back("failed " + m); };
    h.closed = [this] { heard.push_back("closed"); };
    f.attach(ad, h, alive);
    f.load(ad, {});
    wait(1.0);
    return ad;
  }
  void load_video() {
    FirstAdNetwork& f = ads->first();
    FirstRewardedHandlers h;
    h.loaded = [this] { heard.push_back("loaded"); };
    h.rewarded = [this] { heard.push_back("rewarded"); };
    h.closed = [this] { heard.push_back("closed"); };
    f.attach_rewarded(h, alive);
    f.load_rewarded({}, "unit-r");
    wait(1.0);
  }
  SecondShowListener show_listener() {
    SecondShowListener l;
    l.completed = [this](const std::string& p, ShowCompletion c) {
      heard.push_back(p + (c == ShowCompletion::Completed ? " completed" : " skipped"));
    };
    return l;
  }
  // Empties the log as it returns it, so each check sees only what was heard since the previous
  // one.
  std::vector<std::string> take() { return std::exchange(heard, {}); }

  double now = 100.0;
  std::unique_ptr<TimedAds> ads;
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(TimedAdsTest, ALoadAnswersAfterItsDelay) {
  FirstAdNetwork& f = ads->first();
  const InterstitialId ad = f.create_interstitial("unit-i");
  f.attach(ad, FirstInterstitialHandlers{[this] { heard.push_back("loaded"); }}, alive);
  f.load(ad, {});
  // The load starts at 100 and is due at 101; the clock stands at 100.9 here and reaches the due
  // time with the next wait.
  wait(0.9);
  EXPECT_FALSE(f.is_loaded(ad));
  wait(0.1);
  EXPECT_TRUE(f.is_loaded(ad));
  EXPECT_EQ(take(), Heard{"loaded"});
  // What the game called is on record as in script mode.
  EXPECT_EQ(ads->record().calls().size(), 1u);
}

TEST_F(TimedAdsTest, AFailureShareOfOneFailsEveryLoad) {
  TimedAdsOptions options;
  options.failure_share = 1.0;
  make(options);
  const InterstitialId ad = loaded_interstitial();
  EXPECT_FALSE(ads->first().is_loaded(ad));
  EXPECT_EQ(take(), Heard{"failed No ad to show (simulated failure)"});
}

TEST_F(TimedAdsTest, AnInterstitialClosesOnlyOnceItsCountdownHasRun) {
  const InterstitialId ad = loaded_interstitial();
  take();
  ads->first().show(ad);
  // Shown at 101 with a 5 second countdown, the ad has 4 seconds left at 102 and may be closed
  // from 106.
  wait(1.0);
  AdScreenView view = ads->on_screen();
  EXPECT_EQ(view.kind, AdScreenView::Kind::Interstitial);
  EXPECT_DOUBLE_EQ(view.seconds_left, 4.0);
  EXPECT_FALSE(view.can_close);
  ads->press_close();
  // Gives a wrongly accepted close the chance to be heard; without it the empty log would prove
  // nothing.
  wait(0.0);
  EXPECT_EQ(take(), Heard{});
  wait(4.0);
  EXPECT_TRUE(ads->on_screen().can_close);
  ads->press_close();
  // The screen is clear as soon as close is pressed, but the handler hears of it only at the next
  // delivery.
  EXPECT_EQ(ads->on_screen().kind, AdScreenView::Kind::None);
  wait(0.0);
  EXPECT_EQ(take(), Heard{"closed"});
}

TEST_F(TimedAdsTest, AVideoPaysWhenItHasPlayedOutAndNotWhenClosedEarly) {
  load_video();
  ads->first().show_rewarded();
  // 9 of 10 seconds gives a progress of 0.9, so closing now brings "closed" without "rewarded".
  wait(9.0);
  EXPECT_FLOAT_EQ(ads->on_screen().progress, 0.9f);
  ads->press_close();
  wait(0.0);
  EXPECT_EQ(take(), (Heard{"loaded", "closed"}));

  // The handlers attached in load_video() still serve this second load; they are not attached
  // again.
  ads->first().load_rewarded({}, "unit-r");
  wait(1.0);
  ads->first().show_rewarded();
  wait(10.0);
  EXPECT_TRUE(ads->on_screen().finished);
  // The reward is heard when the video has played out, while it is still on screen and before any
  // close.
  EXPECT_EQ(take(), (Heard{"loaded", "rewarded"}));
  wait(5.0);  // once per video, however long it stays up
  ads->press_close();
  wait(0.0);
  EXPECT_EQ(take(), Heard{"closed"});
}

TEST_F(TimedAdsTest, TheSecondNetworkTellsHowAShowEndedWhenItCloses) {
  SecondAdNetwork& s = ads->second();
  // The two placements differ only in the case of the first letter: "Video" is the rewarded video
  // and "video" the interstitial. The loads get empty listeners, so the log holds show results
  // only.
  s.load("Video", {}, alive);
  s.load("video", {}, alive);
  wait(1.0);
  s.show("Video", show_listener(), alive);
  s.show("video", show_listener(), alive);
  // The video is on top; the interstitial waits for it, and its countdown starts when it shows.
  wait(3.0);
  EXPECT_EQ(ads->on_screen().kind, AdScreenView::Kind::RewardedVideo);
  ads->press_close();
  wait(2.0);
  EXPECT_EQ(ads->on_screen().kind, AdScreenView::Kind::Interstitial);
  // The video was closed at 104 after 3 of its 10 seconds, hence "skipped". The interstitial
  // started then, so at 106 it has 5 - 2 = 3 seconds left; counted from its show call at 101 it
  // would have none.
  EXPECT_DOUBLE_EQ(ads->on_screen().seconds_left, 3.0);
  wait(3.0);
  ads->press_close();
  wait(0.0);
  EXPECT_EQ(take(), (Heard{"Video skipped", "video completed"}));
}

// A window left open for days: an interstitial object per ad shown, a show per video, a call
// record entry per call. What the networks keep must not grow with them.
TEST_F(TimedAdsTest, ALongSessionKeepsWhatItHoldsBounded) {
  FirstAdNetwork& f = ads->first();
  SecondAdNetwork& s = ads->second();
  InterstitialId ad = loaded_interstitial();
  for (int n = 0; n < 500; ++n) {
    // As AdsManager does: show the loaded one, and make and load the next while it is up.
    f.show(ad);
    ad = f.create_interstitial("unit-i");
    f.attach(ad, {}, alive);
    f.load(ad, {});
    wait(5.0);
    ads->press_close();
    s.load("video", {}, alive);
    wait(1.0);
    s.show("video", show_listener(), alive);
    wait(5.0);
    ads->press_close();
    wait(0.0);
  }
  EXPECT_LE(ads->ads_kept(), 3u);
  EXPECT_LE(ads->record().calls().size(), TimedAds::kRecordLimit);
  // The current interstitial is still there to show.
  EXPECT_TRUE(f.is_loaded(ad));
  f.show(ad);
  EXPECT_EQ(ads->on_screen().kind, AdScreenView::Kind::Interstitial);
}

}  // namespace
}  // namespace homerig
