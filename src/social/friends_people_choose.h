#pragma once
// The mark of one friend slot as chosen, or not, for the next competition.

#include <cstdint>
#include <string>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The mark lives in the store ("Code_C_" + slot holds the friend's code while chosen), so it
// survives screen changes; every frame the two looks follow it, chosen or not.
class Friends_People_Choose : public Component {
 public:
  static void describe(Schema<Friends_People_Choose>& s);
  void on_open() override;
  void frame(float dt) override;
  // Marks the slot with the friend's code (an empty slot gives an empty mark).
  void Choose();
  // Clears the marks of all five slots.
  void Cancel();

  std::int32_t Button = 0;
  ObjectRef Chosen;
  ObjectRef NotChosen;
  std::string code;

 private:
  std::string mark_key_;  // "Code_C_" + Button, made once so the frame allocates nothing
};

}  // namespace homerig
