#pragma once
// The daily reward: a countdown to the next claim, a streak that pays 100 dollars per day in a
// row, and the claim time and streak kept in step with the server's copy.

#include <cstdint>
#include <string>

#include "common/money_delta.h"
#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// What a claim now would do to the streak, from the last claim's stamp "time_old_d" and the
// streak "times".
struct StreakLoss {
  std::int32_t days = 0;    // the streak that ends: 0 when none would (never claimed, or on time)
  bool clock_back = false;  // it ends because the clock stands before the last claim
};
StreakLoss streak_loss(const PrefStore& store, std::int32_t now);
// "Your streak of 3 days was lost: ..." with the reason, for a loss of at least one day.
std::string streak_loss_text(const StreakLoss& loss);

class Daily_Reward : public Component {
 public:
  static void describe(Schema<Daily_Reward>& s);

  // Starts both downloads (claim time, then streak); their replies overwrite the local copies
  // whenever they arrive, also after a claim made meanwhile.
  void on_open() override;
  void frame(float dt) override;
  // The countdown refresh; does nothing until `timer` has run out.
  void Plus();
  // Pays the reward when one is due; too early does nothing.
  void Click();

  float timer = 1.0f;
  std::int32_t time_old = 0;
  double time_double_new = 0.0;
  std::int32_t time_new = 0;
  std::int32_t alltime = 0;
  ObjectRef Panel;
  TextRef Information;
  TextRef Text;
  // Ours: the claim control, which looks disabled during the countdown, the text that shows the
  // dollars a claim paid, and the line in `Panel` that says when a claim ended a streak, and why
  // (empty otherwise).
  ObjectRef Button;
  TextRef Delta;
  TextRef Streak;

 private:
  // Reads the clock into time_double_new and time_new and the seconds since the last claim into
  // alltime.
  void measure();
  void pay(std::int32_t times, std::int32_t reward);
  void show_countdown();

  Flow Get_1();
  Flow Get_2();
  Flow Send_1();
  Flow Send_2();
  Flow Send_3();
  // Posts `request`, logging its error; the reply text is not read.
  Flow send(ServerRequest request);
  // The endpoint's one mirrored value, written to its key unless a claim came first.
  Flow download(std::string_view path);

  std::string scratch_;
  MoneyDelta delta_;
  // Set by a claim: the downloads then carry a copy older than the claim and must not undo it.
  bool claimed_ = false;
};

}  // namespace homerig
