#pragma once
// The guided tour of the first screen: eight pages shown one at a time, each pointing at an
// element of the screen by swapping it for its highlighted twin. Only the page's own element is
// lit: turning to a page puts back the twins of the pages before it, so the highlight never lags
// a page behind the words.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// Each tap operation hides the pages before it, shows the next and makes its swap:
//   Manual_Second  page 2 (hides 1, 3, 4)
//   Tap_Balance    page 3; `Bitcoin` and `Balance` give way to `Bitcoin1` and `Balance1`
//   Tap_Earning    page 4; starts the earning timer (`check` 1)
//   Tap_Profit     page 5; `Profit` gives way to `Profit1`
//   Tap_Place      page 6; `Place` gives way to `Place1`
//   Tap_Menu       page 7; `Menu` gives way to `Menu1`
//   Tap_Purple     page 8, nothing lit
// While `check` is 1 the tour's `timer` (3 seconds, never set again) runs down and `Plus` runs
// every frame; once the timer is used up `Plus` (also a control's operation) swaps `Earning` for
// `Earning1` and ends the earning timer. A second Tap_Earning therefore swaps at once. Turning to
// any other page ends a pending earning swap.
class Manual : public Component {
 public:
  static void describe(Schema<Manual>& s);
  void frame(float dt) override;

  void Manual_Second();
  void Tap_Balance();
  void Tap_Earning();
  void Tap_Profit();
  void Tap_Place();
  void Tap_Menu();
  void Tap_Purple();
  void Plus();

  std::int32_t check = 0;
  float timer = 3.0f;
  ObjectRef Manual1, Manual2, Manual3, Manual4, Manual5, Manual6, Manual7, Manual8;
  ObjectRef Bitcoin, Balance, Bitcoin1, Balance1, Profit, Profit1, Place, Place1, Earning, Earning1;
  ObjectRef Menu, Menu1;

 private:
  // Hides pages 1 to `last_hidden`, shows page `shown`, and puts every highlighted twin back.
  void turn_to(int shown, int last_hidden);
  void unlight();
  const ObjectRef& page(int n) const;
};

}  // namespace homerig
