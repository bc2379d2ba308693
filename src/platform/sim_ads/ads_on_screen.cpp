/*
 * Tells rewarded placements from interstitials by exact, case-sensitive name.
 */
#include "platform/sim_ads/ads_on_screen.h"

namespace homerig {

bool is_rewarded_placement(std::string_view placement) {
  return placement == "Video" || placement == "Rewarded_iOS";
}

}  // namespace homerig
