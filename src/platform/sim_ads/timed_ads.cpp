/*
 * Turns the passing of time and the close button into answers for the scripted networks in inner_.
 * First and Second forward the game's calls there; a load also puts its answer into due_, and a
 * show of a loaded ad joins showing_. deliver() runs the answers that have come due and pays a
 * finished video, then lets inner_ deliver the results. on_screen() describes the front of
 * showing_ and press_close() ends it, both measuring from the moment that ad came on top.
 */
#include "platform/sim_ads/timed_ads.h"

#include <algorithm>

namespace homerig {

namespace {

constexpr const char* kFailure = "No ad to show (simulated failure)";

}  // namespace

TimedAds::TimedAds(TimedAdsOptions options, std::function<double()> now)
    : options_(options), now_(std::move(now)), draws_(options.seed) {}

void TimedAds::after_load(std::function<void(bool ok)> answer) {
  // Drawn when the load starts and not when it is answered, so for a given seed the failures
  // depend on the order of loads, not on frame timing. The draw lies in [0, 1): a share of 0 fails
  // no load, a share of 1 fails all of them.
  std::uniform_real_distribution<double> share(0.0, 1.0);
  const bool ok = !(share(draws_) < options_.failure_share);
  due_.emplace(now_() + options_.load_seconds, [answer = std::move(answer), ok] { answer(ok); });
}

// Takes the same delay as a load but makes no draw, so an initialisation does not shift which
// loads fail.
void TimedAds::after_init(std::function<void()> answer) {
  due_.emplace(now_() + options_.load_seconds, std::move(answer));
}

void TimedAds::shown(Showing showing) {
  // Right for an ad that goes straight on top; one that has to wait gets a new start time in
  // press_close().
  showing.since = now_();
  showing_.push_back(std::move(showing));
}

// Called from both deliver() and press_close(); reward_given makes sure a video pays once. Second
// network videos are left out because their outcome travels with end_show().
void TimedAds::give_reward_when_played(Showing& s) {
  if (!s.first_network || !s.rewarded || s.reward_given) return;
  if (elapsed(s) < options_.video_seconds) return;
  s.reward_given = true;
  (void)inner_.scripted_first().complete_rewarded();
}

void TimedAds::deliver() {
  const double now = now_();
  while (!due_.empty() && due_.begin()->first <= now) {
    // Moved out and erased before the call, because an answer may add to due_: the
    // initialisation's answer calls the game's listener directly, and that may start loads.
    auto answer = std::move(due_.begin()->second);
    due_.erase(due_.begin());
    answer();
  }
  if (!showing_.empty()) give_reward_when_played(showing_.front());
  // Last, so that what was answered above is delivered in this call and does not wait for the next
  // one.
  inner_.deliver();
}

AdScreenView TimedAds::on_screen() const {
  AdScreenView view;
  if (showing_.empty()) return view;
  const Showing& s = showing_.front();
  const double t = elapsed(s);
  if (s.rewarded) {
    view.kind = AdScreenView::Kind::RewardedVideo;
    // With a 15 second video, 6 seconds in leaves 9 seconds and a progress of 0.4; at 20 seconds
    // both are clamped, to 0 and 1. A video of length 0 counts as fully played, which also avoids
    // dividing by zero.
    view.seconds_left = std::max(0.0, options_.video_seconds - t);
    view.progress = static_cast<float>(
        options_.video_seconds > 0 ? std::min(1.0, t / options_.video_seconds) : 1.0);
    view.finished = view.seconds_left <= 0.0;
    // Closing early is allowed at any time; it costs the player the reward.
    view.can_close = true;
  } else {
    view.kind = AdScreenView::Kind::Interstitial;
    view.seconds_left = std::max(0.0, options_.interstitial_seconds - t);
    view.can_close = view.seconds_left <= 0.0;
  }
  return view;
}

void TimedAds::press_close() {
  if (showing_.empty()) return;
  Showing& s = showing_.front();
  const bool played =
      elapsed(s) >= (s.rewarded ? options_.video_seconds : options_.interstitial_seconds);
  // The same limit as can_close in on_screen(). An interstitial that gets past this line has
  // therefore played, and on the second network ends as Completed.
  if (!s.rewarded && !played) return;
  if (s.first_network) {
    if (s.rewarded) {
      // The video may have ended since the last deliver(). Paying before the close keeps a reward
      // that was earned in that gap.
      give_reward_when_played(s);
      (void)inner_.scripted_first().close_rewarded();
    } else {
      (void)inner_.scripted_first().close_interstitial(s.ad);
    }
  } else {
    // The second network tells how a show ended only when it closes.
    (void)inner_.scripted_second().end_show(
        s.placement, played ? ShowCompletion::Completed : ShowCompletion::Skipped);
  }
  showing_.pop_front();
  // A waiting ad starts its countdown only now. With 5 second interstitials shown at 0 and 1,
  // closing the first at 8 lets the second be closed at 13, not at once.
  if (!showing_.empty()) showing_.front().since = now_();
}

// --- the first network --------------------------------------------------------------------------

void TimedAds::First::initialize(std::string_view app_id) {
  ads_.inner_.first().initialize(app_id);
}

InterstitialId TimedAds::First::create_interstitial(std::string_view unit_id) {
  return ads_.inner_.first().create_interstitial(unit_id);
}

void TimedAds::First::attach(InterstitialId ad, FirstInterstitialHandlers handlers,
                             std::weak_ptr<void> alive) {
  ads_.inner_.first().attach(ad, std::move(handlers), std::move(alive));
}

void TimedAds::First::load(InterstitialId ad, const FirstAdRequest& request) {
  ads_.inner_.first().load(ad, request);
  // The answer is stored in due_, a member of this same object, so the reference cannot outlive
  // it.
  TimedAds& ads = ads_;
  ads_.after_load([&ads, ad](bool ok) {
    (void)ads.inner_.scripted_first().answer_interstitial_load(ad, ok, ok ? "" : kFailure);
  });
}

bool TimedAds::First::is_loaded(InterstitialId ad) const {
  return ads_.inner_.first().is_loaded(ad);
}

void TimedAds::First::show(InterstitialId ad) {
  const bool ready = is_loaded(ad);
  ads_.inner_.first().show(ad);
  // The 0.0 is a placeholder for the start time, which shown() fills in.
  if (ready) ads_.shown(Showing{true, false, ad, {}, 0.0, false});
}

void TimedAds::First::attach_rewarded(FirstRewardedHandlers handlers, std::weak_ptr<void> alive) {
  ads_.inner_.first().attach_rewarded(std::move(handlers), std::move(alive));
}

void TimedAds::First::load_rewarded(const FirstAdRequest& request, std::string_view unit_id) {
  ads_.inner_.first().load_rewarded(request, unit_id);
  TimedAds& ads = ads_;
  ads_.after_load([&ads](bool ok) {
    (void)ads.inner_.scripted_first().answer_rewarded_load(ok, ok ? "" : kFailure);
  });
}

bool TimedAds::First::rewarded_loaded() const { return ads_.inner_.first().rewarded_loaded(); }

void TimedAds::First::show_rewarded() {
  const bool ready = rewarded_loaded();
  ads_.inner_.first().show_rewarded();
  if (ready) ads_.shown(Showing{true, true, {}, {}, 0.0, false});
}

// --- the second network -------------------------------------------------------------------------

void TimedAds::Second::initialize(std::string_view game_id, bool test_mode, bool per_placement,
                                  SecondInitListener listener, std::weak_ptr<void> alive) {
  // The scripted network gets an empty listener because it never answers an initialisation; the
  // real one is called from due_ instead.
  ads_.inner_.second().initialize(game_id, test_mode, per_placement, {}, {});
  // Only loads fail: an initialisation that failed would leave nothing to see.
  ads_.after_init([listener = std::move(listener), alive = std::move(alive)] {
    if (!alive.expired() && listener.completed) listener.completed();
  });
}

void TimedAds::Second::load(std::string_view placement, SecondLoadListener listener,
                            std::weak_ptr<void> alive) {
  // Forwarded first, so the load is waiting when its answer comes. All loads have the same delay,
  // so answers for one placement come due in the order of its loads, which is how answer_load()
  // matches them.
  ads_.inner_.second().load(placement, std::move(listener), std::move(alive));
  TimedAds& ads = ads_;
  ads_.after_load([&ads, name = std::string(placement)](bool ok) {
    (void)ads.inner_.scripted_second().answer_load(name, ok, AdError{"NO_FILL", kFailure});
  });
}

void TimedAds::Second::show(std::string_view placement, SecondShowListener listener,
                            std::weak_ptr<void> alive) {
  // Has to be asked before show(), which clears the loaded flag at once. A show that was not ready
  // gets its failure from the scripted network and never appears on screen.
  const bool ready = ads_.inner_.scripted_second().is_loaded(placement);
  ads_.inner_.second().show(placement, std::move(listener), std::move(alive));
  if (ready)
    ads_.shown(
        Showing{false, is_rewarded_placement(placement), {}, std::string(placement), 0.0, false});
}

}  // namespace homerig
