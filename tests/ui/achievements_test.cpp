// The milestones (src/ui/achievements.cpp): what reaches each, told once, kept, and paying
// nothing.
#include "ui/achievements.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless_game.h"

namespace homerig {
namespace {

// Builds a home screen with one name text and one hidden mark for each entry of achievements(),
// numbered from 1, so the screen grows with the list. The tests then write progress into the
// store, open the screen or let time pass, and check the notice, the marks and the stored keys.
// The store is the state that links these steps: a milestone counts as held when its key reads 1,
// and that key outlives both the screen and a restart.
std::string screen() {
  std::string objects, names, marks;
  for (std::size_t i = 1; i <= achievements().size(); ++i) {
    const std::string n = std::to_string(i);
    // Each piece ends in a comma because the "count" object always follows. The two name lists
    // close right after their last entry, so there the comma goes before every entry but the
    // first.
    objects += R"({"id": "name)" + n + R"(", "kind": "text"}, {"id": "mark)" + n +
               R"(", "kind": "image", "visible": false},)";
    names += std::string(i > 1 ? ", " : "") + R"("name)" + n + R"(")";
    marks += std::string(i > 1 ? ", " : "") + R"("mark)" + n + R"(")";
  }
  return R"({"index": 4, "name": "home", "objects": [)" + objects + R"(
      {"id": "count", "kind": "text"},
      {"id": "notice", "kind": "panel", "visible": false, "children": [
        {"id": "notice_text", "kind": "text"},
        {"id": "notice_ok", "kind": "button", "on_tap": "milestones.Close"}]}],
    "components": [{"id": "milestones", "type": "Achievements", "fields": {
      "Notice": "notice", "NoticeText": "notice_text", "Names": [)" +
         names + R"(], "Marks": [)" + marks + R"(], "Count": "count"}}]})";
}

class AchievementsTest : public ::testing::Test {
 protected:
  // Only loads the screen; each test opens it after writing its values, since opening already
  // looks for milestones.
  void SetUp() override { ASSERT_FALSE(game.load(screen())); }
  void open() { ASSERT_FALSE(game.open(4)); }
  // The keys of the milestones held, in the list's order.
  std::vector<std::string> held() {
    std::vector<std::string> out;
    for (const Achievement& a : achievements())
      if (game.store().ReadInt(a.key) == 1) out.emplace_back(a.key);
    return out;
  }
  HeadlessGame game;
};

// One row: the integers and texts put in the store, and the keys expected afterwards. The keys
// must stand in the order of achievements(), because held() collects them that way and the vectors
// are compared whole.
struct Reach {
  const char* what;
  std::vector<std::pair<std::string, std::int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> texts;
  std::vector<std::string> held;
};

// What reaches each milestone, and what falls one short.
TEST_F(AchievementsTest, EachMilestoneIsReachedByWhatItNames) {
  // Higher tiers bring the lower ones along: "pc20" alone gives the first PC and tiers 5, 10 and
  // 20, without "pc1" being set. Where a count matters, a row one short comes first, such as 6
  // days before 7.
  const std::vector<Reach> cases = {
      {"nothing", {}, {}, {}},
      {"the first PC", {{"pc1", 1}}, {}, {"achievement_first_pc"}},
      {"tier 4", {{"pc4", 1}}, {}, {"achievement_first_pc"}},
      {"tier 5", {{"pc5", 1}}, {}, {"achievement_first_pc", "achievement_tier5"}},
      {"tier 20",
       {{"pc20", 1}},
       {},
       {"achievement_first_pc", "achievement_tier5", "achievement_tier10", "achievement_tier20"}},
      {"three parts at 5, one at 4",
       {{"pc1", 1},
        {"CPU_upgrade_PC1", 5},
        {"Mother_Board_upgrade_PC1", 5},
        {"Power_Supply_upgrade_PC1", 5},
        {"Graphic_Card_upgrade_PC1", 4}},
       {},
       {"achievement_first_pc"}},
      {"every part at 5",
       {{"pc1", 1},
        {"CPU_upgrade_PC1", 5},
        {"Mother_Board_upgrade_PC1", 5},
        {"Power_Supply_upgrade_PC1", 5},
        {"Graphic_Card_upgrade_PC1", 5}},
       {},
       {"achievement_first_pc", "achievement_parts_maxed"}},
      {"a house", {{"house2", 1}}, {}, {"achievement_first_house"}},
      {"six days", {{"times", 6}}, {}, {}},
      {"seven days", {{"times", 7}}, {}, {"achievement_week_streak"}},
      {"a friend", {}, {{"Code_0", "7654321"}}, {"achievement_first_friend"}},
      {"no company", {{"status", 2}}, {}, {}},
      {"a company", {{"status", 1}}, {}, {"achievement_company"}},
      {"nine levels", {{"best_score", 9}}, {}, {}},
      {"ten levels", {{"best_score", 10}}, {}, {"achievement_memory10"}},
  };
  for (const Reach& c : cases) {
    SCOPED_TRACE(c.what);
    // Keys stay at 1 once reached, so they are cleared before each case; otherwise an earlier
    // milestone would still be held and would not be told again.
    for (const Achievement& a : achievements()) game.store().WriteInt(a.key, 0);
    for (const auto& [key, value] : c.ints) game.store().WriteInt(key, value);
    for (const auto& [key, value] : c.texts) game.store().WriteString(key, value);
    // No frame is run after this: opening alone must record the milestones and show the notice.
    open();
    EXPECT_EQ(held(), c.held);
    EXPECT_EQ(game.object("notice")->shown(), !c.held.empty());
    // Takes the case's progress back, since a "pc20" left at 1 would add its tiers to the cases
    // after it.
    for (const auto& [key, value] : c.ints) game.store().WriteInt(key, 0);
    for (const auto& [key, value] : c.texts) game.store().WriteString(key, "");
  }
}

// Told once, when reached, even while the screen stays open; kept through a restart; never paid.
TEST_F(AchievementsTest, AMilestoneIsToldOnceAndPaysNothing) {
  game.store().WriteInt("balancedollars", 50);
  game.store().WriteFloat("balance", 2.5f);
  open();
  EXPECT_EQ(game.text("name1"), "First PC");
  // The total is written out here, so a change in the length of the list has to be followed in
  // this text and the one below.
  EXPECT_EQ(game.text("count"), "0 of 10 reached");
  EXPECT_FALSE(game.object("notice")->shown());
  game.store().WriteInt("pc1", 1);
  game.store().WriteInt("house1", 1);
  // Two half-second frames make up the one-second interval: the first must tell nothing, the
  // second both milestones.
  game.frames(1, 0.5f);
  EXPECT_FALSE(game.object("notice")->shown()) << "looked at once a second";
  game.frames(1, 0.5f);
  EXPECT_TRUE(game.object("notice")->shown());
  // Milestones found in the same look share one notice, a line each, in list order. First house is
  // sixth in the list, hence "mark6" below.
  EXPECT_EQ(game.text("notice_text"), "Achievement: First PC\nAchievement: First house");
  EXPECT_TRUE(game.object("mark1")->shown());
  EXPECT_FALSE(game.object("mark2")->shown());
  EXPECT_TRUE(game.object("mark6")->shown());
  EXPECT_EQ(game.text("count"), "2 of 10 reached");
  ASSERT_FALSE(game.tap("notice_ok"));
  EXPECT_FALSE(game.object("notice")->shown());
  // The PC and the house are still in the store during these five further looks, so only the kept
  // keys hold the notice back.
  game.frames(5, 1.0f);
  EXPECT_FALSE(game.object("notice")->shown());

  // Held even once what reached it is gone (the house taken back).
  game.store().WriteInt("house1", 0);
  // With the house already at 0, the sixth mark can only come from the key saved before the
  // restart.
  game.restart();
  open();
  EXPECT_FALSE(game.object("notice")->shown());
  EXPECT_TRUE(game.object("mark6")->shown());
  EXPECT_EQ(game.store().ReadInt("balancedollars"), 50);
  // 2.5 is exact in binary, so plain equality is enough to show that the balance was not touched.
  EXPECT_EQ(game.store().ReadFloat("balance"), 2.5f);
}

}  // namespace
}  // namespace homerig
