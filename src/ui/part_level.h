#pragma once
// Shows the level of one component of the current PC beside its upgrade offer, so a player sees
// what an upgrade bought: the rate display rounds small rates away.

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Every frame: `Text` = "Level k of 5" for the component `Part` (named as `BuyUpgrade` names
// it: "CPU", "MotherBoard", "Power_Supply", "Graphic_Card") of the highest owned tier; empty with
// no PC or an unknown part.
class Part_Level : public Component {
 public:
  static void describe(Schema<Part_Level>& s);
  void frame(float dt) override;

  std::string Part;
  TextRef Text;

 private:
  std::string scratch_;
};

}  // namespace homerig
