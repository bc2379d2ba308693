#pragma once
// The bank panel's opening and closing animations.

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Plays "Bank_On" on `Object` when the screen opens and on `Plus`.
class Bank_Animation : public Component {
 public:
  static void describe(Schema<Bank_Animation>& s);
  void on_open() override;
  void Plus();

  ObjectRef Object;
  ObjectRef _animation;  // the player taken from `Object` when the screen opens
};

// The same with "Bank_Off".
class Bank_Animation_Close : public Component {
 public:
  static void describe(Schema<Bank_Animation_Close>& s);
  void on_open() override;
  void Plus();

  ObjectRef Object;
  ObjectRef _animation;
};

}  // namespace homerig
