#pragma once
// The first ad network as script mode plays it: it records every call and answers nothing on its
// own. Each answer is a script command (or, in the window, a timer standing in for one): it picks
// what it answers at once, so a second answer to one load fails, and takes effect at the next
// delivery step, where the state changes and the handlers hear it.

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_networks.h"
#include "platform/sim_ads/ad_call_record.h"
#include "platform/sim_ads/ad_event_queue.h"

namespace homerig {

class ScriptedFirstNetwork final : public FirstAdNetwork {
 public:
  // Both outlive the network.
  ScriptedFirstNetwork(AdEventQueue& events, AdCallRecord& record)
      : events_(events), record_(record) {}

  void initialize(std::string_view app_id) override;
  InterstitialId create_interstitial(std::string_view unit_id) override;
  void attach(InterstitialId ad, FirstInterstitialHandlers handlers,
              std::weak_ptr<void> alive) override;
  void load(InterstitialId ad, const FirstAdRequest& request) override;
  bool is_loaded(InterstitialId ad) const override;
  void show(InterstitialId ad) override;
  void attach_rewarded(FirstRewardedHandlers handlers, std::weak_ptr<void> alive) override;
  void load_rewarded(const FirstAdRequest& request, std::string_view unit_id) override;
  bool rewarded_loaded() const override { return rewarded_.loaded; }
  void show_rewarded() override;

  // Answers. Each returns why there is nothing to answer, or nullopt once it is on its way.
  // The oldest unanswered load of the interstitial (by default the current one, made last).
  std::optional<std::string> answer_interstitial_load(bool loaded, std::string message = {});
  std::optional<std::string> answer_interstitial_load(InterstitialId ad, bool loaded,
                                                      std::string message = {});
  // The interstitial shown last and not closed yet goes (or this one, when it is on screen).
  std::optional<std::string> close_interstitial();
  std::optional<std::string> close_interstitial(InterstitialId ad);
  std::optional<std::string> answer_rewarded_load(bool loaded, std::string message = {});
  // The video on screen played to its end: once per show.
  std::optional<std::string> complete_rewarded();
  std::optional<std::string> close_rewarded();

  // Forgets everything but the record: no interstitials, handlers or loads, nothing on screen.
  void reset();

  // What the player would see: interstitials shown and not closed (the last on top), the video.
  const std::vector<InterstitialId>& interstitials_on_screen() const { return on_screen_; }
  // Interstitial objects held: the current one and those that may still hear something.
  std::size_t interstitials_kept() const { return interstitials_.size(); }
  bool rewarded_on_screen() const { return rewarded_.on_screen; }
  bool rewarded_completed() const { return rewarded_.completed; }

 private:
  template <class Handlers>
  struct Attached {
    Handlers handlers;
    std::weak_ptr<void> alive;
  };
  struct Interstitial {
    std::string unit;
    std::vector<Attached<FirstInterstitialHandlers>> handlers;
    bool loaded = false;
    int unanswered = 0;
    int pending = 0;  // events posted for it and not yet delivered
  };
  struct Rewarded {
    std::vector<Attached<FirstRewardedHandlers>> handlers;
    bool loaded = false;
    int unanswered = 0;
    bool on_screen = false;
    bool completed = false;  // the video now on screen has played to its end
  };

  Interstitial* find(InterstitialId ad);
  const Interstitial* find(InterstitialId ad) const;
  // Posts `event` for the interstitial, which is kept at least until the event has run.
  void post_for(InterstitialId ad, std::function<void()> event);
  // Forgets the oldest objects that can hear nothing more: not on screen, no load unanswered, no
  // event on its way. The game makes one per interstitial shown, for as long as it runs.
  void forget_finished();
  // Calls one handler of every set attached to the ad (or the video) whose owner lives, in the
  // order attached. For the events' own code, at delivery.
  template <class Member, class... Args>
  void notify_interstitial(InterstitialId ad, Member member, const Args&... args);
  template <class Member, class... Args>
  void notify_rewarded(Member member, const Args&... args);

  AdEventQueue& events_;
  AdCallRecord& record_;
  std::deque<Interstitial> interstitials_;  // id n is interstitials_[n - first_id_]
  std::uint32_t first_id_ = 1;
  std::vector<InterstitialId> on_screen_;
  Rewarded rewarded_;
};

}  // namespace homerig
