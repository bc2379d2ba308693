#pragma once
// The rows of the friends list that hold a friend: shown while their slot's code is stored, so an
// empty row offers no profile to open and no friend to pick.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// `Rows` lists one object per slot from 0; every frame row k is shown exactly while "Code_" + k
// holds a code, and `Empty` (a line saying the list has no friend yet) while no row is. It reads
// the store only, so it follows every load and every forgotten slot.
class Friends_Rows : public Component {
 public:
  static void describe(Schema<Friends_Rows>& s);
  void on_open() override;
  void frame(float dt) override;

  RefList Rows;
  ObjectRef Empty;

 private:
  std::vector<std::string> code_keys_;  // made once so the frame allocates nothing
};

}  // namespace homerig
