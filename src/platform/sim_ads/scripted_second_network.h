#pragma once
// The second ad network as script mode plays it: it records every call and answers nothing on its
// own. Answers pick what they answer at once and take effect at the next delivery step, as for
// the first network (scripted_first_network.h).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_networks.h"
#include "platform/sim_ads/ad_call_record.h"
#include "platform/sim_ads/ad_event_queue.h"

namespace homerig {

class ScriptedSecondNetwork final : public SecondAdNetwork {
 public:
  // Both outlive the network.
  ScriptedSecondNetwork(AdEventQueue& events, AdCallRecord& record)
      : events_(events), record_(record) {}

  // Recorded; the initialisation is never answered in script mode.
  void initialize(std::string_view game_id, bool test_mode, bool per_placement,
                  SecondInitListener listener, std::weak_ptr<void> alive) override;
  void load(std::string_view placement, SecondLoadListener listener,
            std::weak_ptr<void> alive) override;
  void show(std::string_view placement, SecondShowListener listener,
            std::weak_ptr<void> alive) override;

  // Answers: the oldest unanswered load of the placement, the oldest accepted show of it that
  // has not ended. Each returns why there is nothing to answer, or nullopt.
  std::optional<std::string> answer_load(const std::string& placement, bool loaded,
                                         AdError error = {});
  std::optional<std::string> end_show(const std::string& placement, ShowCompletion completion);

  // Forgets every placement; the record stays.
  void reset() { placements_.clear(); }

  bool is_loaded(std::string_view placement) const;
  // Placements with a show accepted and not ended, oldest show first (one entry per show).
  std::vector<std::string> shows_on_screen() const;
  // Shows held: those not ended (an ended show is forgotten once its end is on its way).
  std::size_t shows_kept() const;

 private:
  struct Load {
    SecondLoadListener listener;
    std::weak_ptr<void> alive;
  };
  struct Show {
    SecondShowListener listener;
    std::weak_ptr<void> alive;
    std::size_t order = 0;  // across placements, for shows_on_screen()
  };
  struct Placement {
    bool loaded = false;
    std::deque<Load> unanswered;
    std::vector<Show> accepted;
  };

  AdEventQueue& events_;
  AdCallRecord& record_;
  std::map<std::string, Placement, std::less<>> placements_;
  std::size_t shows_ = 0;
};

}  // namespace homerig
