#pragma once
// The job: a daily salary paid hour by hour into an account of unwithdrawn pay (capped at one
// day of mining income), the withdrawal into dollars, and raises bought with dollars.

#include <cstdint>
#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// What the pay tick did.
struct SalaryPay {
  bool paid = false;            // a whole hour had passed: "salary_money" and the stamp written
  std::int32_t earned = 0;      // the whole hours (or days) at the salary
  std::int32_t max_salary = 0;  // the cap: a day of mining income as dollars
};
// The pay tick on the store alone: the whole hours since "time_work" (whole days past a day) at
// the salary, added to "salary_money" up to the cap, and the stamp moved on to `now`; less than
// an hour (or a clock set back) pays nothing and keeps the stamp.
SalaryPay pay_salary(PrefStore& store, std::int32_t salary, std::int32_t now);

class Work : public Component {
 public:
  static void describe(Schema<Work>& s);

  // Refreshes the labels and the tap-sequence prize, then counts down to the tick.
  void frame(float dt) override;
  // The pay tick; does nothing until `timer` has run out.
  void Plus();
  // Moves the unwithdrawn pay into the dollar balance.
  void Withdraw();
  // Buys the next raise (the first tap also starts the job), or opens `scene` when it is too dear.
  void Buy();

  std::int32_t salary = 0;
  TextRef Salary;
  TextRef Withdraw_t;
  TextRef Cost;
  std::int32_t cost = 0;
  float timer = 1.0f;
  std::int32_t salary_total = 0;
  std::int32_t withdraw = 0;
  std::int32_t max_salary = 0;
  std::int32_t scene = 0;
  // Ours: the withdraw control, which looks disabled while no pay waits, and the text that shows
  // the dollars a withdrawal paid or a raise took.
  ObjectRef Withdraw_Button;
  TextRef Delta;

 private:
  void show(const TextRef& text, std::int32_t dollars);

  std::string scratch_;
  MoneyDelta delta_;
};

}  // namespace homerig
