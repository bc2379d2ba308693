#pragma once
// The cooler: the remaining time of the cooling run, the stop of mining when it ends, one restart
// per screen opening, and the upgrades that lengthen the runs.

#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The remaining time as the cooler shows it: "59 sec", "59 min", "1 h 2 min " (trailing blank).
void cooler_time_text(std::int32_t remaining, std::string& out);

class Cooler : public Component {
 public:
  static void describe(Schema<Cooler>& s);
  void on_open() override;
  void frame(float dt) override;
  // The cooler tick; does nothing while `timer` is above 0.
  void Plus();
  // Restarts the run and recomputes the rate; once per screen opening.
  void Click();
  void Buy();

  float timer = 1.0f;
  std::int32_t check = 0;
  std::int32_t PC = 0;
  std::int32_t time_new = 0;
  float profitold = 0.0f;
  std::int32_t Scene = 0;
  BarRef bar;
  TextRef Text;
  TextRef Information;
  // Ours: the text that shows the dollars an upgrade took.
  TextRef Delta;

 private:
  void restart(std::int32_t stamp);
  std::string scratch_;
  MoneyDelta delta_;
};

}  // namespace homerig
