// The ads as the window plays them, on the game's own screens and the timed networks, with no
// display: the manager of the first home loads in the background, an interstitial comes up when
// the countdown runs out and closes after its countdown, and a rewarded video from the free
// dollars pays 1000 when it has played out and nothing when it is skipped.

#include <gtest/gtest.h>

#include <memory>

#include "host/game_registry.h"
#include "host/game_session.h"
#include "host/headless_platform.h"
#include "platform/sim_ads/timed_ads.h"
#include "wire/keys.h"

namespace homerig {
namespace {

class WindowAds : public ::testing::Test {
 protected:
  WindowAds() {
    register_game_components(registry);
    auto e = catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", registry);
    EXPECT_FALSE(e) << *e;
    TimedAdsOptions options;  // the window's: 1.5 s loads, a 5 s countdown, 15 s videos
    ads = std::make_unique<TimedAds>(options, [this] { return now; });
    HostServices services = platform.services();
    services.context.ads = ads.get();
    // A named player past the first run, as the window finds them.
    store.WriteInt(keys::kPastFirstRun, 1);
    store.WriteFloat(keys::kTimerAd, 45.0f);
    session = std::make_unique<GameSession>(services, registry, catalog, store, "secret");
  }
  ~WindowAds() override { session.reset(); }

  Runtime& runtime() { return session->runtime(); }
  void play(double seconds) {
    const float dt = 0.05f;
    for (double t = 0; t < seconds - 1e-9; t += dt) {
      now += dt;
      platform.clock.advance(dt);
      runtime().frame(dt);
    }
  }
  AdScreenView::Kind on_screen() const { return ads->on_screen().kind; }

  HeadlessPlatform platform;
  Registry registry;
  ScreenCatalog catalog;
  PrefStore store;
  double now = 0.0;
  std::unique_ptr<TimedAds> ads;
  std::unique_ptr<GameSession> session;
};

TEST_F(WindowAds, AnInterstitialComesWhenTheCountdownRunsOutAndClosesAfterItsOwn) {
  ASSERT_FALSE(runtime().open(4));
  play(44.0);
  EXPECT_EQ(on_screen(), AdScreenView::Kind::None);
  play(1.5);
  ASSERT_EQ(on_screen(), AdScreenView::Kind::Interstitial);
  ads->press_close();
  EXPECT_EQ(on_screen(), AdScreenView::Kind::Interstitial);
  play(5.0);
  ads->press_close();
  EXPECT_EQ(on_screen(), AdScreenView::Kind::None);
  // The next one was loading while this one was up: it comes 45 seconds after the last.
  play(44.0);
  EXPECT_EQ(on_screen(), AdScreenView::Kind::Interstitial);
}

TEST_F(WindowAds, ARewardedVideoPaysWhenItHasPlayedOutAndNothingWhenSkipped) {
  ASSERT_FALSE(runtime().open(4));
  play(2.0);
  ASSERT_FALSE(runtime().open(9));
  store.WriteInt(keys::kBalanceDollars, 0);
  ASSERT_FALSE(runtime().tap("first_offer_watch"));
  ASSERT_EQ(on_screen(), AdScreenView::Kind::RewardedVideo);
  play(5.0);
  ads->press_close();  // skipped
  play(0.1);
  EXPECT_EQ(on_screen(), AdScreenView::Kind::None);
  EXPECT_EQ(store.ReadInt(keys::kBalanceDollars), 0);
  // The next video loaded meanwhile.
  ASSERT_FALSE(runtime().tap("first_offer_watch"));
  ASSERT_EQ(on_screen(), AdScreenView::Kind::RewardedVideo);
  play(15.1);
  EXPECT_TRUE(ads->on_screen().finished);
  EXPECT_EQ(store.ReadInt(keys::kBalanceDollars), 1000);
  ads->press_close();
  play(0.1);
  EXPECT_EQ(store.ReadInt(keys::kBalanceDollars), 1000);
}

}  // namespace
}  // namespace homerig
