// A long-lived component: one per run, made at the first opening of a screen that holds it, running
// on every screen after; its references name the objects of the screen it woke on while that
// screen is open and point at nothing once it has closed.

#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

class Keeper : public Component {
 public:
  static void describe(Schema<Keeper>& s) {
    s.field("step", &Keeper::step)
        .field("Notice", &Keeper::Notice)
        .field("Line", &Keeper::Line)
        .field("Marks", &Keeper::Marks);
    s.op("Count", &Keeper::Count);
    s.long_lived();
  }
  void on_open() override { ++woken; }
  void frame(float) override {
    ++frames;
    Notice.show();
    Line.set_text("frame " + std::to_string(frames));
    for (const ObjectRef& m : Marks) m.hide();
  }
  void Count() { counted += step; }

  std::int32_t step = 1;
  ObjectRef Notice;
  TextRef Line;
  RefList Marks;
  int woken = 0;
  int frames = 0;
  int counted = 0;
};

void register_keeper(Registry& r) { r.add<Keeper>("Keeper"); }

// Screens 1 and 3 hold the keeper, with different steps; screen 2 holds objects of the same ids
// and no keeper.
constexpr const char* kScreens = R"({"screens": [
  {"index": 1, "name": "wakes", "objects": [
     {"id": "notice", "kind": "panel", "visible": false},
     {"id": "line", "kind": "text"}, {"id": "m1", "kind": "panel"}, {"id": "m2", "kind": "panel"},
     {"id": "count", "kind": "button", "on_tap": "keep.Count"}],
   "components": [{"id": "keep", "type": "Keeper",
                   "fields": {"step": 1, "Notice": "notice", "Line": "line",
                              "Marks": ["m1", "m2"]}}]},
  {"index": 2, "name": "without", "objects": [
     {"id": "notice", "kind": "panel", "visible": false}, {"id": "line", "kind": "text"},
     {"id": "m1", "kind": "panel"}]},
  {"index": 3, "name": "again", "objects": [
     {"id": "notice", "kind": "panel", "visible": false}, {"id": "line", "kind": "text"},
     {"id": "count", "kind": "button", "on_tap": "other_id.Count"}],
   "components": [{"id": "other_id", "type": "Keeper",
                   "fields": {"step": 10, "Notice": "notice", "Line": "line"}}]}]})";

class LongLivedTest : public ::testing::Test {
 protected:
  LongLivedTest() : game(&register_keeper) {
    auto e = game.load(kScreens);
    EXPECT_FALSE(e) << *e;
  }
  Keeper& keeper() { return *static_cast<Keeper*>(game.runtime().screen()->component("keep")); }
  HeadlessGame game;
};

TEST_F(LongLivedTest, NamesTheObjectsOfTheScreenItWokeOnWhileItIsOpen) {
  ASSERT_FALSE(game.open(1));
  game.frames(2, 0.1f);
  EXPECT_TRUE(game.object("notice")->shown());
  EXPECT_EQ(game.text("line"), "frame 2");
  EXPECT_FALSE(game.object("m1")->shown());
  EXPECT_FALSE(game.object("m2")->shown());
}

TEST_F(LongLivedTest, ReachesNothingOnceThatScreenHasClosedAndRunsOn) {
  ASSERT_FALSE(game.open(1));
  Keeper* k = &keeper();
  ASSERT_FALSE(game.open(2));
  game.frames(3, 0.1f);
  EXPECT_EQ(k->frames, 3);
  // Objects of the same ids on the later screen are not the ones it was pointed at.
  EXPECT_FALSE(game.object("notice")->shown());
  EXPECT_EQ(game.text("line"), "");
  EXPECT_TRUE(game.object("m1")->shown());
  EXPECT_FALSE(k->Notice.bound());
  EXPECT_FALSE(k->Line.bound());
  // A detached list keeps its length: code that walks it still finds two entries.
  ASSERT_EQ(k->Marks.size(), 2u);
  EXPECT_FALSE(k->Marks[0].bound());
}

TEST_F(LongLivedTest, ALaterScreenThatHoldsItReachesTheOneAlreadyRunning) {
  ASSERT_FALSE(game.open(1));
  Keeper* k = &keeper();
  ASSERT_FALSE(game.tap("count"));
  ASSERT_FALSE(game.open(3));
  ASSERT_FALSE(game.open(1));
  ASSERT_FALSE(game.open(3));
  // Woken once; the later screens' controls reach it under their own component ids, and it
  // keeps the fields of the screen it woke on.
  EXPECT_EQ(game.runtime().screen()->component("other_id"), k);
  ASSERT_FALSE(game.tap("count"));
  EXPECT_EQ(k->woken, 1);
  EXPECT_EQ(k->counted, 2);
  // Not even a second opening of the screen it woke on points it at objects again.
  game.frames(1, 0.1f);
  EXPECT_FALSE(game.object("notice")->shown());
  EXPECT_EQ(k->frames, 1);
}

TEST_F(LongLivedTest, ARestartMakesAFreshOne) {
  ASSERT_FALSE(game.open(1));
  game.frames(2, 0.1f);
  game.restart();
  ASSERT_FALSE(game.open(1));
  EXPECT_EQ(keeper().woken, 1);
  EXPECT_EQ(keeper().frames, 0);
  game.frames(1, 0.1f);
  EXPECT_TRUE(game.object("notice")->shown());
}

}  // namespace
}  // namespace homerig
