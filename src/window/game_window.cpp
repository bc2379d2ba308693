#include "window/game_window.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/pref_store.h"
#include "window/font_lookup.h"
#include "window/imgui_backends.h"
#include "window/png_file.h"
#include "window/window_icon.h"
#include "wire/index.h"
#include "wire/keys.h"

namespace homerig {

namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr float kMaxFrameSeconds = 0.25f;
// ImGui's caret is on for 0.8 s and off for 0.4 s; drawing this often keeps the blink in step.
constexpr double kCaretSeconds = 0.2;
constexpr PackedColor kCanvasColor = 0xFF2A1F1Bu;  // #1B1F2A

double seconds_between(Uint64 from, Uint64 to) {
  return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The mouse as ImGui sees it for the next frame, in canvas units. ImGui before 1.87 reads the
// fields; later releases take events, queued after the platform backend's own guess so ours win.
void feed_mouse(ImGuiIO& io, bool inside, float x, float y, bool down) {
  const ImVec2 pos = inside ? ImVec2(x, y) : ImVec2(-FLT_MAX, -FLT_MAX);
#if IMGUI_VERSION_NUM >= 18700
  io.AddMousePosEvent(pos.x, pos.y);
  io.AddMouseButtonEvent(ImGuiMouseButton_Left, down);
#else
  io.MousePos = pos;
  io.MouseDown[0] = down;
#endif
}

}  // namespace

std::unique_ptr<GameWindow> GameWindow::open(const std::string& assets_dir, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("cannot open a window (no display?): ") + SDL_GetError();
    return nullptr;
  }
  // Without a display SDL falls back to drawing off screen; a player would see nothing, so that
  // counts as no display unless SDL_VIDEODRIVER asked for it.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY reach none)";
    return nullptr;
  }
  std::unique_ptr<GameWindow> w(new GameWindow());
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // Where only SDL's software renderer works, X11 takes its pixels directly; through SDL's
  // default, a GL texture, every present would run the software GL on the whole window.
  // The environment still decides when it sets the hint.
  if (driver && SDL_strcmp(driver, "x11") == 0)
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // A phone-shaped window that fits the desktop's usable height.
  int height = kCanvasHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200)
    height = std::min(kCanvasHeight, usable.h - 60);
  const int width = height * kCanvasWidth / kCanvasHeight;
  w->window_ = SDL_CreateWindow("homerig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, kCanvasWidth / 4, kCanvasHeight / 4);
  set_window_icon(w->window_, assets_dir + "/images/icon.png");
  w->renderer_ = SDL_CreateRenderer(
      w->window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  if (!w->renderer_)
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!w->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  w->canvas_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                 kCanvasWidth, kCanvasHeight);
  if (!w->canvas_) {
    error = std::string("cannot make the canvas: ") + SDL_GetError();
    return nullptr;
  }

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  w->imgui_ready_ = true;
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // nothing of the window's layout is worth keeping
  ImGui::StyleColorsDark();
  w->fonts_ = std::make_unique<FontSet>();
  w->fonts_->load(font_candidates(assets_dir + "/fonts/homerig.ttf", "Noto Sans",
                                  std::u32string_view(kGameFontNeeds, std::size(kGameFontNeeds))));
  ImGui_ImplSDL2_InitForSDLRenderer(w->window_);
  HOMERIG_IMGUI_RENDERER(Init)(w->renderer_);
  w->images_ = std::make_unique<ImageCache>(w->renderer_, assets_dir + "/images");
  w->drawer_ = std::make_unique<ScreenDrawer>(*w->fonts_, *w->images_, w->animator_);
  return w;
}

GameWindow::~GameWindow() {
  drawer_.reset();
  images_.reset();
  if (imgui_ready_) {
    HOMERIG_IMGUI_RENDERER(Shutdown)();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  fonts_.reset();
  if (canvas_) SDL_DestroyTexture(canvas_);
  if (frame_) SDL_DestroyTexture(frame_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

CanvasView GameWindow::view() const {
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (SDL_GetRendererOutputSize(renderer_, &pw, &ph) != 0) {
    pw = w;
    ph = h;
  }
  return CanvasView::fit(static_cast<float>(w), static_cast<float>(h), static_cast<float>(pw),
                         static_cast<float>(ph));
}

void GameWindow::watch_screen(Runtime& runtime) {
  const LiveScreen* screen = runtime.screen();
  // A new screen may take the old one's address: the count of openings tells them apart.
  if (screen == last_screen_ && runtime.screens_opened() == seen_openings_) return;
  // Object ids belong to one screen; clips played by the new screen's on_open stay.
  animator_.forget_before_now();
  drawer_->reset();
  fade_left_ = last_screen_ ? kFadeSeconds : 0.0f;
  last_screen_ = screen;
  seen_openings_ = runtime.screens_opened();
  const Context& ctx = runtime.context();
  const std::string language = ctx.store ? ctx.store->ReadString(keys::kLanguage) : std::string();
  reading_ =
      reading_for(translations_, language, ctx.locale ? ctx.locale->decimal_separator() : '.');
  drawer_->set_reading(reading_);
}

double GameWindow::now_seconds() { return seconds_between(0, SDL_GetPerformanceCounter()); }

void GameWindow::watch_overlay() {
  const bool up = overlay_shown();
  grace_.watch(now_seconds(), up, up && overlay_->overlay_unasked());
}

void GameWindow::advance(Runtime& runtime, float dt) {
  // After each step: an interstitial comes up in a step, and its time is that step's.
  watch_overlay();
  watch_screen(runtime);
  animator_.advance(dt);
  fade_left_ = std::max(0.0f, fade_left_ - dt);
}

bool GameWindow::wants_draw(const Runtime& runtime) const {
  if (dirty_ || held_ || drawn_moving_ || fade_left_ > 0.0f || animator_.animating()) return true;
  // An ad's countdown or progress moves while it is up, and its going must be painted over.
  if (overlay_shown() || drawn_overlay_) return true;
  if (runtime.screen() != last_screen_) return true;
  if (!drawer_->typing_in().empty() &&
      seconds_between(last_draw_, SDL_GetPerformanceCounter()) >= kCaretSeconds)
    return true;
  return signature_.differs(runtime.screens_opened(),
                            runtime.screen() ? &runtime.screen()->roots() : nullptr);
}

ImDrawData* GameWindow::build_frame(Runtime& runtime, bool with_fade) {
  watch_screen(runtime);
  HOMERIG_IMGUI_RENDERER(NewFrame)();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // ImGui works in canvas units; place_on_target() maps its frame onto the pixels afterwards.
  io.DisplaySize = ImVec2(kCanvasWidth, kCanvasHeight);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  io.FontGlobalScale = 1.0f / fonts_->baked_scale();
  feed_mouse(io, mouse_.inside, mouse_.x, mouse_.y, mouse_.down || mouse_.clicked);
  mouse_.clicked = false;
  ImGui::NewFrame();
  ImGui::GetBackgroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(kCanvasWidth, kCanvasHeight),
                                                kCanvasColor);
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(kCanvasWidth, kCanvasHeight));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("canvas", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBackground |
                   ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
  if (runtime.screen()) drawer_->draw(*runtime.screen(), taps_.pressed());
  ImGui::End();
  ImGui::PopStyleVar(2);
  if (overlay_) draw_overlay(overlay_->overlay(), *fonts_, reading_);
  if (with_fade && fade_left_ > 0.0f) {
    const auto a = static_cast<unsigned>(255.0f * fade_left_ / kFadeSeconds);
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(kCanvasWidth, kCanvasHeight),
                                                  a << 24);
  }
  ImGui::Render();
  unread_keys_ = false;
  return ImGui::GetDrawData();
}

void GameWindow::paint(ImDrawData* data, const Letterbox& to_pixels, float target_w, float target_h,
                       const Damage& only) {
  place_on_target(*data, to_pixels, target_w, target_h, only);
  HOMERIG_IMGUI_RENDERER(RenderDrawData)(data);
}

void GameWindow::present(Runtime& runtime, bool interactive, std::vector<std::uint8_t>* pixels,
                         int* w, int* h) {
  const CanvasView v = view();
  // The atlas may change only between ImGui frames.
  if (fonts_->bake_for(v.pixels.scale)) {
    HOMERIG_IMGUI_RENDERER(DestroyFontsTexture)();
    damage_.forget();
  }
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  if (!frame_ || out_w != frame_w_ || out_h != frame_h_) {
    if (frame_) SDL_DestroyTexture(frame_);
    frame_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                               std::max(1, out_w), std::max(1, out_h));
    if (frame_) SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE);
    frame_w_ = out_w;
    frame_h_ = out_h;
    damage_.forget();
  }
  if (runtime.screens_opened() != drawn_opened_) damage_.forget();
  drawn_opened_ = runtime.screens_opened();

  // Without a frame texture (a renderer without targets) every draw paints the whole window.
  SDL_SetRenderTarget(renderer_, frame_);
  ImDrawData* data = build_frame(runtime, true);
  Damage damage = damage_.take(drawer_->inks());
  // The fade covers everything, and its last step must be painted over as well.
  const bool fading = fade_left_ > 0.0f;
  // The overlay is no object of the screen: while it is up, and once as it goes, all is painted.
  const bool overlaid = overlay_shown();
  if (fading || faded_ || overlaid || drawn_overlay_ || !frame_) damage.all = true;
  faded_ = fading;
  drawn_overlay_ = overlaid;
  if (damage.all) {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
    SDL_RenderClear(renderer_);
  }
  if (!damage.empty())
    paint(data, v.pixels, static_cast<float>(out_w), static_cast<float>(out_h), damage);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (!damage.empty() || repaint_ || pixels) {
    if (frame_) SDL_RenderCopy(renderer_, frame_, nullptr, nullptr);
    if (pixels) {
      pixels->assign(index_of(out_w) * index_of(out_h) * 4, 0);
      if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels->data(),
                               out_w * 4) != 0)
        pixels->clear();
      *w = out_w;
      *h = out_h;
    }
    SDL_RenderPresent(renderer_);
    repaint_ = false;
  }

  signature_.take(runtime.screens_opened(),
                  runtime.screen() ? &runtime.screen()->roots() : nullptr);
  dirty_ = false;
  drawn_moving_ = fade_left_ > 0.0f || animator_.animating();
  last_draw_ = SDL_GetPerformanceCounter();

  auto edits = drawer_->take_edits();
  if (interactive)
    for (const auto& [id, text] : edits)
      if (runtime.find(id)) (void)runtime.edit(id, text);
}

void GameWindow::draw(Runtime& runtime, bool interactive) {
  present(runtime, interactive, nullptr, nullptr, nullptr);
}

std::optional<std::string> GameWindow::screenshot(Runtime& runtime, const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // Drawn with the glyphs baked for the window, so taking a picture never rebuilds the atlas.
  SDL_SetRenderTarget(renderer_, canvas_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  paint(build_frame(runtime, false), Letterbox{}, kCanvasWidth, kCanvasHeight);
  (void)drawer_->take_edits();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * 4);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                        kCanvasWidth * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  // The window keeps its last frame; the next draw compares with that one still.
  dirty_ = true;
  if (read != 0) return std::string("screenshot: cannot read the canvas: ") + SDL_GetError();
  return write_png(path, kCanvasWidth, kCanvasHeight, pixels);
}

std::optional<std::string> GameWindow::screenshot_window(Runtime& runtime,
                                                         const std::string& path) {
  std::vector<std::uint8_t> pixels;
  int w = 0, h = 0;
  present(runtime, false, &pixels, &w, &h);
  if (pixels.empty()) return std::string("screenshot: cannot read the window: ") + SDL_GetError();
  return write_png(path, w, h, pixels);
}

float FrameClock::next() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt =
      static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = now;
  return static_cast<float>(std::min(dt, static_cast<double>(kMaxFrameSeconds)));
}

}  // namespace homerig
