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
  // Takes the amount input's text (bound to the input's edit).
  void Exchange();
  // Exchanges the typed amount, or opens `scene` when the exchange is refused.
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
  // Ours: the text that shows what an exchange took and paid ("-3 ₿ +750 $").
  TextRef Delta;

 private:
  Flow PostCourse();
  void preview();

  std::string scratch_;
  MoneyDelta delta_;
};

}  // namespace homerig
