#pragma once
// The summary on return: what the player earned while away and what they owe, shown at the first
// home screen after a return (Time_Away marks one due).

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// When its screen opens with "checkpoint" 1 (a return made the summary due), it marks the summary
// seen ("checkpoint" 0) and, with "Tutorial" 1 and a first PC ("pc1"), shows `Panel1` and writes
// the bitcoin earned away, the house debt ("No house" without a house), the electricity debt,
// the leaderboard place and the salary waiting; otherwise it writes no text. `Next` turns to
// `Panel2`; `CLose` hides it.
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
