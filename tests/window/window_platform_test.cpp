// The window platform's pure parts: which object a click reaches, the letterbox, styles, clips,
// the locale's decimal separator, the addresses handed to the browser, the keys' controls, when
// the loop runs and draws, the canvas's place in the window and the font lookup.

#include <gtest/gtest.h>
#include <stb_truetype.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "platform/os/system_locale.h"
#include "platform/os/xdg_browser.h"
#include "window/canvas_view.h"
#include "window/clip_animator.h"
#include "window/damage.h"
#include "window/draw_style.h"
#include "window/font_lookup.h"
#include "window/font_set.h"
#include "window/frame_pacer.h"
#include "window/key_targets.h"
#include "window/overlay_grace.h"
#include "window/screen_signature.h"
#include "window/tap_target.h"
#include "window/text_fit.h"
#include "wire/index.h"

namespace homerig {
namespace {

ObjectDef def(std::string id, ObjectKind kind, Rect rect, ObjectStyle style = {}) {
  ObjectDef d;
  d.id = std::move(id);
  d.kind = kind;
  d.rect = rect;
  d.style = std::move(style);
  return d;
}

// A screen of a full-size backdrop, a "buy" button, and a dialog panel (with a background) that
// holds a "close" button at a position relative to the panel, over the lower half.
class TapScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    defs_.push_back(def("backdrop", ObjectKind::Image, {0, 0, 540, 960}));
    defs_.push_back(def("buy", ObjectKind::Button, {20, 100, 200, 80}));
    defs_.push_back(def("label", ObjectKind::Text, {20, 100, 500, 80}));  // drawn over the button
    defs_.push_back(def("hint", ObjectKind::Text, {300, 100, 200, 80}));
    ObjectDef dialog =
        def("dialog", ObjectKind::Panel, {0, 480, 540, 480}, {.background = 0xFF000000u});
    dialog.children.push_back(def("close", ObjectKind::Button, {20, 20, 100, 60}));
    dialog.children.push_back(def("amount", ObjectKind::Input, {20, 100, 300, 60}));
    defs_.push_back(dialog);
    for (const ObjectDef& d : defs_) roots_.push_back(std::make_unique<ScreenObject>(d, nullptr));
    roots_[3]->tap_listeners.push_back([] {});  // "hint" takes taps through a listener
  }
  ScreenObject& object(int i) { return *roots_[index_of(i)]; }
  std::string hit(float x, float y) {
    ScreenObject* o = tap_target(roots_, x, y);
    return o ? o->id() : "";
  }

  std::vector<ObjectDef> defs_;
  std::vector<std::unique_ptr<ScreenObject>> roots_;
};

TEST_F(TapScreen, ClicksReachTheTopmostTarget) {
  struct Case {
    float x, y;
    const char* want;
  } cases[] = {
      {50, 120, "buy"},    // through the plain text drawn over it
      {350, 120, "hint"},  // a text with a listener takes taps
      {250, 300, ""},      // the backdrop image: painted, not a target
      {40, 510, "close"},  // a child's rect counts from its panel's corner
      {40, 30, ""},        // where "close" would be if rects were absolute: the backdrop
      {400, 700, ""},      // the dialog's background shields the screen behind it
      {50, 610, ""},       // an input is left to the text field widget
      {219.9f, 179.9f, "buy"},
      {220, 180, ""},  // the right and bottom edges are outside
  };
  for (const Case& c : cases) EXPECT_EQ(hit(c.x, c.y), c.want) << c.x << "," << c.y;
}

TEST_F(TapScreen, HiddenObjectsAndTheirChildrenTakeNothing) {
  object(4).set_shown(false);  // the dialog: its "close" goes too, and "buy" shows through...
  EXPECT_EQ(hit(40, 510), "");
  object(1).set_shown(false);
  EXPECT_EQ(hit(50, 120), "");
}

TEST_F(TapScreen, ATapIsAPressAndAReleaseOnTheSameTarget) {
  TapRouter router;
  router.press(roots_, 50, 120);
  EXPECT_EQ(router.pressed(), "buy");
  EXPECT_EQ(router.release(roots_, 60, 130), "buy");
  EXPECT_EQ(router.pressed(), "");
  router.press(roots_, 50, 120);
  EXPECT_EQ(router.release(roots_, 350, 120), std::nullopt);  // slid onto another target
  EXPECT_EQ(router.release(roots_, 50, 120), std::nullopt);   // no press pending
  router.press(roots_, 250, 300);
  EXPECT_EQ(router.release(roots_, 250, 300), std::nullopt);  // pressed on nothing
}

// An interstitial that came up at second 10 swallowed the tap the player was making on the screen.
TEST(OverlayGrace, APressJustBeforeOrAsAnInterstitialComesUpGoesToTheScreen) {
  struct Case {
    const char* name;
    bool unasked;  // the overlay came up by itself
    double press;  // when the press lands; the overlay is up from 10
    bool to_screen;
  };
  const Case cases[] = {
      {"PressedBefore", true, 9.9, true},   {"FirstHalfSecond", true, 10.49, true},
      {"HalfASecondOn", true, 10.5, false}, {"LongUp", true, 30.0, false},
      {"AskedFor", false, 10.1, false},     {"AskedForPressedBefore", false, 9.9, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OverlayGrace grace;
    grace.watch(0.0, false, false);
    if (c.press < 10.0) {
      EXPECT_TRUE(grace.press_to_screen(c.press));
      grace.watch(10.0, true, c.unasked);
    } else {
      grace.watch(10.0, true, c.unasked);
      EXPECT_EQ(grace.press_to_screen(c.press), c.to_screen);
    }
    // The release, wherever the overlay stands by then, follows its press.
    grace.watch(c.press + 0.8, true, c.unasked);
    EXPECT_EQ(grace.release_to_screen(), c.to_screen);
  }
}

TEST(OverlayGrace, EachAppearanceHasItsOwnHalfSecond) {
  OverlayGrace grace;
  grace.watch(10.0, true, true);
  grace.watch(20.0, false, false);
  EXPECT_TRUE(grace.press_to_screen(20.1));
  grace.watch(30.0, true, true);
  EXPECT_TRUE(grace.press_to_screen(30.2));
  EXPECT_FALSE(grace.press_to_screen(30.6));
}

TEST(KeyTarget, TheTopmostVisibleObjectNamingTheKey) {
  ObjectStyle space;
  space.key = "space";
  std::vector<ObjectDef> defs{def("flap", ObjectKind::Button, {0, 0, 540, 960}, space),
                              def("dialog", ObjectKind::Panel, {0, 0, 540, 960})};
  defs[1].children.push_back(def("ok", ObjectKind::Button, {0, 0, 10, 10}, space));
  std::vector<std::unique_ptr<ScreenObject>> roots;
  for (const ObjectDef& d : defs) roots.push_back(std::make_unique<ScreenObject>(d, nullptr));
  auto target = [&](const char* key) {
    ScreenObject* o = object_with_key(roots, key);
    return o ? o->id() : std::string();
  };
  EXPECT_EQ(target("space"), "ok");
  roots[1]->set_shown(false);
  EXPECT_EQ(target("space"), "flap");
  EXPECT_EQ(target("return"), "");
  EXPECT_EQ(target(""), "");
  roots[0]->set_shown(false);
  EXPECT_EQ(target("space"), "");
}

TEST(Letterbox, FitsTheCanvasAndCentresIt) {
  const Letterbox wide = Letterbox::fit(540, 960, 1080, 960);  // bars left and right
  EXPECT_FLOAT_EQ(wide.scale, 1.0f);
  EXPECT_FLOAT_EQ(wide.offset_x, 270.0f);
  EXPECT_FLOAT_EQ(wide.offset_y, 0.0f);
  EXPECT_FLOAT_EQ(wide.to_canvas_x(270.0f), 0.0f);
  const Letterbox tall = Letterbox::fit(540, 960, 270, 600);  // half size, bars above and below
  EXPECT_FLOAT_EQ(tall.scale, 0.5f);
  EXPECT_FLOAT_EQ(tall.offset_y, 60.0f);
  EXPECT_FLOAT_EQ(tall.to_canvas_y(60.0f + 240.0f), 480.0f);
  EXPECT_FLOAT_EQ(tall.to_canvas_x(135.0f), 270.0f);
}

TEST(DrawStyle, EntriesOverTheKindsDefaults) {
  const DrawStyle button = resolve_style(ObjectKind::Button, {});
  EXPECT_EQ(button.align, Align::Center);
  EXPECT_NE(button.background, 0u);
  EXPECT_EQ(button.color, 0xFFFFFFFFu);
  // Entries the file gave (the loader reads them, tests/platform/screen_loader_test.cpp).
  const DrawStyle text = resolve_style(
      ObjectKind::Text,
      {.color = 0xFF0000FFu, .font_size = 40.0f, .align = Align::Right, .wrap = true});
  EXPECT_EQ(text.color, 0xFF0000FFu);
  EXPECT_FLOAT_EQ(text.font_size, 40.0f);
  EXPECT_EQ(text.align, Align::Right);
  EXPECT_EQ(text.background, 0u);  // an entry left empty keeps the default
  EXPECT_TRUE(text.wrap);
  const DrawStyle over_button = resolve_style(ObjectKind::Button, {.background = 0u});
  EXPECT_EQ(over_button.background, 0u) << "a transparent background given draws none";
  EXPECT_FLOAT_EQ(over_button.radius, 10.0f);
  EXPECT_FLOAT_EQ(resolve_style(ObjectKind::Text, {.font_size = 5000.0f}).font_size, 200.0f);
  EXPECT_FLOAT_EQ(resolve_style(ObjectKind::Text, {.font_size = 1.0f}).font_size, 6.0f);
  EXPECT_FLOAT_EQ(resolve_style(ObjectKind::Bar, {.radius = -3.0f}).radius, 0.0f);
  EXPECT_EQ(with_alpha(0xFF123456u, 0.5f), 0x80123456u);
}

TEST(Clips, TheGamesNamesMapOntoKinds) {
  EXPECT_EQ(find_clip("Profit_left").kind, ClipKind::CoinPop);
  EXPECT_EQ(find_clip("Ptofit_right").kind, ClipKind::CoinPop);
  EXPECT_EQ(find_clip("Text_3.4").kind, ClipKind::Type);
  EXPECT_EQ(find_clip("fade_out").kind, ClipKind::FadeOut);
  EXPECT_EQ(find_clip("Profit_right").kind, ClipKind::Pulse);  // not the game's spelling
  EXPECT_EQ(find_clip("").kind, ClipKind::Pulse);
}

TEST(Clips, EffectsOverTime) {
  EXPECT_FLOAT_EQ(sample_clip(ClipKind::FadeIn, 0.0f, 0.5f).alpha, 0.0f);
  EXPECT_FLOAT_EQ(sample_clip(ClipKind::FadeIn, 0.25f, 0.5f).alpha, 0.5f);
  EXPECT_FLOAT_EQ(sample_clip(ClipKind::FadeOut, 9.0f, 0.5f).alpha, 0.0f);  // stays gone
  EXPECT_FLOAT_EQ(sample_clip(ClipKind::Type, 0.4f, 0.8f).reveal, 0.5f);
  const ClipEffect pop_done = sample_clip(ClipKind::CoinPop, 0.9f, 0.9f);
  EXPECT_FLOAT_EQ(pop_done.alpha, 1.0f);  // a finished pop leaves the figure where it was
  EXPECT_FLOAT_EQ(pop_done.dy, 0.0f);
  EXPECT_LT(sample_clip(ClipKind::CoinPop, 0.45f, 0.9f).dy, 0.0f);  // rising
  EXPECT_FLOAT_EQ(sample_clip(ClipKind::Pulse, 0.4f, 0.4f).scale, 1.0f);
}

TEST(Clips, AnimatorPlaysByObjectAndForgetsOldScreens) {
  ClipAnimator animator;
  animator.play("coin", "Profit_left");
  animator.advance(0.45f);
  EXPECT_LT(animator.effect("coin").dy, 0.0f);
  EXPECT_FLOAT_EQ(animator.effect("other").alpha, 1.0f);
  animator.play("line", "Text_1");  // played at the moment of the screen change
  animator.forget_before_now();
  EXPECT_FLOAT_EQ(animator.effect("coin").dy, 0.0f);
  EXPECT_FLOAT_EQ(animator.effect("line").reveal, 0.0f);
}

TEST(Clips, AnimatingUntilTheLastClipEnds) {
  ClipAnimator animator;
  EXPECT_FALSE(animator.animating());
  animator.play("line", "Text_1");  // 0.8 s
  animator.advance(0.3f);
  animator.play("hide", "fade_out");  // 0.3 s, then stays invisible without changing
  animator.advance(0.4f);
  EXPECT_TRUE(animator.animating());
  animator.advance(0.2f);
  EXPECT_FALSE(animator.animating()) << "a finished fade out holds still";
}

// A screen in the shape the game's screens share: a page, a title bar with the back control, a
// card with a text field between its label and two controls, and two dialogs over everything
// (shown by the tests): a notice with one control and the name dialog with a field and its OK.
class KeyScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    defs_.push_back(def("page", ObjectKind::Panel, {0, 0, 540, 960}, {.background = 0xFF000000u}));
    ObjectDef bar = def("title_bar", ObjectKind::Panel, {0, 0, 540, 76});
    bar.children.push_back(def("back", ObjectKind::Button, {12, 14, 120, 48}));
    defs_.push_back(bar);
    ObjectDef card = def("card", ObjectKind::Panel, {12, 200, 516, 400}, {.background = 1u});
    card.children.push_back(def("label", ObjectKind::Text, {20, 10, 300, 40}));
    card.children.push_back(def("max", ObjectKind::Button, {340, 60, 150, 60}));
    card.children.push_back(def("amount", ObjectKind::Input, {20, 60, 300, 60}));
    card.children.push_back(def("exchange", ObjectKind::Button, {20, 140, 300, 60}));
    card.children.push_back(def("help", ObjectKind::Button, {20, 220, 300, 60}));
    defs_.push_back(card);
    const ObjectStyle shade{.background = 0xC8000000u};
    ObjectDef notice = def("notice", ObjectKind::Panel, {0, 0, 540, 960}, shade);
    notice.visible = false;
    notice.children.push_back(def("notice_text", ObjectKind::Text, {40, 300, 460, 100}));
    notice.children.push_back(def("notice_ok", ObjectKind::Button, {170, 420, 200, 60}));
    defs_.push_back(notice);
    ObjectDef name = def("name_panel", ObjectKind::Panel, {0, 0, 540, 960}, shade);
    name.visible = false;
    ObjectDef name_card = def("name_card", ObjectKind::Panel, {40, 300, 460, 300}, shade);
    name_card.children.push_back(def("name_input", ObjectKind::Input, {20, 40, 420, 60}));
    name_card.children.push_back(def("name_ok", ObjectKind::Button, {20, 140, 420, 60}));
    name.children.push_back(name_card);
    defs_.push_back(name);
    for (const ObjectDef& d : defs_) roots_.push_back(std::make_unique<ScreenObject>(d, nullptr));
  }
  std::string key(ScreenKey k, std::string_view typing = "") {
    return key_target(roots_, k, typing).value_or("");
  }
  void show(int root) { roots_[index_of(root)]->set_shown(true); }

  std::vector<ObjectDef> defs_;
  std::vector<std::unique_ptr<ScreenObject>> roots_;
};

TEST_F(KeyScreen, EscapeGoesBackOrClosesTheNotice) {
  EXPECT_EQ(key(ScreenKey::Back), "back");
  show(3);
  EXPECT_EQ(key(ScreenKey::Back), "notice_ok") << "the back control is behind the notice";
}

TEST_F(KeyScreen, EscapeLeavesADialogThatAsksForText) {
  show(4);
  EXPECT_EQ(key(ScreenKey::Back), "");
}

TEST_F(KeyScreen, EnterConfirmsTheFieldBeingTyped) {
  EXPECT_EQ(key(ScreenKey::Confirm, "amount"), "exchange") << "the control after the field";
  show(4);
  EXPECT_EQ(key(ScreenKey::Confirm, "name_input"), "name_ok");
}

TEST_F(KeyScreen, EnterWithoutTypingNeedsASingleControl) {
  EXPECT_EQ(key(ScreenKey::Confirm), "") << "three controls besides back";
  show(3);
  EXPECT_EQ(key(ScreenKey::Confirm), "notice_ok");
  roots_[3]->set_shown(false);
  show(4);
  EXPECT_EQ(key(ScreenKey::Confirm), "name_ok");
}

TEST_F(KeyScreen, KeysNeverTapWhatThePlayerCannotReach) {
  roots_[1]->children()[0]->set_shown(false);  // no back control on this screen
  EXPECT_EQ(key(ScreenKey::Back), "");
  roots_[2]->children()[3]->set_shown(false);  // the control beside the field hidden
  EXPECT_EQ(key(ScreenKey::Confirm, "amount"), "help");
  roots_[2]->children()[4]->set_shown(false);
  EXPECT_EQ(key(ScreenKey::Confirm, "amount"), "");
  EXPECT_EQ(key(ScreenKey::Confirm, "no_such_field"), "");
}

TEST(FramePacer, LogicStepsKeepTheirRateAndDropLongStalls) {
  const PacerRates rates;
  FramePacer pacer(100.0, rates);
  EXPECT_EQ(pacer.take_steps(100.0), 0);
  EXPECT_EQ(pacer.take_steps(100.0 + rates.logic_step), 1);
  EXPECT_EQ(pacer.take_steps(100.0 + 3.5 * rates.logic_step), 2);
  EXPECT_EQ(pacer.take_steps(100.0 + 3.9 * rates.logic_step), 0) << "the fourth is not due yet";
  // Ten seconds stalled: at most the lag allowed is run, not six hundred steps.
  const int after_stall = pacer.take_steps(110.0);
  EXPECT_GE(after_stall, static_cast<int>(rates.max_lag / rates.logic_step));
  EXPECT_LE(after_stall * rates.logic_step, rates.max_lag + rates.logic_step + 1e-9);
  EXPECT_EQ(pacer.take_steps(110.0), 0);
  EXPECT_EQ(pacer.take_steps(110.0 + rates.logic_step), 1);
}

TEST(FramePacer, SleepsUntilTheNextStepOrAllowedDraw) {
  const PacerRates rates{.logic_step = 0.02, .draw_interval = 0.1, .max_lag = 0.25};
  FramePacer pacer(0.0, rates);
  EXPECT_DOUBLE_EQ(pacer.wait(0.005, false), 0.015) << "nothing to draw: the next step";
  EXPECT_DOUBLE_EQ(pacer.wait(0.005, true), 0.0) << "a draw wanted and allowed";
  pacer.drew(0.005);
  EXPECT_FALSE(pacer.may_draw(0.05));
  EXPECT_DOUBLE_EQ(pacer.wait(0.01, true), 0.01) << "the step comes before the next draw";
  EXPECT_EQ(pacer.take_steps(0.02), 1);
  EXPECT_NEAR(pacer.wait(0.03, true), 0.01, 1e-12);
  EXPECT_TRUE(pacer.may_draw(0.11));
  EXPECT_DOUBLE_EQ(pacer.wait(0.5, true), 0.0) << "overdue is due now";
}

class Signature : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectDef card = def("card", ObjectKind::Panel, {0, 0, 200, 200});
    card.children.push_back(def("fan", ObjectKind::Bar, {0, 0, 100, 10}));
    card.children.push_back(def("pic", ObjectKind::Image, {0, 20, 100, 100}));
    defs_.push_back(card);
    defs_.push_back(def("balance", ObjectKind::Text, {0, 300, 200, 40}));
    for (const ObjectDef& d : defs_) roots_.push_back(std::make_unique<ScreenObject>(d, nullptr));
    drawn_.take(1, &roots_);
  }

 public:
  ScreenObject& card() { return *roots_[0]; }
  ScreenObject& fan() { return *roots_[0]->children()[0]; }
  ScreenObject& balance() { return *roots_[1]; }

 protected:
  std::vector<ObjectDef> defs_;
  std::vector<std::unique_ptr<ScreenObject>> roots_;
  ScreenSignature drawn_;
};

TEST_F(Signature, EveryChangeThatDrawsDifferentlyCounts) {
  struct Case {
    const char* what;
    std::function<void(Signature&)> change;
  } cases[] = {
      {"text", [](Signature& t) { t.balance().set_text("12 ₿"); }},
      {"shown", [](Signature& t) { t.card().set_shown(false); }},
      {"a child's fill", [](Signature& t) { t.fan().set_fill(0.5f); }},
      {"image", [](Signature& t) { t.card().children()[1]->set_image("pc2"); }},
      {"rect",
       [](Signature& t) {
         t.balance().set_rect({0, 310, 200, 40});
       }},
  };
  for (const Case& c : cases) {
    c.change(*this);
    EXPECT_TRUE(drawn_.differs(1, &roots_)) << c.what;
    drawn_.take(1, &roots_);
    EXPECT_FALSE(drawn_.differs(1, &roots_)) << c.what << ", once drawn";
  }
}

TEST_F(Signature, WritesThatLeaveTheLookAloneDoNotCount) {
  balance().set_text("");  // the text it has
  card().set_shown(false);
  card().set_shown(true);  // and back before any draw
  EXPECT_FALSE(drawn_.differs(1, &roots_));
}

TEST_F(Signature, AnotherScreenCountsEvenWithTheSameLook) {
  EXPECT_TRUE(drawn_.differs(2, &roots_)) << "the same screen opened again";
  EXPECT_TRUE(drawn_.differs(1, nullptr)) << "no screen";
  ScreenSignature fresh;
  EXPECT_TRUE(fresh.differs(0, nullptr)) << "nothing drawn yet";
}

TEST(CanvasView, FitsTheWindowAndItsPixels) {
  // A HiDPI window: twice the pixels of its coordinates.
  const CanvasView hidpi = CanvasView::fit(540, 960, 1080, 1920);
  EXPECT_FLOAT_EQ(hidpi.window.scale, 1.0f);
  EXPECT_FLOAT_EQ(hidpi.pixels.scale, 2.0f);
  // Wide: bars left and right, in both units.
  const CanvasView wide = CanvasView::fit(1600, 960, 3200, 1920);
  EXPECT_FLOAT_EQ(wide.window.offset_x, 530.0f);
  EXPECT_FLOAT_EQ(wide.pixels.offset_x, 1060.0f);
  EXPECT_FLOAT_EQ(wide.pixels.scale, 2.0f);
}

TEST(CanvasView, AFrameInCanvasUnitsLandsOnThePixels) {
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.DisplaySize = ImVec2(kCanvasWidth, kCanvasHeight);
  io.DeltaTime = 1.0f / 60.0f;
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  ImGui::NewFrame();
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(100, 200), ImVec2(540, 960), 0xFFFFFFFFu);
  ImGui::Render();
  ImDrawData& data = *ImGui::GetDrawData();
  place_on_target(data, Letterbox{2.0f, 10.0f, 20.0f}, 1100, 1960);
  ImVec2 lo(FLT_MAX, FLT_MAX), hi(-FLT_MAX, -FLT_MAX);
  ImVec4 clip;
  for (int n = 0; n < data.CmdListsCount; ++n) {
    for (const ImDrawVert& v : data.CmdLists[n]->VtxBuffer) {
      lo = ImVec2(std::min(lo.x, v.pos.x), std::min(lo.y, v.pos.y));
      hi = ImVec2(std::max(hi.x, v.pos.x), std::max(hi.y, v.pos.y));
    }
    if (!data.CmdLists[n]->CmdBuffer.empty()) clip = data.CmdLists[n]->CmdBuffer[0].ClipRect;
  }
  // The draw data belongs to the context: read what is checked before it goes.
  const ImVec2 framebuffer_scale = data.FramebufferScale;
  const ImVec2 display_size = data.DisplaySize;
  ImGui::DestroyContext();
  EXPECT_NEAR(lo.x, 210.0f, 1.0f);  // ImGui's anti-aliased fringe reaches half a unit out
  EXPECT_NEAR(lo.y, 420.0f, 1.0f);
  EXPECT_NEAR(hi.x, 1090.0f, 1.0f);
  EXPECT_NEAR(hi.y, 1940.0f, 1.0f);
  EXPECT_FLOAT_EQ(clip.x, 10.0f);  // the canvas's own clip: all of it, bars excluded
  EXPECT_FLOAT_EQ(clip.y, 20.0f);
  EXPECT_FLOAT_EQ(clip.z, 1090.0f);
  EXPECT_FLOAT_EQ(clip.w, 1940.0f);
  EXPECT_FLOAT_EQ(framebuffer_scale.x, 1.0f);
  EXPECT_FLOAT_EQ(display_size.x, 1100.0f);
}

// Frames of two objects drawn as plain rects into ImGui's background list, as the drawer draws
// objects into the canvas window's list: each records the vertices it added.
class DamageFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(kCanvasWidth, kCanvasHeight);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
    defs_.push_back(def("a", ObjectKind::Panel, {}));
    defs_.push_back(def("b", ObjectKind::Panel, {}));
    for (const ObjectDef& d : defs_) objects_.push_back(std::make_unique<ScreenObject>(d, nullptr));
  }
  void TearDown() override { ImGui::DestroyContext(); }

  struct Shape {
    bool shown = true;
    ImVec4 rect;
    ImU32 color = 0xFFFFFFFFu;
  };
  // One frame with `a` and `b` as given; what the tracker says changed.
  Damage frame(const Shape& a, const Shape& b) {
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    std::vector<Ink> inks;
    int i = 0;
    for (const Shape* s : {&a, &b}) {
      const int begin = list->VtxBuffer.Size;
      if (s->shown)
        list->AddRectFilled(ImVec2(s->rect.x, s->rect.y), ImVec2(s->rect.z, s->rect.w), s->color);
      if (s->shown)
        inks.push_back(Ink{objects_[index_of(i)].get(), list, begin, list->VtxBuffer.Size});
      ++i;
    }
    ImGui::Render();
    return tracker_.take(inks);
  }

  std::vector<ObjectDef> defs_;
  std::vector<std::unique_ptr<ScreenObject>> objects_;
  DamageTracker tracker_;
};

// The damage covers `r` (give or take the margin for ImGui's feathered edges) and no more.
void expect_covers(const Damage& d, const ImVec4& r, const char* what) {
  EXPECT_FALSE(d.all) << what;
  EXPECT_LE(d.x0, r.x) << what;
  EXPECT_LE(d.y0, r.y) << what;
  EXPECT_GE(d.x1, r.z) << what;
  EXPECT_GE(d.y1, r.w) << what;
  EXPECT_GT(d.x0, r.x - 5) << what;
  EXPECT_GT(d.y0, r.y - 5) << what;
  EXPECT_LT(d.x1, r.z + 5) << what;
  EXPECT_LT(d.y1, r.w + 5) << what;
}

TEST_F(DamageFrames, OnlyWhatLooksDifferentIsPaintedAgain) {
  const Shape a{true, ImVec4(10, 10, 50, 50)};
  const Shape b{true, ImVec4(100, 300, 400, 350)};
  EXPECT_TRUE(frame(a, b).all) << "nothing to paint over yet";
  EXPECT_TRUE(frame(a, b).empty()) << "the same frame again";
  Shape b_red = b;
  b_red.color = 0xFF0000FFu;
  expect_covers(frame(a, b_red), b.rect, "a new colour");
  Shape a_gone = a;
  a_gone.shown = false;
  expect_covers(frame(a_gone, b_red), a.rect, "hidden: where it was");
  Shape a_moved{true, ImVec4(10, 600, 50, 640)};
  expect_covers(frame(a_moved, b_red), a_moved.rect, "shown again elsewhere");
  Shape b_moved = b_red;
  b_moved.rect = ImVec4(100, 400, 400, 450);
  expect_covers(frame(a_moved, b_moved), ImVec4(100, 300, 400, 450), "moved: old and new place");
  tracker_.forget();
  EXPECT_TRUE(frame(a_moved, b_moved).all) << "forgotten: a new screen or target";
}

// Ten units a character, whatever its bytes.
float ten_a_character(std::string_view text) {
  float w = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) w += 10;
  return w;
}

TEST(TextFit, WhatDoesNotFitEndsInAnEllipsis) {
  struct Case {
    const char* text;
    float width;
    const char* drawn;
  } cases[] = {
      {"Bank", 40, "Bank"},
      {"Bank", 100, "Bank"},
      {"Banker", 40, "Ban…"},
      {"", 0, ""},
      // No blank left before the "…".
      {"Neo Anderson", 50, "Neo…"},
      {"Neo Anderson", 60, "Neo A…"},
      // Cut between characters, never inside one.
      {"Продавец", 50, "Прод…"},
      {"₿₿₿₿₿₿", 30, "₿₿…"},
      {"Banker", 10, "…"},
      {"Banker", 0, "…"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(fit_line(c.text, c.width, ten_a_character), c.drawn) << c.text << " in " << c.width;
}

TEST(TextFit, LinesPastTheRectEndTheLastOneKept) {
  std::vector<std::string> lines = {"one", "two", "three"};
  fit_lines(lines, 2, 100, ten_a_character);
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two…"}));
  // The last line kept fills the width: the "…" takes its last character's place.
  lines = {"abcdefghij", "klmnopqrst", "u"};
  fit_lines(lines, 2, 100, ten_a_character);
  EXPECT_EQ(lines, (std::vector<std::string>{"abcdefghij", "klmnopqrs…"}));
  lines = {"a", "b"};
  fit_lines(lines, 2, 100, ten_a_character);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  lines = {"a", "b"};
  fit_lines(lines, 0, 100, ten_a_character);
  EXPECT_EQ(lines, (std::vector<std::string>{"a…"}));
}

TEST(FontSet, GlyphsAreBakedInQuarterPixelSteps) {
  struct Case {
    float pixels_per_unit, baked;
  } cases[] = {{0.1f, 0.25f},  {0.25f, 0.25f}, {0.26f, 0.5f}, {0.99f, 1.0f}, {1.0f, 1.0f},
               {1.01f, 1.25f}, {2.0f, 2.0f},   {2.1f, 2.25f}, {5.0f, 3.0f}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(FontSet::step_for(c.pixels_per_unit), c.baked) << c.pixels_per_unit;
}

// Whether the font file has a glyph for each character, read by a loader apart from fontconfig.
bool has_glyphs(const FontFile& font, std::u32string_view chars) {
  std::ifstream in(font.path, std::ios::binary);
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), font.index);
  if (data.empty() || offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) return false;
  for (char32_t c : chars)
    if (stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0) return false;
  return true;
}

TEST(FontLookup, TheSystemsFontsHaveTheGamesCharacters) {
  const std::u32string_view needs(kGameFontNeeds, std::size(kGameFontNeeds));
  const std::vector<FontFile> found = font_candidates("", "Noto Sans", needs);
  ASSERT_FALSE(found.empty()) << "no font with the bitcoin sign (./dev installs fonts-noto-core)";
  for (const FontFile& f : found) EXPECT_TRUE(has_glyphs(f, needs)) << f.path;
  // None of these has the bitcoin sign: no font may be offered for it.
  EXPECT_TRUE(font_candidates("", "Noto Sans", U"\U0010FFFD").empty());
}

TEST(FontLookup, AShippedFontComesFirst) {
  const std::filesystem::path shipped =
      std::filesystem::temp_directory_path() / "homerig_font_lookup_test.ttf";
  std::ofstream(shipped) << "not read here";
  const auto found = font_candidates(shipped.string(), "Noto Sans", U"A");
  std::filesystem::remove(shipped);
  ASSERT_FALSE(found.empty());
  EXPECT_EQ(found.front().path, shipped.string());
  const auto without = font_candidates(shipped.string(), "Noto Sans", U"A");
  EXPECT_TRUE(without.empty() || without.front().path != shipped.string()) << "a missing file";
}

TEST(SystemLocale, DecimalSeparatorOfTheLanguage) {
  struct Case {
    const char* locale;
    char want;
  } cases[] = {
      {"ru_RU.UTF-8", ','}, {"de_DE", ','},       {"fr", ','},    {"pt_BR.UTF-8", ','},
      {"uk_UA@euro", ','},  {"en_US.UTF-8", '.'}, {"en_GB", '.'}, {"ja_JP.UTF-8", '.'},
      {"C", '.'},           {"POSIX", '.'},       {"", '.'},      {"C.UTF-8", '.'},
  };
  for (const Case& c : cases) EXPECT_EQ(decimal_separator_for(c.locale), c.want) << c.locale;
}

TEST(SystemLocale, LanguagesInGettextOrder) {
  struct Case {
    LanguageEnvironment env;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    std::vector<std::string> want;
  } cases[] = {
      {{"", "", "", "ru_RU.UTF-8"}, {"ru_RU", "ru"}},
      {{"", "", "", "ru"}, {"ru"}},
      // LC_ALL over LC_MESSAGES over LANG
      {{"", "", "ru_RU.UTF-8", "en_US.UTF-8"}, {"ru_RU", "ru"}},
      {{"", "de_DE.UTF-8", "ru_RU.UTF-8", "en_US.UTF-8"}, {"de_DE", "de"}},
      // LANGUAGE's list first, each with its base language, without repeats
      {{"pt_BR:ru", "", "", "ru_RU.UTF-8"}, {"pt_BR", "pt", "ru", "ru_RU"}},
      {{"uk_UA@euro::", "", "", "en_GB"}, {"uk_UA", "uk", "en_GB", "en"}},
      // a C or POSIX locale turns LANGUAGE off, as gettext does
      {{"ru", "", "", "C.UTF-8"}, {}},
      {{"ru", "", "POSIX", "ru_RU.UTF-8"}, {}},
      {{"ru", "", "", ""}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(preferred_languages(c.env), c.want)
        << c.env.language << " | " << c.env.lc_all << " | " << c.env.lc_messages << " | "
        << c.env.lang;
  }
}

TEST(XdgBrowser, OpensWebAddressesOnly) {
  EXPECT_TRUE(is_web_address("https://example.org/studio"));
  EXPECT_TRUE(is_web_address("http://127.0.0.1:8080/"));
  EXPECT_FALSE(is_web_address(""));
  EXPECT_FALSE(is_web_address("file:///etc/passwd"));
  EXPECT_FALSE(is_web_address("--help"));
  EXPECT_FALSE(is_web_address("https://a.org/ --x"));
  EXPECT_FALSE(is_web_address("javascript:alert(1)"));
}

}  // namespace
}  // namespace homerig
