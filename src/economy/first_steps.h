#pragma once
// The home screen's first steps for a new player: sell some bitcoin, then buy a PC.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Every frame until a PC of any tier is owned: `Panel` is shown and `Text` names the next step,
// selling bitcoin on the exchange while the dollars are short of `Cost` (editor-set: what the
// cheapest PC on sale costs), then buying that PC. Hidden for good once one is owned.
class First_Steps : public Component {
 public:
  static void describe(Schema<First_Steps>& s);
  void frame(float dt) override;

  ObjectRef Panel;
  TextRef Text;
  std::int32_t Cost = 0;
};

}  // namespace homerig
