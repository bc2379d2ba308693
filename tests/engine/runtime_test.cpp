/*
 * Drives screens without a display to check when things happen: a tap starts an operation, a reply
 * or a wait resumes it on a later frame, and closing a screen drops what its components still had
 * waiting. The tests act through HeadlessGame, which supplies taps, replies and passing frames,
 * and read the results from text objects and counters. Two further tests cover the store's batch
 * per frame and a screen that opens another as it opens.
 */
#include <gtest/gtest.h>

#include "host/headless_game.h"

namespace homerig {
namespace {

// A component that posts on open and on tap, waits, and records what reached it.
class Asker : public Component {
 public:
  static void describe(Schema<Asker>& s) {
    s.field("next", &Asker::next).field("Text", &Asker::text);
    s.op("Ask", &Asker::Ask).op("Leave", &Asker::Leave).op("Wait", &Asker::Wait);
  }
  void on_open() override { ++opened; }
  void frame(float) override { ++frames; }
  void Ask() { start(ask()); }
  void Leave() { open_screen(next); }
  void Wait() { start(wait()); }

  Flow ask() {
    // Built before the co_await: GCC 12 rejects braced lists inside a co_await expression.
    ServerRequest request{"/ask.php", HttpMethod::Post, {{"code", "7"}}};
    // The coroutine stops here and the next line uses members of the component, so it must not be
    // resumed once the component is destroyed.
    Reply r = co_await post(std::move(request));
    text.set_text(r.ok() ? "reply:" + r.text : "error:" + r.error);
  }
  Flow wait() {
    co_await seconds(2.0);
    text.set_text("waited");
  }

  std::int32_t next = 0;
  TextRef text;
  int opened = 0;
  int frames = 0;
};

void register_asker(Registry& r) { r.add<Asker>("Asker"); }

constexpr const char* kRuntimeScreens = R"({"screens": [
  {"index": 1, "name": "one", "objects": [
     {"id": "out", "kind": "text"}, {"id": "ask", "kind": "button", "on_tap": "a.Ask"},
     {"id": "leave", "kind": "button", "on_tap": "a.Leave"},
     {"id": "wait", "kind": "button", "on_tap": "a.Wait"},
     {"id": "hidden_panel", "kind": "panel", "visible": false, "children": [
        {"id": "inner", "kind": "button", "on_tap": "a.Ask"}]}],
   "components": [{"id": "a", "type": "Asker", "fields": {"next": 2, "Text": "out"}}]},
  {"index": 2, "name": "two", "objects": [{"id": "out2", "kind": "text"}],
   "components": [{"id": "b", "type": "Asker", "fields": {"Text": "out2"}}]}]})";

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() : game(&register_asker) {
    // The message is streamed only when the check fails, so *e is not read when the load gave no
    // error.
    auto e = game.load(kRuntimeScreens);
    EXPECT_FALSE(e) << *e;
    EXPECT_FALSE(game.open(1));
  }
  HeadlessGame game;
};

TEST_F(RuntimeTest, ReplyIsHandledOnTheFrameAfterItCompletes) {
  ASSERT_FALSE(game.tap("ask"));
  ASSERT_EQ(game.http.sent().size(), 1u);
  EXPECT_EQ(game.http.sent()[0].path, "/ask.php");
  game.http.reply("/ask.php", "5\n");
  // The reply is in, but the flow is resumed by a frame and not by the reply itself.
  EXPECT_EQ(game.text("out"), "");
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("out"), "reply:5\n");
}

TEST_F(RuntimeTest, HttpErrorStatusGoesDownTheErrorPath) {
  ASSERT_FALSE(game.tap("ask"));
  game.http.reply("/ask.php", "<html>gone</html>", 404);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.text("out"), "error:404 Not Found");
}

TEST_F(RuntimeTest, ReplyAfterTheScreenClosedIsDropped) {
  ASSERT_FALSE(game.tap("ask"));
  ASSERT_FALSE(game.tap("leave"));
  // No frame has run since the tap: the tap itself carries the screen change through.
  EXPECT_EQ(game.runtime().current_index(), 2);
  game.http.reply("/ask.php", "late");
  game.frames(1, 0.1f);  // must not touch the destroyed component or its objects
  EXPECT_EQ(game.text("out2"), "");
  EXPECT_EQ(game.http.pending(), 0u);
}

TEST_F(RuntimeTest, WaitsRunOnGameTimeAndDieWithTheScreen) {
  ASSERT_FALSE(game.tap("wait"));
  // 19 frames make 1.9 s, short of the 2 s wait. Two more follow and not one, since 20 sums of
  // 0.1f need not land exactly on 2.
  game.frames(19, 0.1f);
  EXPECT_EQ(game.text("out"), "");
  game.frames(2, 0.1f);
  EXPECT_EQ(game.text("out"), "waited");

  ASSERT_FALSE(game.tap("wait"));
  ASSERT_FALSE(game.tap("leave"));
  game.frames(30, 0.1f);
  EXPECT_EQ(game.text("out2"), "");
}

TEST_F(RuntimeTest, TapOnHiddenControlIsRefused) {
  // `inner` is not marked hidden itself; its parent panel is, and that is enough to refuse the
  // tap.
  auto e = game.tap("inner");
  ASSERT_TRUE(e);
  EXPECT_NE(e->find("hidden"), std::string::npos);
  EXPECT_TRUE(game.http.sent().empty());
  EXPECT_TRUE(game.tap("no_such_object"));
}

TEST_F(RuntimeTest, ScreenChangeHappensAtTheEndOfTheFrame) {
  auto* a = dynamic_cast<Asker*>(game.runtime().screen()->component("a"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->opened, 1);
  game.frames(3, 0.1f);
  EXPECT_EQ(a->frames, 3);
  EXPECT_FALSE(game.open(1));  // opening again makes fresh components
  auto* again = dynamic_cast<Asker*>(game.runtime().screen()->component("a"));
  // `a` dangles since the reopening. Counters are compared and not addresses, since a new
  // component may be given the old one's memory.
  EXPECT_EQ(again->frames, 0);
  EXPECT_EQ(again->opened, 1);
  EXPECT_TRUE(game.open(99)) << "an unknown index is an error";
}

TEST(RuntimeOrder, StoreBatchIsHandedOverEveryFrame) {
  HeadlessGame game(&register_asker);
  // No screen is loaded or open here; a frame must still end the store's batch.
  game.store().WriteInt("x", 1);
  EXPECT_EQ(game.store().pending_writes(), 1u);
  game.frames(1, 0.1f);
  EXPECT_EQ(game.store().pending_writes(), 0u);
}

// Plays its tune and goes on to the next screen, both as it opens.
class Redirect : public Component {
 public:
  static void describe(Schema<Redirect>& s) {
    s.field("next", &Redirect::next).field("tune", &Redirect::tune);
  }
  void on_open() override {
    if (!tune.empty()) ctx().audio->play_once("music", tune);
    if (next != 0) open_screen(next);
  }
  std::int32_t next = 0;
  std::string tune;
};

TEST(RuntimeOpenings, EachScreenOfAChainTellsTheAudioAfterItsOpening) {
  HeadlessGame game([](Registry& r) { r.add<Redirect>("Redirect"); });
  ASSERT_FALSE(game.load(R"({"screens": [
    {"index": 1, "name": "tuned", "objects": [],
     "components": [{"id": "r", "type": "Redirect", "fields": {"next": 2, "tune": "theme"}}]},
    {"index": 2, "name": "quiet", "objects": [],
     "components": [{"id": "r", "type": "Redirect", "fields": {}}]}]})"));
  // No frame is run: the one call opens screen 1 and follows its redirect to screen 2. Each
  // opening leaves an entry; the tuned screen plays once, giving 1, and the quiet one adds
  // nothing, so its entry stays 1.
  ASSERT_FALSE(game.open(1));
  // The quiet screen is told apart from the tuned one, so music it never asked for can end.
  EXPECT_EQ(game.audio.openings(), (std::vector<std::size_t>{1, 1}));
  EXPECT_EQ(game.runtime().screen()->index(), 2);
}

}  // namespace
}  // namespace homerig
