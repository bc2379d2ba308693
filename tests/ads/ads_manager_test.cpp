// The ad countdown and the rewarded videos over the scripted networks: the first network's
// manager, the second network's interstitials, and the readiness shown where a video is asked for.
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include "ads/interstitial_ads.h"
#include "ads/rewarded_ads.h"
#include "ads/video_status.h"
#include "host/headless_game.h"
#include "wire/keys.h"

namespace homerig {
namespace {

// A game being played, as far as the ads care.
class Busy_Game : public Component {
 public:
  static void describe(Schema<Busy_Game>& s) { s.busy(); }
};

void registry(Registry& r) {
  r.add<AdsManager>("AdsManager");
  r.add<InterstitialAds>("InterstitialAds");
  r.add<RewardedAds>("RewardedAds");
  r.add<Video_Status>("Video_Status");
  r.add<Busy_Game>("Busy_Game");
}

constexpr const char* kScreens = R"({"screens": [
 {"index": 1, "name": "home", "objects": [
   {"id": "notice", "kind": "panel", "visible": false, "children": [
     {"id": "notice_text", "kind": "text"}]},
   {"id": "video", "kind": "button", "on_tap": "ads.ShowVideoReward"},
   {"id": "ad", "kind": "button", "on_tap": "ads.ShowInterstitial"},
   {"id": "status", "kind": "text"}],
  "components": [{"id": "ads", "type": "AdsManager",
    "fields": {"check": 1, "Attention": "notice", "AttentionText": "notice_text"}},
   {"id": "ready", "type": "Video_Status", "fields": {"Text": "status", "Buttons": ["video"]}}]},
 {"index": 2, "name": "game", "objects": [],
  "components": [{"id": "game", "type": "Busy_Game"}]},
 {"index": 3, "name": "shop", "objects": [], "components": []},
 {"index": 4, "name": "second network", "objects": [
   {"id": "notice", "kind": "panel", "visible": false},
   {"id": "watch", "kind": "button", "on_tap": "rewarded.ShowAd"},
   {"id": "ad", "kind": "button", "on_tap": "interstitials.ShowAd"},
   {"id": "status", "kind": "text"}],
  "components": [{"id": "interstitials", "type": "InterstitialAds",
    "fields": {"check": 1, "Attention": "notice"}},
   {"id": "rewarded", "type": "RewardedAds"},
   {"id": "ready", "type": "Video_Status", "fields": {"Text": "status", "Buttons": ["watch"]}}]},
 {"index": 5, "name": "second network's game", "objects": [],
  "components": [{"id": "interstitials", "type": "InterstitialAds"},
   {"id": "game", "type": "Busy_Game"}]}]})";

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() : game(registry) {}
  void SetUp() override {
    ASSERT_TRUE(game.settings.set("ads_first_interstitial_unit", "unit-i"));
    ASSERT_FALSE(game.load(kScreens));
  }
  void open(int index) { ASSERT_FALSE(game.open(index)); }
  float countdown() { return game.store().ReadFloat(keys::kTimerAd); }
  // The first network's shows of interstitials so far.
  int interstitials_shown() { return calls("first show interstitial"); }
  int calls(const std::string& kind) {
    int n = 0;
    for (const auto& c : game.ads.record().calls()) n += c.kind == kind;
    return n;
  }
  // Answers the current interstitial's load, delivered at the next frame.
  void interstitial_loads() {
    ASSERT_FALSE(game.ads.scripted_first().answer_interstitial_load(true));
  }
  void video_loads() { ASSERT_FALSE(game.ads.scripted_first().answer_rewarded_load(true)); }
  std::int32_t dollars() { return game.store().ReadInt(keys::kBalanceDollars); }

  HeadlessGame game;
  ScriptedFirstNetwork& first = game.ads.scripted_first();
};

// Every frame takes its time off the stored countdown; the last four seconds show the notice,
// rounded half to even; the run-out shows the loaded interstitial, starts a fresh one loading
// and starts the countdown over.
TEST_F(AdsTest, TheCountdownRunsOutIntoTheLoadedInterstitial) {
  game.store().WriteFloat(keys::kTimerAd, 6.0f);
  open(1);
  interstitial_loads();
  game.frames(1, 1.5f);
  EXPECT_EQ(countdown(), 4.5f);
  EXPECT_FALSE(game.object("notice")->shown());
  game.frames(1, 1.0f);
  EXPECT_TRUE(game.object("notice")->shown());
  EXPECT_EQ(game.text("notice_text"), "Ad will play after 4");  // 3.5
  game.frames(1, 1.0f);
  EXPECT_EQ(game.text("notice_text"), "Ad will play after 2");  // 2.5
  EXPECT_EQ(interstitials_shown(), 0);
  const int loads = calls("first load interstitial");
  game.frames(1, 2.5f);
  EXPECT_EQ(interstitials_shown(), 1);
  EXPECT_EQ(first.interstitials_on_screen().size(), 1u);
  EXPECT_EQ(calls("first load interstitial"), loads + 1);  // the next one, while this one is up
  EXPECT_EQ(countdown(), 45.0f);
}

TEST_F(AdsTest, ARunOutWithNothingLoadedLoadsAgainAndShowsNothing) {
  game.store().WriteFloat(keys::kTimerAd, 1.0f);
  open(1);
  const int loads = calls("first load interstitial");
  game.frames(1, 1.0f);
  EXPECT_EQ(calls("first load interstitial"), loads + 1);
  EXPECT_TRUE(first.interstitials_on_screen().empty());
  EXPECT_EQ(countdown(), 45.0f);
}

// Ads off for the player: neither network's interstitial, from the countdown or a control, and
// no notice; the countdown keeps cycling; the rewarded video stays.
TEST_F(AdsTest, AdsOffMeansNoInterstitialOnEitherNetwork) {
  game.store().WriteInt(keys::kStopAds, 1);
  game.store().WriteFloat(keys::kTimerAd, 3.0f);
  open(1);
  interstitial_loads();
  game.frames(1, 1.0f);
  game.frames(1, 2.5f);
  ASSERT_FALSE(game.tap("ad"));
  EXPECT_EQ(interstitials_shown(), 0);
  EXPECT_FALSE(game.object("notice")->shown());
  EXPECT_EQ(countdown(), 45.0f);
  video_loads();
  game.frames(1, 0.0f);
  ASSERT_FALSE(game.tap("video"));
  EXPECT_TRUE(first.rewarded_on_screen());

  game.store().WriteInt(keys::kOnInterstitialAdLoaded, 1);
  game.store().WriteFloat(keys::kTimerAd, 1.0f);
  open(4);
  game.frames(1, 2.0f);
  ASSERT_FALSE(game.tap("ad"));
  EXPECT_EQ(calls("second show"), 0);
  EXPECT_FALSE(game.object("notice")->shown());
}

// The memory grid's sequence was covered by an interstitial: on a game's screen the run-out
// waits at 0, and the ad comes at the first frame after the game's screen has closed.
TEST_F(AdsTest, AnInterstitialWaitsForTheGameOnScreenToClose) {
  game.store().WriteFloat(keys::kTimerAd, 2.0f);
  open(1);
  interstitial_loads();
  game.frames(1, 0.0f);
  open(2);
  game.frames(300, 0.1f);
  EXPECT_EQ(interstitials_shown(), 0);
  EXPECT_EQ(countdown(), 0.0f);
  open(3);
  EXPECT_EQ(interstitials_shown(), 0);  // not at the opening step, at the frame
  game.frames(1, 0.1f);
  EXPECT_EQ(interstitials_shown(), 1);
  EXPECT_EQ(countdown(), 45.0f);
}

TEST_F(AdsTest, TheSecondNetworkWaitsForTheGameToo) {
  game.store().WriteInt(keys::kOnInterstitialAdLoaded, 1);
  game.store().WriteFloat(keys::kTimerAd, 1.0f);
  open(5);
  game.frames(100, 0.1f);
  EXPECT_EQ(calls("second show"), 0);
  open(4);
  game.frames(1, 0.1f);
  EXPECT_EQ(calls("second show"), 1);
}

// 1000 dollars for every video played to its end, once each; one closed early pays nothing.
TEST_F(AdsTest, AVideoPaysOnlyWhenItPlaysToItsEnd) {
  game.store().WriteInt(keys::kBalanceDollars, 5);
  open(1);
  for (const bool to_the_end : {true, false, true, true}) {
    video_loads();
    game.frames(1, 0.0f);
    ASSERT_FALSE(game.tap("video"));
    ASSERT_TRUE(first.rewarded_on_screen());
    if (to_the_end) {
      ASSERT_FALSE(first.complete_rewarded());
    }
    ASSERT_FALSE(first.close_rewarded());
    game.frames(1, 0.0f);
  }
  EXPECT_EQ(dollars(), 5 + 3 * 1000);
}

// A tap on Watch with no video loaded showed nothing and said nothing.
TEST_F(AdsTest, TheVideoSaysWhetherItIsReady) {
  open(1);
  game.frames(1, 0.0f);
  EXPECT_EQ(game.text("status"), "The video is not ready yet");
  EXPECT_FALSE(game.object("video")->enabled());
  video_loads();
  game.frames(1, 0.0f);
  EXPECT_EQ(game.text("status"), "The video is ready");
  EXPECT_TRUE(game.object("video")->enabled());

  // The second network, when the server chose it: its loaded flag decides.
  game.store().WriteInt(keys::kAds, 1);
  open(4);
  game.frames(1, 0.0f);
  EXPECT_EQ(game.text("status"), "The video is not ready yet");
  ASSERT_FALSE(game.ads.scripted_second().answer_load("Video", true));
  game.frames(1, 0.0f);
  EXPECT_EQ(game.text("status"), "The video is ready");
}

}  // namespace
}  // namespace homerig
