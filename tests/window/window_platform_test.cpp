// The window platform's pure parts: which object a click reaches, the letterbox, styles, clips,
// the locale's decimal separator and the addresses handed to the browser.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/sdl/clip_animator.h"
#include "platform/sdl/draw_style.h"
#include "platform/sdl/system_locale.h"
#include "platform/sdl/tap_target.h"
#include "platform/sdl/xdg_browser.h"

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
  ScreenObject& object(int i) { return *roots_[i]; }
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

TEST(KeyTarget, TheTopmostVisibleObjectNamingTheKey) {
  ObjectStyle space;
  space.key = "space";
  std::vector<ObjectDef> defs{def("flap", ObjectKind::Button, {0, 0, 540, 960}, space),
                              def("dialog", ObjectKind::Panel, {0, 0, 540, 960})};
  defs[1].children.push_back(def("ok", ObjectKind::Button, {0, 0, 10, 10}, space));
  std::vector<std::unique_ptr<ScreenObject>> roots;
  for (const ObjectDef& d : defs) roots.push_back(std::make_unique<ScreenObject>(d, nullptr));
  auto target = [&](const char* key) {
    ScreenObject* o = key_target(roots, key);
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
