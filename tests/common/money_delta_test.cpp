// The "+X" feedback: a change shown on a text for a moment, then hidden, without one show's hide
// cutting a later one short, and nothing left running once its component is gone.
#include "common/money_delta.h"

#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

// Shows `Change` on `Delta` at every tap, as the components that move money do.
class Payer : public Component {
 public:
  static void describe(Schema<Payer>& s) {
    s.field("Delta", &Payer::Delta).field("Change", &Payer::Change).field("next", &Payer::next);
    s.op("Pay", &Payer::Pay).op("Leave", &Payer::Leave);
  }
  void Pay() { delta_.show(Delta, Change, *ctx().timers); }
  void Leave() { open_screen(next); }

  TextRef Delta;
  std::string Change;
  std::int32_t next = 0;

 private:
  MoneyDelta delta_;
};

void register_payer(Registry& r) { r.add<Payer>("Payer"); }

// Two payers share one delta text; a third has none.
constexpr const char* kScreens = R"({"screens": [
  {"index": 1, "name": "shop", "objects": [
     {"id": "delta", "kind": "text", "text": "editor", "visible": false},
     {"id": "pay_a", "kind": "button", "on_tap": "a.Pay"},
     {"id": "pay_b", "kind": "button", "on_tap": "b.Pay"},
     {"id": "pay_c", "kind": "button", "on_tap": "c.Pay"},
     {"id": "leave", "kind": "button", "on_tap": "a.Leave"}],
   "components": [
     {"id": "a", "type": "Payer", "fields": {"Delta": "delta", "Change": "+5 $", "next": 2}},
     {"id": "b", "type": "Payer", "fields": {"Delta": "delta", "Change": "-24 $"}},
     {"id": "c", "type": "Payer", "fields": {"Change": "+1 $"}}]},
  {"index": 2, "name": "elsewhere", "objects": [], "components": []}]})";

class MoneyDeltaTest : public ::testing::Test {
 protected:
  MoneyDeltaTest() : game(&register_payer) {
    auto e = game.load(kScreens);
    EXPECT_FALSE(e) << *e;
    EXPECT_FALSE(game.open(1));
  }
  bool shown() { return game.object("delta")->shown(); }
  HeadlessGame game;
};

TEST_F(MoneyDeltaTest, ShowsTheChangeWithItsClipThenHidesIt) {
  ASSERT_FALSE(game.tap("pay_a"));
  EXPECT_TRUE(shown());
  EXPECT_EQ(game.text("delta"), "+5 $");
  ASSERT_FALSE(game.animator.played().empty());
  EXPECT_EQ(game.animator.played().back(),
            (std::pair<std::string, std::string>{"delta", std::string(kMoneyDeltaClip)}));
  game.frames(11, 0.1f);  // 1.1 s: still up
  EXPECT_TRUE(shown());
  game.frames(1, 0.1f);
  EXPECT_FALSE(shown());
}

TEST_F(MoneyDeltaTest, ALaterShowIsNotCutShortByTheEarlierOnesHide) {
  // Another component on the same text, 1 s into the first show.
  ASSERT_FALSE(game.tap("pay_a"));
  game.frames(10, 0.1f);
  ASSERT_FALSE(game.tap("pay_b"));
  EXPECT_EQ(game.text("delta"), "-24 $");
  game.frames(5, 0.1f);  // past the first show's moment
  EXPECT_TRUE(shown());
  game.frames(10, 0.1f);
  ASSERT_FALSE(shown());
  // The same change twice, half a second apart: the first hide must leave the second up.
  ASSERT_FALSE(game.tap("pay_b"));
  game.frames(5, 0.1f);
  ASSERT_FALSE(game.tap("pay_b"));
  game.frames(8, 0.1f);
  EXPECT_TRUE(shown()) << "the hide of the first of two equal shows ended the second";
  game.frames(5, 0.1f);
  EXPECT_FALSE(shown());
}

TEST_F(MoneyDeltaTest, WithoutATextNothingIsShown) {
  ASSERT_FALSE(game.tap("pay_c"));
  game.frames(20, 0.1f);
  EXPECT_FALSE(shown());
  EXPECT_EQ(game.text("delta"), "editor");
  EXPECT_TRUE(game.animator.played().empty());
}

TEST_F(MoneyDeltaTest, AHideDueAfterTheScreenClosedRunsNothing) {
  ASSERT_FALSE(game.tap("pay_a"));
  ASSERT_FALSE(game.tap("leave"));
  EXPECT_EQ(game.runtime().current_index(), 2);
  game.frames(20, 0.1f);  // would touch the closed screen's text
  EXPECT_EQ(game.runtime().current_index(), 2);
}

}  // namespace
}  // namespace homerig
