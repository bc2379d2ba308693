#pragma once
// The virus battle: the player's viruses against an enemy's antivirus programs. The four values
// come from the server when the screen opens; twenty seconds later one exchange of blows settles
// the fight, and ten seconds after that the win or the lose panel shows.

#include <array>
#include <cstdint>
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

 private:
  void settle();
  Flow battle_get();
  Flow loss_report();
  // The outcome of the fight settled on this screen: 1 lost, 2 won, 0 none (nobody fell, or not
  // settled yet). Only it shows a panel.
  std::int32_t outcome_ = 0;
};

// The battle screen's health bars and figures: each side's health drains over the twenty seconds
// before the fight is settled, from its health to what the other side's damage leaves of it.
class Battle_Health : public Component {
 public:
  static void describe(Schema<Battle_Health>& s);
  void frame(float dt) override;

  BarRef PlayerBar;
  BarRef EnemyBar;
  TextRef PlayerText;
  TextRef EnemyText;
  float elapsed = 0.0f;  // seconds since the screen opened

 private:
  void show(const BarRef& bar, const TextRef& text, std::int32_t health, std::int32_t damage,
            float share);
};

}  // namespace homerig
