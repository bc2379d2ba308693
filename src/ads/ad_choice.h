#pragma once
// Which of the two ad networks this device uses: the server's choice, and the objects of each
// network switched on or off by it.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When its screen opens: restarts the interstitial countdown at 45 seconds and asks the server
// ("/OpenAd.php", a GET) for the network; an integer reply goes to "Ads" (1 is the second network,
// anything else the first), anything else changes nothing.
class WhichAD : public Component {
 public:
  static void describe(Schema<WhichAD>& s);
  void on_open() override;

 private:
  Flow ask_network();
};

// When its screen opens: with "Ads" at 1 the objects of the second network are shown and those
// of the first hidden, otherwise the reverse.
class AdChanger : public Component {
 public:
  static void describe(Schema<AdChanger>& s);
  void on_open() override;

  RefList First;
  RefList Second;
};

}  // namespace homerig
