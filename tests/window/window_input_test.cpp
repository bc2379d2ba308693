// The real window under Xvfb, played through its loop on the game's own exchange screen with
// synthetic SDL events: input reaches the game in the order it was given (text typed and a tap at
// once), the keys, drawing only on change, the canvas drawn at the window's pixel size, the icon.

#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/headless_game.h"
#include "window/game_window.h"
#include "window/play_loop.h"
#include "wire/index.h"
#include "x11_icon.h"

namespace homerig {
namespace {

// One window for every test, as the game has one per process; each test plays a game of its own
// in it, on a window of the canvas's size.
class WindowInput : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    shared_ = GameWindow::open(HOMERIG_ASSETS_DIR, error).release();
    if (!shared_) std::fprintf(stderr, "%s\n", error.c_str());
  }
  static void TearDownTestSuite() {
    delete shared_;
    shared_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(shared_) << "no window";
    window_ = shared_;
    if (window_->fullscreen()) window_->toggle_fullscreen();
    SDL_SetWindowSize(window_->sdl_window(), kCanvasWidth, kCanvasHeight);
    ASSERT_FALSE(
        game_.catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game_.registry));
    game_.store().WriteFloat("balance", 100.0f);
    ASSERT_FALSE(game_.open(21));
    game_.http.reply("/OpenCourse.php", "250");
    loop_ = std::make_unique<PlayLoop>(*window_, game_.runtime());
    settle();
    ASSERT_EQ(game_.text("course"), "1 ₿ = 250 $");
  }
  void TearDown() override {
    window_->set_overlay(nullptr);
    loop_.reset();
  }

  bool passes(int n) {
    for (int i = 0; i < n; ++i)
      if (!loop_->pass()) return false;
    return true;
  }
  // Passes until a few logic frames have run (requests delivered) and the window has drawn all
  // there is to draw (the fade between screens over). Bounded, so a window that never settles
  // fails the test instead of hanging it.
  void settle() {
    const long frames = loop_->frames();
    auto busy = [&] {
      return loop_->frames() < frames + 3 || window_->wants_draw(game_.runtime());
    };
    for (int i = 0; i < 600 && busy(); ++i) loop_->pass();
    ASSERT_FALSE(busy()) << "the window never settles";
  }

  // The object's centre in window coordinates, where a click on it lands.
  SDL_Point centre(const std::string& id) {
    const ScreenObject* o = game_.object(id);
    EXPECT_NE(o, nullptr) << id;
    float x = o->rect().x + o->rect().w / 2, y = o->rect().y + o->rect().h / 2;
    for (const ScreenObject* p = o->parent(); p; p = p->parent()) {
      x += p->rect().x;
      y += p->rect().y;
    }
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->sdl_window(), &w, &h);
    const Letterbox box =
        Letterbox::fit(kCanvasWidth, kCanvasHeight, static_cast<float>(w), static_cast<float>(h));
    return SDL_Point{static_cast<int>(box.offset_x + x * box.scale),
                     static_cast<int>(box.offset_y + y * box.scale)};
  }

  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void click(const std::string& id) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) button(id, type);
  }
  // A press or a release of the left button on the object.
  void button(const std::string& id, Uint32 type) {
    const SDL_Point at = centre(id);
    SDL_Event e{};
    e.type = type;
    e.button.windowID = SDL_GetWindowID(window_->sdl_window());
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    push(e);
  }
  void text(const char* typed) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = SDL_GetWindowID(window_->sdl_window());
    SDL_strlcpy(e.text.text, typed, sizeof(e.text.text));
    push(e);
  }
  void key(SDL_Keycode sym, SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
      SDL_Event e{};
      e.type = type;
      e.key.windowID = SDL_GetWindowID(window_->sdl_window());
      e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
      e.key.keysym.sym = sym;
      e.key.keysym.scancode = code;
      e.key.keysym.mod = mod;
      push(e);
    }
  }
  // Clicks into the amount field and clears what it shows.
  void start_typing_amount() {
    click("amount");
    passes(6);
    for (std::size_t i = game_.text("amount").size(); i > 0; --i) {
      key(SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE);
      passes(3);
    }
  }

  static GameWindow* shared_;
  HeadlessGame game_;
  GameWindow* window_ = nullptr;
  std::unique_ptr<PlayLoop> loop_;
};

GameWindow* WindowInput::shared_ = nullptr;

TEST_F(WindowInput, ATapRightAfterTypingSellsWhatWasTyped) {
  ASSERT_FALSE(game_.type("amount", "3"));  // an amount taken before, as Enter once took it
  start_typing_amount();
  text("1");
  click("exchange");  // in the same batch of events as the typing, with no Enter between
  passes(10);
  EXPECT_EQ(game_.store().ReadInt("balancedollars"), 250);
  EXPECT_EQ(game_.store().ReadFloat("balance"), 99.0f);
}

// An overlay the test raises and drops, as the ads put one up.
class TestOverlay final : public OverlaySource {
 public:
  OverlayView overlay() const override {
    OverlayView v;
    v.shown = up;
    v.heading = "Advertisement";
    return v;
  }
  bool overlay_unasked() const override { return unasked; }
  void overlay_button() override {}
  bool up = false;
  bool unasked = true;
};

// The first tap on Claim went to an interstitial that came up while it was being made. With nothing
// typed, a tap that reaches Exchange says "Type an amount".
TEST_F(WindowInput, ATapBegunAsAnInterstitialComesUpReachesTheScreen) {
  TestOverlay overlay;
  window_->set_overlay(&overlay);
  button("exchange", SDL_MOUSEBUTTONDOWN);
  passes(2);
  overlay.up = true;
  passes(2);
  button("exchange", SDL_MOUSEBUTTONUP);
  passes(3);
  EXPECT_EQ(game_.text("exchange_status"), "Type an amount");
}

// A video the player asked for takes the clicks from its first moment.
TEST_F(WindowInput, AnOverlayAskedForTakesEveryClick) {
  TestOverlay overlay;
  overlay.unasked = false;
  overlay.up = true;
  window_->set_overlay(&overlay);
  passes(2);
  click("exchange");
  passes(3);
  EXPECT_EQ(game_.text("exchange_status"), "");
}

TEST_F(WindowInput, ThePreviewFollowsTheTypingWithoutEnter) {
  start_typing_amount();
  text("4");
  passes(10);
  EXPECT_EQ(game_.text("amount"), "4");
  EXPECT_EQ(game_.text("preview"), "1000 $");
  EXPECT_EQ(game_.store().ReadInt("balancedollars"), 0) << "typing alone sells nothing";
}

TEST_F(WindowInput, EnterInTheFieldConfirmsItAndEscapeGoesBack) {
  start_typing_amount();
  text("2");
  key(SDLK_RETURN, SDL_SCANCODE_RETURN);
  passes(10);
  EXPECT_EQ(game_.store().ReadInt("balancedollars"), 500);
  EXPECT_EQ(game_.store().ReadFloat("balance"), 98.0f);
  ASSERT_FALSE(game_.object("transition")->shown());
  key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  passes(3);
  EXPECT_TRUE(game_.object("transition")->shown()) << "the back control leads home";
}

TEST_F(WindowInput, EscapeWhileTypingOnlyLeavesTheField) {
  start_typing_amount();
  text("5");
  passes(3);
  key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
  passes(3);
  EXPECT_FALSE(game_.object("transition")->shown());
  EXPECT_EQ(game_.runtime().current_index(), 21);
}

TEST_F(WindowInput, F11TogglesFullScreenAndCtrlQQuits) {
  ASSERT_FALSE(window_->fullscreen());
  key(SDLK_F11, SDL_SCANCODE_F11);
  passes(2);
  EXPECT_TRUE(window_->fullscreen());
  key(SDLK_F11, SDL_SCANCODE_F11);
  passes(2);
  EXPECT_FALSE(window_->fullscreen());
  key(SDLK_q, SDL_SCANCODE_Q);  // without Ctrl: a key like any other
  EXPECT_TRUE(passes(2));
  key(SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL);
  EXPECT_FALSE(passes(10));
}

TEST_F(WindowInput, AStillScreenIsNotDrawnAgain) {
  const long draws = loop_->draws(), frames = loop_->frames();
  passes(20);
  EXPECT_EQ(loop_->draws(), draws) << "nothing on the screen changed";
  EXPECT_GT(loop_->frames(), frames) << "the logic runs on regardless";
  game_.object("course")->set_text("1 ₿ = 251 $");
  passes(3);
  EXPECT_EQ(loop_->draws(), draws + 1) << "one change, one draw";
}

// The picture stretched to twice its size with bilinear filtering, as a texture scaled up is.
std::vector<unsigned char> stretched_twice(const unsigned char* rgba, int w, int h) {
  std::vector<unsigned char> out(index_of(w) * index_of(h) * 16);
  for (int y = 0; y < 2 * h; ++y) {
    for (int x = 0; x < 2 * w; ++x) {
      // Centres of the output pixels in source pixels.
      const float sx =
          std::clamp((static_cast<float>(x) + 0.5f) / 2 - 0.5f, 0.0f, static_cast<float>(w) - 1.0f);
      const float sy =
          std::clamp((static_cast<float>(y) + 0.5f) / 2 - 0.5f, 0.0f, static_cast<float>(h) - 1.0f);
      const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
      const int x1 = std::min(x0 + 1, w - 1), y1 = std::min(y0 + 1, h - 1);
      const float fx = sx - static_cast<float>(x0), fy = sy - static_cast<float>(y0);
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int px, int py) {
          return rgba[(index_of(py) * index_of(w) + index_of(px)) * 4 + index_of(c)];
        };
        const float top = at(x0, y0) * (1 - fx) + at(x1, y0) * fx;
        const float bottom = at(x0, y1) * (1 - fx) + at(x1, y1) * fx;
        out[(index_of(y) * 2 * index_of(w) + index_of(x)) * 4 + index_of(c)] =
            static_cast<unsigned char>(std::lround(top * (1 - fy) + bottom * fy));
      }
    }
  }
  return out;
}

// Adjacent pixels of the rect whose brightness jumps by more than half the range: the edges of
// text drawn sharp. A picture stretched to twice its size has each edge spread over two pixels,
// each jump half as high, and hardly any left.
long sharp_edges(const unsigned char* rgba, int stride_px, int x0, int y0, int w, int h) {
  long edges = 0;
  auto grey = [&](int x, int y) {
    const unsigned char* p = rgba + (index_of(y) * index_of(stride_px) + index_of(x)) * 4;
    return (p[0] + p[1] + p[2]) / 3;
  };
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x + 1 < x0 + w; ++x)
      if (std::abs(grey(x + 1, y) - grey(x, y)) > 128) ++edges;
  return edges;
}

using Picture = std::unique_ptr<unsigned char, void (*)(void*)>;

Picture load_png(const std::string& path, int& w, int& h) {
  int channels = 0;
  return Picture(stbi_load(path.c_str(), &w, &h, &channels, 4), stbi_image_free);
}

TEST_F(WindowInput, TextIsDrawnAtTheWindowsPixelSize) {
  const auto dir = std::filesystem::path(HOMERIG_SHOTS_DIR);
  std::filesystem::create_directories(dir);
  const std::string at_1x = (dir / "exchange_1x_window.png").string();
  const std::string at_2x = (dir / "exchange_2x_window.png").string();
  const std::string canvas = (dir / "exchange_2x_canvas.png").string();
  ASSERT_FALSE(window_->screenshot_window(game_.runtime(), at_1x));
  SDL_SetWindowSize(window_->sdl_window(), 2 * kCanvasWidth, 2 * kCanvasHeight);
  passes(3);
  settle();
  ASSERT_FALSE(window_->screenshot_window(game_.runtime(), at_2x));
  ASSERT_FALSE(window_->screenshot(game_.runtime(), canvas));
  int w1 = 0, h1 = 0, w2 = 0, h2 = 0, cw = 0, ch = 0;
  const Picture small = load_png(at_1x, w1, h1), big = load_png(at_2x, w2, h2);
  ASSERT_TRUE(small && big && load_png(canvas, cw, ch));
  ASSERT_EQ(w1, kCanvasWidth);
  ASSERT_EQ(w2, 2 * kCanvasWidth) << "the window's drawable";
  EXPECT_EQ(cw, kCanvasWidth) << "screenshots stay at the canvas size";
  const std::vector<unsigned char> stretched = stretched_twice(small.get(), w1, h1);
  // White text: the title, the rate line, the Exchange button's label.
  for (const SDL_Rect r :
       {SDL_Rect{140, 0, 260, 76}, SDL_Rect{40, 270, 460, 50}, SDL_Rect{140, 584, 260, 84}}) {
    const long edges_1x = sharp_edges(small.get(), w1, r.x, r.y, r.w, r.h);
    const long edges_2x = sharp_edges(big.get(), w2, 2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h);
    const long edges_st = sharp_edges(stretched.data(), w2, 2 * r.x, 2 * r.y, 2 * r.w, 2 * r.h);
    ASSERT_GT(edges_1x, 20) << "the text is there at all, at " << r.y;
    EXPECT_GT(edges_2x, edges_1x * 3 / 4) << "as sharp as at the canvas's own size, at " << r.y;
    EXPECT_LT(edges_st * 4, edges_1x) << "the measure tells a stretched picture, at " << r.y;
  }
}

TEST_F(WindowInput, PaintingOnlyWhatChangedLeavesTheSamePictureAsAWholeDraw) {
  const auto dir = std::filesystem::path(HOMERIG_SHOTS_DIR);
  std::filesystem::create_directories(dir);
  struct Step {
    const char* what;
    std::function<void(HeadlessGame&)> change;
  } steps[] = {
      {"a longer text", [](HeadlessGame& g) { g.object("course")->set_text("1 ₿ = 123456 $"); }},
      {"a shorter one", [](HeadlessGame& g) { g.object("course")->set_text("1 ₿ = 7 $"); }},
      {"a card hidden", [](HeadlessGame& g) { g.object("have_card")->set_shown(false); }},
      {"and shown", [](HeadlessGame& g) { g.object("have_card")->set_shown(true); }},
      {"a button moved",
       [](HeadlessGame& g) {
         g.object("exchange")->set_rect({40, 40, 300, 84});
       }},
  };
  for (const Step& step : steps) {
    step.change(game_);
    settle();
    const std::string shown = (dir / "partial_window.png").string();
    const std::string whole = (dir / "partial_canvas.png").string();
    ASSERT_FALSE(window_->screenshot_window(game_.runtime(), shown));
    ASSERT_FALSE(window_->screenshot(game_.runtime(), whole));
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const Picture a = load_png(shown, w1, h1), b = load_png(whole, w2, h2);
    ASSERT_TRUE(a && b);
    ASSERT_EQ(w1, w2);
    ASSERT_EQ(h1, h2);
    long different = 0;
    for (std::size_t i = 0; i < index_of(w1) * index_of(h1) * 4; ++i)
      if (a.get()[i] != b.get()[i]) ++different;
    EXPECT_EQ(different, 0) << "after " << step.what;
  }
}

TEST_F(WindowInput, AWideWindowShowsTheCanvasBetweenBlackBars) {
  SDL_SetWindowSize(window_->sdl_window(), 1600, kCanvasHeight);
  passes(3);
  settle();
  const auto path = (std::filesystem::path(HOMERIG_SHOTS_DIR) / "exchange_wide.png").string();
  ASSERT_FALSE(window_->screenshot_window(game_.runtime(), path));
  int w = 0, h = 0;
  const Picture shot = load_png(path, w, h);
  ASSERT_TRUE(shot);
  ASSERT_EQ(w, 1600);
  auto at = [&](int x, int y) {
    const unsigned char* p = shot.get() + (index_of(y) * index_of(w) + index_of(x)) * 4;
    return p[0] + p[1] + p[2];
  };
  const int left = (1600 - kCanvasWidth) / 2;
  EXPECT_EQ(at(left / 2, 480), 0) << "the bar on the left";
  EXPECT_EQ(at(1600 - left / 2, 480), 0) << "the bar on the right";
  EXPECT_GT(at(left + 5, 900), 0) << "the canvas's own colour just inside its edge";
}

TEST_F(WindowInput, TheWindowShowsTheGamesIcon) {
  const auto icon = x11_window_icon(window_->sdl_window());
  if (!icon) GTEST_SKIP() << "not an X11 window";
  int w = 0, h = 0;
  const Picture png = load_png(std::string(HOMERIG_ASSETS_DIR) + "/images/icon.png", w, h);
  ASSERT_TRUE(png);
  ASSERT_GE(icon->size(), 2u) << "no icon";
  ASSERT_EQ((*icon)[0], static_cast<std::uint32_t>(w));
  ASSERT_EQ((*icon)[1], static_cast<std::uint32_t>(h));
  ASSERT_EQ(icon->size(), 2u + index_of(w) * index_of(h));
  // The coin's centre, as ARGB.
  const std::size_t at = 170 * index_of(w) + 168;
  const unsigned char* p = png.get() + at * 4;
  const std::uint32_t argb =
      (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  EXPECT_EQ((*icon)[2 + at], argb);
}

}  // namespace
}  // namespace homerig
