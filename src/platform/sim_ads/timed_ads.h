#pragma once
// Both ad networks as the window plays them, standing in for the real ones: loads succeed after a
// short delay (a share of them fails, when asked, so the failure paths can be seen), a shown ad
// stays on screen until the player closes it. An interstitial may be closed once its countdown
// has run; a rewarded video plays for a while, pays when it plays to its end and nothing when it
// is closed early.
//
// Built on the scripted networks: the timers and the player's close button give the answers a
// script would, so both hosts share one set of rules. Everything runs on the frame thread.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "platform/ad_networks.h"
#include "platform/sim_ads/ads_on_screen.h"
#include "platform/sim_ads/scripted_ads.h"

namespace homerig {

struct TimedAdsOptions {
  double load_seconds = 1.5;          // from a load (or the initialisation) to its answer
  double interstitial_seconds = 5.0;  // an interstitial's countdown to its close button
  double video_seconds = 15.0;        // a rewarded video's length
  double failure_share = 0.0;         // 0..1: the share of loads that fail
  std::uint32_t seed = 1;             // of the draws that pick the failing loads
};

class TimedAds final : public AdNetworks, public AdsOnScreen {
 public:
  // `now` gives the real time in seconds; it only ever grows.
  TimedAds(TimedAdsOptions options, std::function<double()> now);

  FirstAdNetwork& first() override { return first_; }
  SecondAdNetwork& second() override { return second_; }
  // Gives the answers that are due, plays a video on, then delivers.
  void deliver() override;

  AdScreenView on_screen() const override;
  void press_close() override;

  // The latest calls the game made (kRecordLimit of them), as script mode records them.
  AdCallRecord& record() { return inner_.record(); }
  // As ScriptedAds::ads_kept(): small however long the window plays.
  std::size_t ads_kept() const { return inner_.ads_kept(); }

  // A window left open for days makes calls the whole time and reads none of them back.
  static constexpr std::size_t kRecordLimit = 64;

 private:
  class First final : public FirstAdNetwork {
   public:
    explicit First(TimedAds& ads) : ads_(ads) {}
    void initialize(std::string_view app_id) override;
    InterstitialId create_interstitial(std::string_view unit_id) override;
    void attach(InterstitialId ad, FirstInterstitialHandlers handlers,
                std::weak_ptr<void> alive) override;
    void load(InterstitialId ad, const FirstAdRequest& request) override;
    bool is_loaded(InterstitialId ad) const override;
    void show(InterstitialId ad) override;
    void attach_rewarded(FirstRewardedHandlers handlers, std::weak_ptr<void> alive) override;
    void load_rewarded(const FirstAdRequest& request, std::string_view unit_id) override;
    bool rewarded_loaded() const override;
    void show_rewarded() override;

   private:
    TimedAds& ads_;
  };
  class Second final : public SecondAdNetwork {
   public:
    explicit Second(TimedAds& ads) : ads_(ads) {}
    void initialize(std::string_view game_id, bool test_mode, bool per_placement,
                    SecondInitListener listener, std::weak_ptr<void> alive) override;
    void load(std::string_view placement, SecondLoadListener listener,
              std::weak_ptr<void> alive) override;
    void show(std::string_view placement, SecondShowListener listener,
              std::weak_ptr<void> alive) override;

   private:
    TimedAds& ads_;
  };
  // An ad shown and not closed yet; the first of showing_ is on top, the others wait.
  struct Showing {
    bool first_network = true;
    bool rewarded = false;
    InterstitialId ad;      // the first network's interstitial
    std::string placement;  // the second network's
    double since = 0.0;     // when it came on top
    bool reward_given = false;
  };

  // Queues the answer to a load, drawing whether it fails.
  void after_load(std::function<void(bool ok)> answer);
  void after_init(std::function<void()> answer);
  void shown(Showing showing);
  double elapsed(const Showing& s) const { return now_() - s.since; }
  void give_reward_when_played(Showing& s);

  TimedAdsOptions options_;
  std::function<double()> now_;
  std::mt19937 draws_;
  ScriptedAds inner_{kRecordLimit};
  First first_{*this};
  Second second_{*this};
  std::multimap<double, std::function<void()>> due_;  // answers by the time they are due
  std::deque<Showing> showing_;
};

}  // namespace homerig
