/*
 * Runs the frame of the game: SDL events become taps on the runtime, the open screen is drawn
 * through ImGui into a canvas texture of fixed size, and that texture is scaled into the window.
 * draw and screenshot both go through render; the first can pass finished text edits on to the
 * runtime, the second drops them and reads the canvas back. open builds the parts in order of
 * dependency, and the destructor takes them down again, including after an open that stopped
 * halfway.
 */
#include "platform/sdl/game_window.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/imgui_backends.h"
#include "platform/sdl/png_file.h"

namespace homerig {

namespace {

constexpr float kFadeSeconds = 0.25f;
constexpr float kMaxFrameSeconds = 0.25f;
constexpr Uint8 kCanvasColor[3] = {0x1B, 0x1F, 0x2A};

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
    // No GameWindow exists yet whose destructor would quit the subsystems, so this path does it
    // itself.
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    error = "no display to open a window on (DISPLAY and WAYLAND_DISPLAY reach none)";
    return nullptr;
  }
  // From here on an early return destroys w, and its destructor releases whatever has been made so
  // far.
  std::unique_ptr<GameWindow> w(new GameWindow());
  // SDL reads this hint when a texture is created, so it has to be set before the canvas is made.
  // "1" asks for linear filtering, which smooths the scaled canvas.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // A phone-shaped window that fits the desktop's usable height.
  int height = kCanvasHeight;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 200)
    height = std::min(kCanvasHeight, usable.h - 60);
  // Multiplying before dividing keeps the canvas's shape in whole numbers: a usable height of 800
  // gives a window 740 high and 740 * 540 / 960 = 416 wide.
  const int width = height * kCanvasWidth / kCanvasHeight;
  w->window_ = SDL_CreateWindow("homerig", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  SDL_SetWindowMinimumSize(w->window_, kCanvasWidth / 4, kCanvasHeight / 4);
  w->renderer_ = SDL_CreateRenderer(
      w->window_, -1,
      SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
  // The software fallback still needs render targets, because the canvas is one.
  if (!w->renderer_)
    w->renderer_ =
        SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!w->renderer_) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // Asks the renderer what it really got, as the fallback does not request vertical sync. If the
  // query fails, vsync_ stays false and draw paces the loop by sleeping.
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(w->renderer_, &info) == 0)
    w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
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
  w->fonts_->load({assets_dir + "/fonts/homerig.ttf",
                   "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
                   "/usr/share/fonts/truetype/noto/NotoSans-Medium.ttf"});
  ImGui_ImplSDL2_InitForSDLRenderer(w->window_);
  HOMERIG_IMGUI_RENDERER(Init)(w->renderer_);
  w->images_ = std::make_unique<ImageCache>(w->renderer_, assets_dir + "/images");
  w->drawer_ = std::make_unique<ScreenDrawer>(*w->fonts_, *w->images_, w->animator_);
  return w;
}

// The drawer refers to the fonts and images, so it goes first, and the image cache goes while its
// renderer still exists. imgui_ready_ is false when open failed before the ImGui context was made;
// there are no backends to shut down then.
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
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Measured in window units, as mouse events are. On a high-DPI display the renderer's output can
// have more pixels than that, so render fits its final copy to the output size separately.
Letterbox GameWindow::window_box() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return Letterbox::fit(kCanvasWidth, kCanvasHeight, static_cast<float>(w), static_cast<float>(h));
}

bool GameWindow::poll(Runtime* runtime) {
  bool open = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // ImGui gets each event, even when there is no runtime and the handling below is skipped.
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_QUIT) open = false;
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE &&
        e.window.windowID == SDL_GetWindowID(window_))
      open = false;
    // The screen is asked for afresh on each event, so a tap that changes it leaves no stale
    // pointer for the events still queued.
    if (!runtime || !runtime->screen()) continue;
    // A held key counts as one tap, and while a text field takes typing the keys are not
    // shortcuts. Names are compared in lower case, so SDL's "Return" is looked up as "return".
    if (e.type == SDL_KEYDOWN && !e.key.repeat && !ImGui::GetIO().WantTextInput) {
      std::string name = SDL_GetKeyName(e.key.keysym.sym);
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ScreenObject* o = key_target(runtime->screen()->roots(), name))
        (void)runtime->tap(o->id());
    }
    if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) &&
        e.button.button == SDL_BUTTON_LEFT) {
      const Letterbox box = window_box();
      const float x = box.to_canvas_x(static_cast<float>(e.button.x));
      const float y = box.to_canvas_y(static_cast<float>(e.button.y));
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        taps_.press(runtime->screen()->roots(), x, y);
      } else if (auto id = taps_.release(runtime->screen()->roots(), x, y)) {
        // The target was found on the open screen just now, so the tap cannot be refused.
        (void)runtime->tap(*id);
      }
    }
  }
  return open;
}

void GameWindow::watch_screen(Runtime& runtime) {
  const LiveScreen* screen = runtime.screen();
  if (screen == last_screen_) return;
  // Object ids belong to one screen; clips played by the new screen's on_open stay.
  animator_.forget_before_now();
  drawer_->reset();
  // With no screen before it, the first one appears at once instead of fading in.
  fade_left_ = last_screen_ ? kFadeSeconds : 0.0f;
  last_screen_ = screen;
}

void GameWindow::render(Runtime& runtime, float dt, bool with_fade) {
  watch_screen(runtime);
  animator_.advance(dt);
  fade_left_ = std::max(0.0f, fade_left_ - dt);

  HOMERIG_IMGUI_RENDERER(NewFrame)();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  // ImGui works in canvas units: the backend reported the window's size and mouse position.
  const Letterbox box = window_box();
  // Must come after the backend's NewFrame, which writes the window's size here, and before
  // ImGui::NewFrame, which reads it.
  io.DisplaySize = ImVec2(kCanvasWidth, kCanvasHeight);
  io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
  // ImGui marks an absent mouse with -FLT_MAX, which must not be run through the mapping.
  if (io.MousePos.x > -FLT_MAX / 2)
    io.MousePos = ImVec2(box.to_canvas_x(io.MousePos.x), box.to_canvas_y(io.MousePos.y));
  ImGui::NewFrame();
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
  if (with_fade && fade_left_ > 0.0f) {
    // The opacity falls with the time left: 0.125 s of 0.25 s gives 127. Shifted into the top byte
    // with the other bytes zero, it is a black of that alpha.
    const auto a = static_cast<unsigned>(255.0f * fade_left_ / kFadeSeconds);
    ImGui::GetForegroundDrawList()->AddRectFilled(ImVec2(0, 0), ImVec2(kCanvasWidth, kCanvasHeight),
                                                  a << 24);
  }
  ImGui::Render();

  // First pass: the ImGui output goes into the canvas, whose pixels remain there for screenshot to
  // read.
  SDL_SetRenderTarget(renderer_, canvas_);
  SDL_SetRenderDrawColor(renderer_, kCanvasColor[0], kCanvasColor[1], kCanvasColor[2], 0xFF);
  SDL_RenderClear(renderer_);
  HOMERIG_IMGUI_RENDERER(RenderDrawData)(ImGui::GetDrawData());
  // Second pass: the target is the window again. Clearing all of it to black is what paints the
  // bars around the copied canvas.
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0xFF);
  SDL_RenderClear(renderer_);
  int out_w = 0, out_h = 0;
  SDL_GetRendererOutputSize(renderer_, &out_w, &out_h);
  const Letterbox out = Letterbox::fit(kCanvasWidth, kCanvasHeight, static_cast<float>(out_w),
                                       static_cast<float>(out_h));
  const SDL_Rect dst{static_cast<int>(out.offset_x), static_cast<int>(out.offset_y),
                     static_cast<int>(kCanvasWidth * out.scale),
                     static_cast<int>(kCanvasHeight * out.scale)};
  SDL_RenderCopy(renderer_, canvas_, nullptr, &dst);
  SDL_RenderPresent(renderer_);
}

void GameWindow::draw(Runtime& runtime, float dt, bool interactive) {
  const Uint64 start = SDL_GetPerformanceCounter();
  render(runtime, dt, true);
  // Taken whether or not the frame is interactive, so edits made while input is ignored do not
  // reach the runtime later.
  auto edits = drawer_->take_edits();
  // Each id is looked up right before its edit, so one whose object is gone by then is skipped.
  if (interactive)
    for (const auto& [id, text] : edits)
      if (runtime.find(id)) (void)runtime.edit(id, text);
  if (interactive && !vsync_) {
    const double spent = static_cast<double>(SDL_GetPerformanceCounter() - start) /
                         static_cast<double>(SDL_GetPerformanceFrequency());
    // Sleeps for the rest of a 60 Hz frame, in whole milliseconds: 5 ms of work leaves 11.67, so
    // the delay is 11.
    if (spent < 1.0 / 60.0) SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
  }
}

std::optional<std::string> GameWindow::screenshot(Runtime& runtime, const std::string& path) {
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  // A step of zero uses up none of the fade, so taking a screenshot does not shorten it for the
  // next draw.
  render(runtime, 0.0f, false);
  (void)drawer_->take_edits();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kCanvasWidth) * kCanvasHeight * 4);
  // render left the window as the target, and SDL reads pixels from the current target, so the
  // canvas is selected again and then released, even when the read fails.
  SDL_SetRenderTarget(renderer_, canvas_);
  const int read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                                        kCanvasWidth * 4);
  SDL_SetRenderTarget(renderer_, nullptr);
  if (read != 0) return std::string("screenshot: cannot read the canvas: ") + SDL_GetError();
  return write_png(path, kCanvasWidth, kCanvasHeight, pixels);
}

// last_ moves to the present even when the result is clamped, so the excess is dropped and not
// carried over: after a stall of 2 s this returns 0.25, and the next call measures only from here.
float FrameClock::next() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt =
      static_cast<double>(now - last_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ = now;
  return static_cast<float>(std::min(dt, static_cast<double>(kMaxFrameSeconds)));
}

}  // namespace homerig
