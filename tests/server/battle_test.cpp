// The battle values: the player's side from the mirrored tier and levels, the enemy's drawn
// around it so that each side falls in about half the battles.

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
};

const Side kSides[] = {Side{nullptr, {}, 10, 20}, Side{"0", {"0", "0", "0", "0"}, 10, 20},
                       Side{"3", {"2", "1", "4", "0"}, 75, 150},
                       Side{"20", {"5", "5", "5", "5"}, 310, 620},
                       // Out of the catalogue's range: held to tier 20 and level 5.
                       Side{"99", {"9", "-3", "5", "5"}, 285, 570}};

// damage 10 + 10 T + 5 L, health 20 + 20 T + 10 L; the enemy's health from damage / 2 to
// 3 damage / 2, its damage from health / 2 to 3 health / 2.
TEST_P(BattleTest, ThePlayersSideGrowsWithTheTierAndTheLevels) {
  for (const Side& s : kSides) {
    SCOPED_TRACE(s.tier ? s.tier : "no computer");
    fresh_database();
    if (s.tier) pc(s.tier, s.levels[0], s.levels[1], s.levels[2], s.levels[3]);
    int low_health = 1 << 30, high_health = 0, low_damage = 1 << 30, high_damage = 0;
    for (int i = 0; i < 400; ++i) {
      const Values v = battle();
      ASSERT_EQ(v.damage_player, s.damage);
      ASSERT_EQ(v.health_player, s.health);
      low_health = std::min(low_health, v.health_enemy);
      high_health = std::max(high_health, v.health_enemy);
      low_damage = std::min(low_damage, v.damage_enemy);
      high_damage = std::max(high_damage, v.damage_enemy);
    }
    EXPECT_GE(low_health, s.damage / 2);
    EXPECT_LE(high_health, 3 * s.damage / 2);
    EXPECT_GE(low_damage, s.health / 2);
    EXPECT_LE(high_damage, 3 * s.health / 2);
    // Spread over the range, not stuck at one value.
    EXPECT_LT(low_health, s.damage);
    EXPECT_GT(high_health, s.damage);
    EXPECT_LT(low_damage, s.health);
    EXPECT_GT(high_damage, s.health);
  }
}

TEST_P(BattleTest, EachSideFallsInAboutHalfTheBattles) {
  pc("7", "3", "3", "2", "1");
  int enemy_falls = 0, player_falls = 0;
  constexpr int kBattles = 4000;
  for (int i = 0; i < kBattles; ++i) {
    const Values v = battle();
    enemy_falls += v.health_enemy - v.damage_player <= 0 ? 1 : 0;
    player_falls += v.health_player - v.damage_enemy <= 0 ? 1 : 0;
  }
  // About 0.5 each; the bounds lie more than ten standard deviations out.
  EXPECT_GT(enemy_falls, kBattles * 4 / 10);
  EXPECT_LT(enemy_falls, kBattles * 6 / 10);
  EXPECT_GT(player_falls, kBattles * 4 / 10);
  EXPECT_LT(player_falls, kBattles * 6 / 10);
}

TEST_P(BattleTest, OnlyThePlayersOwnInstallAsks) {
  EXPECT_EQ(post("/Battle.php", "code=1111111", "b").status, 403);
  EXPECT_EQ(post("/Battle.php", "code=9999999", "z").status, 404);
  EXPECT_EQ(post("/Battle.php", "code=x", "a").status, 400);
}

HOMERIG_HANDLER_BACKENDS(BattleTest);

}  // namespace
}  // namespace homerig
