#pragma once
// Both ad networks as script mode plays them: every call recorded, nothing answered until the
// script says so (the `ad` commands of docs/scripts.md), the answers delivered at the next frame.

#include "platform/ad_networks.h"
#include "platform/sim_ads/ad_call_record.h"
#include "platform/sim_ads/ad_event_queue.h"
#include "platform/sim_ads/ads_on_screen.h"
#include "platform/sim_ads/scripted_first_network.h"
#include "platform/sim_ads/scripted_second_network.h"

namespace homerig {

class ScriptedAds final : public AdNetworks, public AdsOnScreen {
 public:
  // `record_limit` as for AdCallRecord: 0 keeps every call.
  explicit ScriptedAds(std::size_t record_limit = 0) : record_(record_limit) {}

  FirstAdNetwork& first() override { return first_; }
  SecondAdNetwork& second() override { return second_; }
  void deliver() override { events_.deliver(); }

  ScriptedFirstNetwork& scripted_first() { return first_; }
  ScriptedSecondNetwork& scripted_second() { return second_; }
  AdCallRecord& record() { return record_; }
  // What the networks hold of ads shown and gone: interstitial objects and ended shows that are
  // still kept. It stays small however long the game plays.
  std::size_t ads_kept() const { return first_.interstitials_kept() + second_.shows_kept(); }

  // Fresh networks, as after a restart of the game: nothing initialised, created, loaded or shown,
  // no handlers, nothing waiting for delivery. The record of calls stays, and the networks are
  // the same objects (what first() and second() gave stays valid).
  void reset();

  // A script shows the ad on screen as it stands: an interstitial may close at once, a video is
  // either at its start or played out.
  AdScreenView on_screen() const override;
  void press_close() override {}

 private:
  AdEventQueue events_;
  AdCallRecord record_;
  ScriptedFirstNetwork first_{events_, record_};
  ScriptedSecondNetwork second_{events_, record_};
};

}  // namespace homerig
