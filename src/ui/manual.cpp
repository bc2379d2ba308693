/*
 * Steps the player through the tour pages and their highlights. The `Tap_` operations share one
 * path: `turn_to` changes the page and calls `unlight`, which restores the plain twins and clears
 * `check`; a tap with a highlight then adds its own swap. The earning page differs, as its swap
 * waits for `frame` to run the timer down and call `Plus`.
 */
#include "ui/manual.h"

#include <utility>

namespace homerig {

void Manual::describe(Schema<Manual>& s) {
  s.field("check", &Manual::check).field("timer", &Manual::timer);
  s.field("Manual1", &Manual::Manual1)
      .field("Manual2", &Manual::Manual2)
      .field("Manual3", &Manual::Manual3)
      .field("Manual4", &Manual::Manual4)
      .field("Manual5", &Manual::Manual5)
      .field("Manual6", &Manual::Manual6)
      .field("Manual7", &Manual::Manual7)
      .field("Manual8", &Manual::Manual8);
  s.field("Bitcoin", &Manual::Bitcoin)
      .field("Balance", &Manual::Balance)
      .field("Bitcoin1", &Manual::Bitcoin1)
      .field("Balance1", &Manual::Balance1)
      .field("Profit", &Manual::Profit)
      .field("Profit1", &Manual::Profit1)
      .field("Place", &Manual::Place)
      .field("Place1", &Manual::Place1)
      .field("Earning", &Manual::Earning)
      .field("Earning1", &Manual::Earning1)
      .field("Menu", &Manual::Menu)
      .field("Menu1", &Manual::Menu1);
  s.op("Manual_Second", &Manual::Manual_Second)
      .op("Tap_Balance", &Manual::Tap_Balance)
      .op("Tap_Earning", &Manual::Tap_Earning)
      .op("Tap_Profit", &Manual::Tap_Profit)
      .op("Tap_Place", &Manual::Tap_Place)
      .op("Tap_Menu", &Manual::Tap_Menu)
      .op("Tap_Purple", &Manual::Tap_Purple)
      .op("Plus", &Manual::Plus);
}

const ObjectRef& Manual::page(int n) const {
  const ObjectRef* pages[] = {&Manual1, &Manual2, &Manual3, &Manual4,
                              &Manual5, &Manual6, &Manual7, &Manual8};
  // `n` runs from 1 to 8 and is not checked; page 1 is element 0.
  return *pages[n - 1];
}

void Manual::turn_to(int shown, int last_hidden) {
  for (int n = 1; n <= last_hidden; ++n) page(n).hide();
  page(shown).show();
  unlight();
}

void Manual::unlight() {
  const std::pair<const ObjectRef*, const ObjectRef*> twins[] = {
      {&Bitcoin, &Bitcoin1}, {&Balance, &Balance1}, {&Profit, &Profit1},
      {&Place, &Place1},     {&Earning, &Earning1}, {&Menu, &Menu1}};
  for (const auto& [plain, lit] : twins) {
    lit->hide();
    plain->show();
  }
  // Drops a pending earning swap, which would otherwise light `Earning1` on a later page.
  check = 0;
}

void Manual::frame(float dt) {
  if (check != 1) return;
  // From 3 seconds with frames of 0.5, the sixth brings the swap.
  timer -= dt;
  Plus();
}

void Manual::Manual_Second() {
  Manual1.hide();
  Manual3.hide();
  Manual4.hide();
  Manual2.show();
  unlight();
}

void Manual::Tap_Balance() {
  turn_to(3, 2);
  // The swap comes after `turn_to`, whose `unlight` would undo it.
  Bitcoin.hide();
  Balance.hide();
  Balance1.show();
  Bitcoin1.show();
}

void Manual::Tap_Earning() {
  turn_to(4, 3);
  // Set after `turn_to`, which clears it; set before, the timer would not start.
  check = 1;
}

void Manual::Tap_Profit() {
  turn_to(5, 4);
  Profit.hide();
  Profit1.show();
}

void Manual::Tap_Place() {
  turn_to(6, 5);
  Place.hide();
  Place1.show();
}

void Manual::Tap_Menu() {
  turn_to(7, 6);
  Menu.hide();
  Menu1.show();
}

void Manual::Tap_Purple() { turn_to(8, 7); }

void Manual::Plus() {
  // Calls before the timer has run out change nothing, whether from `frame` or a control.
  if (timer > 0.0f) return;
  Earning.hide();
  Earning1.show();
  check = 0;
}

}  // namespace homerig
