#pragma once
// The virus battle: the player's viruses against an enemy's antivirus programs. The four values
// come from the server when the screen opens; twenty seconds later (or at once, asked) one
// exchange of blows settles the fight, and ten seconds after that (two, asked) its panel shows.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/schema.h"

namespace homerig {

// The roster's field stems, in the order of keys::kRosterStems; each stem has "_damage" and
// "_health" fields after it.
inline constexpr std::string_view kRosterFields[22] = {
    "Brain",      "Jerusalem", "Moriss_worm", "Michelangelo", "Win95",        "Melissa",
    "Nimda",      "My_Doom",   "Storm_Worm",  "Mebroot",      "Conficker",    "Cylance_en",
    "Malware_en", "Trend_en",  "Panda_en",    "Bull_en",      "Kaspersky_en", "Avira_en",
    "Mcafee_en",  "Total_en",  "Bit_en",      "Norton_en"};

// Settled in one exchange of blows: each side's health less the other side's damage. The
// antivirus fallen while the viruses stand is a win, which pays kBattlePrizeSeconds of mining in
// bitcoin; the viruses fallen while the antivirus stands is a loss, reported to the server; both
// fallen, or both standing, is a draw, which pays and reports nothing. Each outcome has its panel
// (`Win`, `Lose`, `Draw`), shown only for a fight settled on this screen.
//
// What decides the fight shows before it: each side's damage and health (`PlayerFigures`,
// `EnemyFigures`), what a win pays (`Prize`), the time until it is settled (`Countdown`); each
// side's health drains on its bar and text to what the other side's damage leaves of it. `Fight`
// (shown as `FightButton` once the server's values are in) settles it at once, its panel two
// seconds later.
class Attack : public Component {
 public:
  static void describe(Schema<Attack>& s);
  // Loads the battle values, the roster and "cost_files", sets the clock to 30 s, asks the
  // server for this battle's values.
  void on_open() override;
  // The battle clock: the panel check at 0, the fight settled once at 10.
  void frame(float dt) override;
  // The two loss reports.
  void Send_Lose();
  void Send_Win() {}
  // Settles the fight now, once the server's values are in.
  void Fight();

  std::int32_t Damage_Player = 0;
  std::int32_t Health_Player = 0;
  std::int32_t Damage_Enemy = 0;
  std::int32_t Health_Enemy = 0;
  std::int32_t Cost_Files = 0;
  std::int32_t code = 0;
  // Count, damage and health of each fighter of kRosterFields: loaded, used by no rule.
  std::array<std::int32_t, 66> roster{};
  std::int32_t Total_Health_Enemy = 0;
  std::int32_t Total_Health_Player = 0;
  std::int32_t check = 0;  // 1 once the fight is settled
  float timer = 0.0f;
  ObjectRef Lose;
  ObjectRef Win;
  ObjectRef Draw;
  TextRef WinText;
  TextRef DrawText;
  BarRef PlayerBar;
  BarRef EnemyBar;
  TextRef PlayerText;  // the health left
  TextRef EnemyText;
  TextRef PlayerFigures;  // "Damage 60 · Health 100"
  TextRef EnemyFigures;
  TextRef Prize;
  TextRef Countdown;
  ObjectRef FightButton;

 private:
  void settle();
  void show_figures();
  void show_health();
  void show_countdown();
  Flow battle_get();
  Flow loss_report();
  // The outcome of the fight settled on this screen: 0 not settled yet, else one of the panels'.
  std::int32_t outcome_ = 0;
  float prize_ = 0.0f;                 // bitcoin a win pays, at the mining rate of the opening
  bool ready_ = false;                 // the server's values are in
  std::int32_t countdown_shown_ = -1;  // the whole seconds `Countdown` shows
  std::int32_t player_shown_ = -1;     // the health `PlayerText` shows
  std::int32_t enemy_shown_ = -1;
  std::string scratch_;
};

// Seconds of mining a won battle pays.
inline constexpr float kBattlePrizeSeconds = 10.0f;

}  // namespace homerig
