#include "app/window_mode.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "host/assets.h"
#include "host/game_registry.h"
#include "host/game_session.h"
#include "host/profile.h"
#include "platform/curl/curl_http_client.h"
#include "platform/headless/headless_services.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/system_clock.h"
#include "platform/sdl/system_locale.h"
#include "platform/sdl/xdg_browser.h"
#include "platform/settings.h"

namespace homerig {

namespace {

constexpr int kNoDisplay = 3;

// The debug log of a played game goes to stderr, where a player starting from a terminal sees it.
// The game's debug log holds bare server replies ("0") beside its error lines; the prefix tells
// them apart from the program's own messages on the same stream.
class StderrLog final : public DebugLog {
 public:
  void line(std::string_view text) override { std::cerr << "log: " << text << '\n'; }
};

// Draws a script's frames in the window; the player's own input is dropped. A script runs
// frames far faster than a display shows them (`advance 3600` is 216000 frames), so a frame is
// drawn only when the last one has been up for a moment; screenshots always draw.
class WindowScriptDisplay final : public ScriptDisplay {
 public:
  explicit WindowScriptDisplay(GameWindow& window) : window_(window) {}
  void present(Runtime& runtime) override {
    const Uint64 now = SDL_GetTicks64();
    if (drawn_ && now - last_draw_ms_ < kDrawEveryMs) return;
    window_.poll(nullptr);
    window_.draw(runtime, clock_.next(), false);
    last_draw_ms_ = SDL_GetTicks64();
    drawn_ = true;
  }
  std::optional<std::string> screenshot(Runtime& runtime, const std::string& path) override {
    return window_.screenshot(runtime, path);
  }

 private:
  static constexpr Uint64 kDrawEveryMs = 50;
  GameWindow& window_;
  FrameClock clock_;
  Uint64 last_draw_ms_ = 0;
  bool drawn_ = false;
};

std::unique_ptr<GameWindow> open_window() {
  std::string error;
  auto window = GameWindow::open(assets_dir(), error);
  if (!window) {
    std::cerr << "homerig: " << error << "\n"
              << "homerig: the game needs a display; without one, run a script headless with "
                 "--script FILE.hrs\n";
  }
  return window;
}

int play(const ScriptOptions& options, GameWindow& window) {
  Settings settings;
  if (!options.config_path.empty()) {
    if (auto e = settings.load_file(options.config_path)) {
      std::cerr << *e << "\n";
      return 1;
    }
  }
  for (const auto& [name, value] : options.settings) {
    if (!settings.set(name, value)) {
      std::cerr << "unknown setting \"" << name << "\"\n";
      return 1;
    }
  }
  Registry registry;
  register_game_components(registry);
  ScreenCatalog catalog;
  std::vector<std::string> dirs = options.screen_dirs;
  if (dirs.empty()) dirs.push_back(assets_dir() + "/screens");
  for (const std::string& dir : dirs) {
    if (auto e = catalog.load_dir(dir, registry)) {
      std::cerr << *e << "\n";
      return 1;
    }
  }

  const SystemLocale locale;
  const SystemClock clock(locale.decimal_separator() == ',');
  SeededRandom rng(std::random_device{}());
  StderrLog log;
  SdlAudio audio(assets_dir() + "/sounds");
  XdgBrowser browser(settings.get_int("platform_is_iphone") == 1);
  std::unique_ptr<CurlHttpClient> http;
  try {
    http = std::make_unique<CurlHttpClient>();
  } catch (const std::exception& e) {
    std::cerr << "homerig: cannot start the HTTP client: " << e.what() << "\n";
    return 1;
  }
  HostServices services;
  services.context.settings = &settings;
  services.context.clock = &clock;
  services.context.locale = &locale;
  services.context.rng = &rng;
  services.context.log = &log;
  services.context.animator = &window.animator();
  services.context.audio = &audio;
  services.context.browser = &browser;
  services.http = http.get();

  const std::string data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
  std::string error;
  auto session = GameSession::start(services, registry, catalog, data_dir, error);
  if (!session) {
    std::cerr << "homerig: " << error << "\n";
    return 1;
  }
  Runtime& runtime = session->runtime();
  if (auto e = runtime.open(0)) {
    std::cerr << "homerig: " << *e << "\n";
    return 1;
  }
  FrameClock frame_clock;
  std::string reported;
  while (window.poll(&runtime)) {
    const float dt = frame_clock.next();
    runtime.frame(dt);
    window.draw(runtime, dt, true);
    // A screen change to a missing screen leaves the player where they were; say why once.
    if (runtime.last_error() != reported) {
      reported = runtime.last_error();
      if (!reported.empty()) std::cerr << "homerig: " << reported << "\n";
    }
  }
  // The session closes its screens and waits for the store before the services it uses go.
  session.reset();
  return 0;
}

}  // namespace

int run_window(const ScriptOptions& options) {
  auto window = open_window();
  if (!window) return kNoDisplay;
  if (options.script_path.empty()) return play(options, *window);
  WindowScriptDisplay display(*window);
  ScriptOptions with_display = options;
  with_display.display = &display;
  return run_script(with_display);
}

}  // namespace homerig
