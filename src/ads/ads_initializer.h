#pragma once
// The second ad network's start.

#include "ads/ad_countdown.h"
#include "engine/schema.h"

namespace homerig {

// When it wakes: clears both loaded flags of the second network (a restart trusts no flag of an
// earlier run) and starts the network with the game id of the platform, test mode off and
// per-placement loading on. Its completion and failure each leave a line in the debug log.
class AdsInitializer : public AdComponent {
 public:
  static void describe(Schema<AdsInitializer>& s);
  void on_open() override;
};

}  // namespace homerig
