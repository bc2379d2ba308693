#pragma once
// A sound effect: plays its clip once on its audio source when `Click` runs, bound to a control of
// its own or run by every tap of `Button` (a control already bound to something else, such as the
// Mine button). Nothing plays while the effects are switched off ("fx" 1).

#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Fx : public Component {
 public:
  static void describe(Schema<Fx>& s);
  void on_open() override;
  void Click();

  std::string Clip;
  std::string Source = "fx";
  ObjectRef Button;
};

}  // namespace homerig
