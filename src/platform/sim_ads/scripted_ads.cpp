/*
 * Resets both scripted networks together with their shared event queue, and reduces what they show
 * to the one ad on top.
 */
#include "platform/sim_ads/scripted_ads.h"

namespace homerig {

void ScriptedAds::reset() {
  // Waiting events refer to the networks' ads by id, so they go before the ids start over.
  events_.clear();
  first_.reset();
  second_.reset();
}

AdScreenView ScriptedAds::on_screen() const {
  AdScreenView view;
  // The order of checks decides the top ad: the first network's video, then the second network's
  // shows, then the first network's interstitials.
  if (first_.rewarded_on_screen()) {
    view.kind = AdScreenView::Kind::RewardedVideo;
    view.finished = first_.rewarded_completed();
  }
  for (const std::string& placement : second_.shows_on_screen()) {
    if (view.kind != AdScreenView::Kind::None) break;
    view.kind = is_rewarded_placement(placement) ? AdScreenView::Kind::RewardedVideo
                                                 : AdScreenView::Kind::Interstitial;
  }
  if (view.kind == AdScreenView::Kind::None && !first_.interstitials_on_screen().empty())
    view.kind = AdScreenView::Kind::Interstitial;
  view.progress = view.finished ? 1.0f : 0.0f;
  view.can_close = view.kind != AdScreenView::Kind::None;
  return view;
}

}  // namespace homerig
