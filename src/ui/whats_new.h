#pragma once
// The summary on return: what the player earned while away and what they owe, shown at the home
// screen after the intro until the player closes it.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When its screen opens, with "checkpoint" 1 (the intro has run), "Tutorial" 1 and a first PC
// ("pc1"): shows `Panel1` and writes the bitcoin earned away, the house debt ("No house" without
// a house), the electricity debt, the leaderboard place and the salary waiting; otherwise it
// writes nothing. `Next` turns to `Panel2`; `CLose` hides it and marks the summary seen.
class Whats_new : public Component {
 public:
  static void describe(Schema<Whats_new>& s);
  void on_open() override;
  void Next();
  void CLose();

  ObjectRef Panel1;
  ObjectRef Panel2;
  TextRef Computer;
  TextRef House;
  TextRef Electricity;
  TextRef YourPlace;
  TextRef Salary;
};

}  // namespace homerig
