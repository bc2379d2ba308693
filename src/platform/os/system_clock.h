#pragma once
// The machine's clock: local time through the system's zone rules.

#include "platform/clock.h"

namespace homerig {

class SystemClock final : public Clock {
 public:
  // `day_first_text` chooses the default date-time text: "22.12.2026 20:25:38" when true,
  // "12/22/2026 8:25:38 PM" when false (the two forms the game knows).
  explicit SystemClock(bool day_first_text) : day_first_(day_first_text) {}

  CivilTime local_now() const override;
  CivilTime utc_now() const override;
  std::string local_now_text() const override;
  std::string utc_now_text() const override;

 private:
  bool day_first_;
};

}  // namespace homerig
