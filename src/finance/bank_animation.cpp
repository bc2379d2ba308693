/*
 * Each class copies its configured `Object` into `_animation` when the screen opens and plays its
 * clip there. `Plus` replays the clip through that stored reference, so it relies on `on_open`
 * having run.
 */
#include "finance/bank_animation.h"

namespace homerig {

void Bank_Animation::describe(Schema<Bank_Animation>& s) {
  s.field("Object", &Bank_Animation::Object);
  s.op("Plus", &Bank_Animation::Plus);
}

void Bank_Animation::on_open() {
  _animation = Object;
  _animation.play("Bank_On");
}

void Bank_Animation::Plus() { _animation.play("Bank_On"); }

void Bank_Animation_Close::describe(Schema<Bank_Animation_Close>& s) {
  s.field("Object", &Bank_Animation_Close::Object);
  s.op("Plus", &Bank_Animation_Close::Plus);
}

void Bank_Animation_Close::on_open() {
  _animation = Object;
  _animation.play("Bank_Off");
}

void Bank_Animation_Close::Plus() { _animation.play("Bank_Off"); }

}  // namespace homerig
