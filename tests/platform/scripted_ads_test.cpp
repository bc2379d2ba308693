// The scripted ad networks: nothing happens on its own, an answer takes effect at the next
// delivery, what cannot be answered says so, and handlers of dead owners are never called.

#include "platform/sim_ads/scripted_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace homerig {
namespace {

// Handlers made here add a line to heard for each event, beginning with the owner's name, so a
// test can compare both the events and their order with a plain list. Script calls such as answer,
// close and complete return something true when there was nothing to act on, so ASSERT_FALSE marks
// an accepted call.
class ScriptedAdsTest : public ::testing::Test {
 protected:
  FirstInterstitialHandlers interstitial_handlers(const std::string& who) {
    FirstInterstitialHandlers h;
    h.loaded = [this, who] { heard.push_back(who + " loaded"); };
    h.failed_to_load = [this, who](const std::string& m) { heard.push_back(who + " failed " + m); };
    h.opening = [this, who] { heard.push_back(who + " opening"); };
    h.closed = [this, who] { heard.push_back(who + " closed"); };
    return h;
  }
  // Rewarded videos have two events more than interstitials, started and rewarded, so a test can
  // see that the reward comes between start and close.
  FirstRewardedHandlers rewarded_handlers(const std::string& who) {
    FirstRewardedHandlers h;
    h.loaded = [this, who] { heard.push_back(who + " loaded"); };
    h.failed_to_load = [this, who](const std::string& m) { heard.push_back(who + " failed " + m); };
    h.opening = [this, who] { heard.push_back(who + " opening"); };
    h.started = [this, who] { heard.push_back(who + " started"); };
    h.rewarded = [this, who] { heard.push_back(who + " rewarded"); };
    h.closed = [this, who] { heard.push_back(who + " closed"); };
    return h;
  }
  // The second network passes the placement to its listeners, so it goes into the line along with
  // the error's kind and message.
  SecondLoadListener load_listener(const std::string& who) {
    SecondLoadListener l;
    l.loaded = [this, who](const std::string& p) { heard.push_back(who + " loaded " + p); };
    l.failed = [this, who](const std::string& p, const AdError& e) {
      heard.push_back(who + " failed " + p + " " + e.kind + " " + e.message);
    };
    return l;
  }
  SecondShowListener show_listener(const std::string& who) {
    SecondShowListener l;
    l.failed = [this, who](const std::string& p, const AdError& e) {
      heard.push_back(who + " show failed " + p + " " + e.kind + " " + e.message);
    };
    l.started = [this, who](const std::string& p) { heard.push_back(who + " started " + p); };
    l.completed = [this, who](const std::string& p, ShowCompletion c) {
      // The array is indexed by the enum's number, so the words must stay in the enumerators'
      // order; a value beyond the third would read past its end.
      const char* names[] = {"skipped", "completed", "unknown"};
      heard.push_back(who + " completed " + p + " " + names[static_cast<int>(c)]);
    };
    return l;
  }
  // Empties heard as it returns it, so each check sees only the events since the last one.
  std::vector<std::string> take() { return std::exchange(heard, {}); }

  ScriptedAds ads;
  // These references are bound from ads, so ads must stay declared before them: members are
  // initialised in the order of declaration.
  ScriptedFirstNetwork& first = ads.scripted_first();
  ScriptedSecondNetwork& second = ads.scripted_second();
  // The owner token passed along with handlers. They are called only while it lives; tests that
  // need an owner to die make a token of their own.
  std::shared_ptr<int> alive = std::make_shared<int>(0);
  std::vector<std::string> heard;
};

using Heard = std::vector<std::string>;

TEST_F(ScriptedAdsTest, AnInterstitialLoadsOnlyWhenAnsweredAndAtTheNextDelivery) {
  const InterstitialId ad = first.create_interstitial("unit-i");
  first.attach(ad, interstitial_handlers("a"), alive);
  first.load(ad, {});
  // A delivery with no answer given must change nothing, which shows that a load does not finish
  // by itself.
  ads.deliver();
  EXPECT_FALSE(first.is_loaded(ad));
  EXPECT_EQ(take(), Heard{});
  ASSERT_FALSE(first.answer_interstitial_load(true));
  EXPECT_FALSE(first.is_loaded(ad));
  ads.deliver();
  EXPECT_TRUE(first.is_loaded(ad));
  EXPECT_EQ(take(), Heard{"a loaded"});
  // One load, one answer.
  EXPECT_TRUE(first.answer_interstitial_load(true));
}

TEST_F(ScriptedAdsTest, AnswersGoToTheCurrentInterstitialAndAFailureUnloads) {
  const InterstitialId old_ad = first.create_interstitial("unit-i");
  first.load(old_ad, {});
  const InterstitialId ad = first.create_interstitial("unit-i");
  first.attach(ad, interstitial_handlers("new"), alive);
  // The current one (made last) has no load yet; the old one's is not the script's to answer.
  EXPECT_TRUE(first.answer_interstitial_load(true));
  // Two loads wait at once and take one answer each. Both events arrive in the order answered, and
  // the later failure leaves the ad not loaded although the first answer had loaded it.
  first.load(ad, {});
  first.load(ad, {});
  ASSERT_FALSE(first.answer_interstitial_load(true));
  ASSERT_FALSE(first.answer_interstitial_load(false, "No fill"));
  ads.deliver();
  EXPECT_FALSE(first.is_loaded(ad));
  EXPECT_EQ(take(), (Heard{"new loaded", "new failed No fill"}));
}

TEST_F(ScriptedAdsTest, AShownInterstitialOpensAtTheNextDeliveryAndClosesOnce) {
  const InterstitialId ad = first.create_interstitial("unit-i");
  first.attach(ad, interstitial_handlers("a"), alive);
  first.show(ad);  // not loaded: nothing but the record
  // The refused close shows that the show above put nothing on the screen.
  EXPECT_TRUE(first.close_interstitial());
  first.load(ad, {});
  ASSERT_FALSE(first.answer_interstitial_load(true));
  ads.deliver();
  take();
  first.show(ad);
  // Showing uses up the loaded ad at once, while the opening event waits for the next delivery.
  EXPECT_FALSE(first.is_loaded(ad));
  EXPECT_EQ(take(), Heard{});
  ads.deliver();
  EXPECT_EQ(take(), Heard{"a opening"});
  ASSERT_FALSE(first.close_interstitial());
  EXPECT_TRUE(first.close_interstitial());
  ads.deliver();
  EXPECT_EQ(take(), Heard{"a closed"});
}

TEST_F(ScriptedAdsTest, EveryEventGoesToEveryLiveSetInTheOrderAttached) {
  auto dead = std::make_shared<int>(0);
  first.attach_rewarded(rewarded_handlers("one"), alive);
  first.attach_rewarded(rewarded_handlers("gone"), dead);
  first.attach_rewarded(rewarded_handlers("two"), alive);
  first.load_rewarded({}, "unit-r");
  ASSERT_FALSE(first.answer_rewarded_load(true));
  // The owner dies after the answer but before the delivery, so the check for a living owner has
  // to be made when the event is handed over, not when it is queued.
  dead.reset();
  ads.deliver();
  EXPECT_EQ(take(), (Heard{"one loaded", "two loaded"}));
}

TEST_F(ScriptedAdsTest, ARewardedVideoCompletesAtMostOncePerShow) {
  first.attach_rewarded(rewarded_handlers("r"), alive);
  // Nothing is shown yet, so there is nothing to complete or close.
  EXPECT_TRUE(first.complete_rewarded());
  EXPECT_TRUE(first.close_rewarded());
  first.load_rewarded({}, "unit-r");
  ASSERT_FALSE(first.answer_rewarded_load(true));
  ads.deliver();
  EXPECT_TRUE(first.rewarded_loaded());
  first.show_rewarded();
  EXPECT_FALSE(first.rewarded_loaded());
  // Completing and closing are accepted right after the show, with no delivery between. The single
  // delivery below then hands over opening, started, rewarded and closed in that order.
  ASSERT_FALSE(first.complete_rewarded());
  EXPECT_TRUE(first.complete_rewarded());
  ASSERT_FALSE(first.close_rewarded());
  EXPECT_TRUE(first.close_rewarded());
  ads.deliver();
  EXPECT_EQ(take(), (Heard{"r loaded", "r opening", "r started", "r rewarded", "r closed"}));
}

TEST_F(ScriptedAdsTest, ASecondNetworkShowOfAPlacementNotLoadedFailsAtTheNextDelivery) {
  // The show itself reports nothing, so a caller is never called back from inside its own call.
  // The failure leaves no show running, and end_show is refused afterwards.
  second.show("video", show_listener("s"), alive);
  EXPECT_EQ(take(), Heard{});
  ads.deliver();
  EXPECT_EQ(take(), Heard{"s show failed video NOT_LOADED not loaded"});
  EXPECT_TRUE(second.end_show("video", ShowCompletion::Completed));
}

TEST_F(ScriptedAdsTest, EachSecondNetworkLoadTellsItsOwnListener) {
  second.load("Video", load_listener("first"), alive);
  second.load("Video", load_listener("second"), alive);
  EXPECT_TRUE(second.answer_load("video", true));  // placements are case-sensitive
  // Answers go to waiting loads oldest first: the failure reaches the first listener and the
  // success the second. A third answer finds no load left, and the placement ends up loaded
  // because the success came last.
  ASSERT_FALSE(second.answer_load("Video", false, AdError{"NO_FILL", "nothing to show"}));
  ASSERT_FALSE(second.answer_load("Video", true));
  EXPECT_TRUE(second.answer_load("Video", true));
  ads.deliver();
  EXPECT_TRUE(second.is_loaded("Video"));
  EXPECT_EQ(take(), (Heard{"first failed Video NO_FILL nothing to show", "second loaded Video"}));
  // As with the first network, a show uses up the load at once, and it can be ended only once, so
  // the later Completed does not replace Skipped.
  second.show("Video", show_listener("s"), alive);
  EXPECT_FALSE(second.is_loaded("Video"));
  ASSERT_FALSE(second.end_show("Video", ShowCompletion::Skipped));
  EXPECT_TRUE(second.end_show("Video", ShowCompletion::Completed));
  ads.deliver();
  EXPECT_EQ(take(), (Heard{"s started Video", "s completed Video skipped"}));
}

TEST_F(ScriptedAdsTest, TheRecordNamesEveryCallAndSurvivesAReset) {
  first.initialize("app");
  const InterstitialId ad = first.create_interstitial("unit-i");
  first.load(ad, {});
  // The ad is not loaded, yet the call is still recorded: the record keeps what was asked for, not
  // what came of it.
  first.show(ad);
  first.load_rewarded({}, "unit-r");
  second.initialize("game", false, true, {}, alive);
  second.load("video", {}, alive);
  ads.reset();
  second.show("video", {}, alive);
  std::vector<std::string> calls;
  // Flattens each call to its kind followed by its values, parted by spaces. The two flags of the
  // second network's init, false and true, come out as 0 and 1.
  for (const AdCallRecord::Call& c : ads.record().calls()) {
    std::string line = c.kind;
    for (const std::string& v : c.values) line += " " + v;
    calls.push_back(line);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"first init app", "first load interstitial unit-i",
                                             "first show interstitial",
                                             "first load rewarded unit-r", "second init game 0 1",
                                             "second load video", "second show video"}));
  // Fresh networks: the load made before the reset is gone, and so is the event of the show.
  EXPECT_TRUE(ads.scripted_second().answer_load("video", true));
  ads.deliver();
  EXPECT_EQ(take(), Heard{});
}

TEST_F(ScriptedAdsTest, TheScreenShowsTheVideoAboveAnInterstitial) {
  EXPECT_EQ(ads.on_screen().kind, AdScreenView::Kind::None);
  const InterstitialId ad = first.create_interstitial("unit-i");
  first.load(ad, {});
  ASSERT_FALSE(first.answer_interstitial_load(true));
  first.load_rewarded({}, "unit-r");
  ASSERT_FALSE(first.answer_rewarded_load(true));
  ads.deliver();
  // on_screen is read straight after each show, with no delivery between, so it follows the shows
  // themselves and not the events sent to handlers.
  first.show(ad);
  EXPECT_EQ(ads.on_screen().kind, AdScreenView::Kind::Interstitial);
  first.show_rewarded();
  // The interstitial is still open under the video. Completing marks the video finished but does
  // not close it, so it remains the one on view.
  ASSERT_FALSE(first.complete_rewarded());
  const AdScreenView view = ads.on_screen();
  EXPECT_EQ(view.kind, AdScreenView::Kind::RewardedVideo);
  EXPECT_TRUE(view.finished);
}

}  // namespace
}  // namespace homerig
