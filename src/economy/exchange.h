#pragma once
// The bitcoin exchange: the server's rate, the dollar preview of a typed amount, and the exchange.

#include <cstdint>
#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

class Have : public Component {
 public:
  static void describe(Schema<Have>& s);

  // Starts the rate request; the preview uses the stored "course" until its reply arrives.
  void on_open() override;
  // The preview of the dollars the typed amount fetches.
  void frame(float dt) override;
  // Takes the amount input's text (bound to the input's edit). Text that is no number leaves no
  // amount: no preview, and nothing to sell.
  void Exchange();
  // Exchanges the typed amount, or opens `scene` when the exchange is refused. No amount, or one
  // whose dollars come to 0, is refused on the screen itself through `Status`, with nothing taken.
  void Change();

  std::string money;
  double Coin_Exchange = 0.0;
  std::int32_t money_exchange = 0;
  std::int32_t money_dollars = 0;
  float balance_coin = 0.0f;
  std::int32_t balance_dollars = 0;
  std::int32_t course_int = 1000;

  InputRef Field;
  TextRef CourseText;
  TextRef DollarsText;
  std::int32_t scene = 0;
  // Ours: the text that shows what an exchange took and paid ("-3 ₿ +750 $"), and the line that
  // says why an amount was not sold ("Type an amount").
  TextRef Delta;
  TextRef Status;

 private:
  Flow PostCourse();
  void preview();

  std::string scratch_;
  MoneyDelta delta_;
  bool amount_read_ = false;  // the input's last text was a number
};

}  // namespace homerig
