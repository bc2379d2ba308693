#pragma once
// The home screen's first steps for a new player: sell some bitcoin, then buy a PC.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Every frame while no PC of any tier is owned: `Panel` is shown and `Text` names the next step,
// selling bitcoin on the exchange while the dollars are short of `Cost` (editor-set: what the
// cheapest PC on sale costs), then buying that PC. Hidden once one is owned.
//
// A player who owns a house has been here before: a house purchase leaves the PC behind, and the
// new home is what they want to see. They get `Moved` instead (a smaller notice that leaves the
// house in sight), never the first steps.
class First_Steps : public Component {
 public:
  static void describe(Schema<First_Steps>& s);
  void frame(float dt) override;

  ObjectRef Panel;
  TextRef Text;
  std::int32_t Cost = 0;
  ObjectRef Moved;
};

}  // namespace homerig
