// The battle values: the player's side from the mirrored tier and levels, the antivirus drawn
// for each battle around a player of the same tier whose parts stand at half their levels.

#include <algorithm>
#include <string>
#include <vector>

#include "server_fixture.h"
#include "wire/value_text.h"

namespace homerig {
namespace {

struct Values {
  int damage_player, health_player, damage_enemy, health_enemy;
};

class BattleTest : public ServerTest {
 protected:
  void SetUp() override { make_player(1111111, "a"); }
  void pc(const std::string& tier, const std::string& cpu, const std::string& power,
          const std::string& board, const std::string& graphic) {
    ok("/Get_PC_Up_money_profit.php",
       "code=1111111&profit=0.5&balance=10&pc=" + tier + "&cpu=" + cpu + "&power=" + power +
           "&motherboard=" + board + "&graphic=" + graphic,
       "a");
  }
  Values battle() {
    const auto fields = split_list(ok("/Battle.php", "code=1111111", "a"));
    EXPECT_EQ(fields.size(), 4u);
    std::vector<int> v;
    for (const std::string& f : fields) v.push_back(read_int(f).value_or(-1));
    v.resize(4, -1);
    return {v[0], v[1], v[2], v[3]};
  }
};

struct Side {
  const char* tier;
  const char* levels[4];
  int damage, health;
  int average_damage;  // of a player of that tier with its levels at 10 in all
};

const Side kSides[] = {Side{nullptr, {}, 10, 20, 60}, Side{"0", {"0", "0", "0", "0"}, 10, 20, 60},
                       Side{"3", {"2", "1", "4", "0"}, 75, 150, 90},
                       Side{"20", {"5", "5", "5", "5"}, 310, 620, 260},
                       // Out of the catalogue's range: held to tier 20 and level 5.
                       Side{"99", {"9", "-3", "5", "5"}, 285, 570, 260}};

// The player: damage 10 + 10 T + 5 L, health 20 + 20 T + 10 L. The antivirus is drawn around a
// player of the same tier with half the levels: its health from a quarter to seven quarters of
// that player's damage, its damage always twice its health, as a player's health is twice its
// damage.
TEST_P(BattleTest, ThePlayersSideFromItsPcAndTheAntivirusFromItsTier) {
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.tier ? s.tier : "no computer");
    fresh_database();
    if (s.tier) pc(s.tier, s.levels[0], s.levels[1], s.levels[2], s.levels[3]);
    int low = 1 << 30, high = 0;
    for (int i = 0; i < 400; ++i) {
      const Values v = battle();
      ASSERT_EQ(v.damage_player, s.damage);
      ASSERT_EQ(v.health_player, s.health);
      ASSERT_EQ(v.damage_enemy, 2 * v.health_enemy);
      low = std::min(low, v.health_enemy);
      high = std::max(high, v.health_enemy);
    }
    EXPECT_GE(low, s.average_damage / 4);
    EXPECT_LE(high, 7 * s.average_damage / 4);
    // Spread over the range, not stuck at one value.
    EXPECT_LT(low, s.average_damage / 2);
    EXPECT_GT(high, 3 * s.average_damage / 2);
  }
}

struct Odds {
  const char* tier;
  const char* level;  // of each of the four parts
  double wins;        // the share of battles won
};

// Upgrades change the odds within a tier; a player with the parts at half their levels wins
// about half the battles. Every battle has one outcome: a win (the antivirus falls, the viruses
// stand), a loss (the other way round), or, when the two figures meet exactly, both fall.
const Odds kOdds[] = {Odds{"7", "0", 0.245}, Odds{"7", "2", 0.449}, Odds{"7", "3", 0.551},
                      Odds{"7", "5", 0.755}, Odds{"1", "0", 0.028}, Odds{"1", "5", 0.972}};

TEST_P(BattleTest, AnAveragePlayerWinsAboutHalfTheBattlesAndUpgradesWinMore) {
  for (const Odds& o : kOdds) {
    SCOPED_TRACE(std::string("tier ") + o.tier + ", levels " + o.level);
    fresh_database();
    pc(o.tier, o.level, o.level, o.level, o.level);
    int wins = 0, losses = 0, both = 0;
    constexpr int kBattles = 2500;
    for (int i = 0; i < kBattles; ++i) {
      const Values v = battle();
      const bool enemy_falls = v.health_enemy - v.damage_player <= 0;
      const bool player_falls = v.health_player - v.damage_enemy <= 0;
      ASSERT_TRUE(enemy_falls || player_falls) << "a battle nobody loses";
      wins += enemy_falls && !player_falls;
      losses += player_falls && !enemy_falls;
      both += enemy_falls && player_falls;
    }
    // The bounds lie five standard deviations out.
    EXPECT_NEAR(static_cast<double>(wins) / kBattles, o.wins, 0.05);
    EXPECT_LT(both, kBattles / 40);
    EXPECT_EQ(wins + losses + both, kBattles);
  }
}

TEST_P(BattleTest, OnlyThePlayersOwnInstallAsks) {
  EXPECT_EQ(post("/Battle.php", "code=1111111", "b").status, 403);
  EXPECT_EQ(post("/Battle.php", "code=9999999", "z").status, 404);
  EXPECT_EQ(post("/Battle.php", "code=x", "a").status, 400);
}

HOMERIG_HANDLER_BACKENDS(BattleTest);

}  // namespace
}  // namespace homerig
