#pragma once
// The return to the game after a long absence: what the time away came to, settled once when the
// game starts, and the notice that tells it on whatever screen the player lands.

#include <cstdint>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The absence since the last income tick after which a start of the game is a return: the
// summary is due at the next home and the time away is settled at once.
inline constexpr std::int32_t kReturnSeconds = 600;

// Long-lived, so it acts once per run, at the first opening of a screen that holds it (the start
// screens do): later screens of the same run reach the one that woke.
//
// On a return it writes "money_wn" (as Away_profit does), then settles the time away: the
// salary's whole hours (capped at a day of the rate mined at), the income tick's credit of the
// absence (which may stop mining at the end of the cooling run), the bank's days (which may hold
// mining or take the houses back), and it notes a daily streak the absence ended. What came of it
// waits in the "away_*" keys for Away_Notice, and "checkpoint" 1 makes the summary due. Any other
// start leaves "checkpoint" at 0: the summary is for returns only.
class Time_Away : public Component {
 public:
  static void describe(Schema<Time_Away>& s);
  void on_open() override;
};

// When its screen opens, with news of a return waiting: shows `Panel` with one line for each
// outcome (`House`, `Mining`, `Streak`; a line without news is hidden). `Close` hides it and
// forgets the news, so it is told once, on the first screen holding a notice.
class Away_Notice : public Component {
 public:
  static void describe(Schema<Away_Notice>& s);
  void on_open() override;
  void Close();

  ObjectRef Panel;
  TextRef House;
  TextRef Mining;
  TextRef Streak;
};

}  // namespace homerig
