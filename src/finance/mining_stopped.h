#pragma once
// The home screen's word on stopped mining: why it stopped and where to start it again.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Every frame, with a PC installed in this home and the rate at 0: `Bank` is shown while three
// unpaid electricity days hold mining (paying restarts it), else `Cooler` (the cooling run
// ended: a restart on the cooler screen recomputes the rate). Both are hidden otherwise, and
// the home without a PC is First_Steps' or the shops' business.
class Mining_Stopped : public Component {
 public:
  static void describe(Schema<Mining_Stopped>& s);
  void frame(float dt) override;

  ObjectRef Cooler;
  ObjectRef Bank;
};

}  // namespace homerig
