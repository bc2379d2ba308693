#include "app/window_mode.h"

#include <SDL.h>

#include <iostream>
#include <memory>
#include <random>

#include "app/ad_overlay.h"
#include "engine/settings.h"
#include "engine/translation.h"
#include "host/assets.h"
#include "host/file_log.h"
#include "host/game_files.h"
#include "host/game_registry.h"
#include "host/game_session.h"
#include "host/profile.h"
#include "platform/box2d/box2d_physics.h"
#include "platform/curl/curl_http_client.h"
#include "platform/headless/headless_services.h"
#include "platform/os/system_clock.h"
#include "platform/os/system_locale.h"
#include "platform/os/xdg_browser.h"
#include "platform/sim_ads/timed_ads.h"
#include "window/game_window.h"
#include "window/play_loop.h"
#include "window/sdl_audio.h"
#include "wire/keys.h"

namespace homerig {

namespace {

constexpr int kNoDisplay = 3;
constexpr int kWelcomeScreen = 1;

// `--log -`: the debug log on stderr, for a developer watching the terminal. The game's debug log
// holds bare server replies ("0") beside its error lines; the prefix tells them apart from the
// program's own messages on the same stream.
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
    window_.advance(runtime, clock_.next());
    window_.draw(runtime, false);
    last_draw_ms_ = SDL_GetTicks64();
    drawn_ = true;
  }
  std::optional<std::string> screenshot(Runtime& runtime, const std::string& path) override {
    return window_.screenshot(runtime, path);
  }
  void show_ads(AdsOnScreen& ads) override {
    overlay_ = std::make_unique<AdOverlay>(ads);
    window_.set_overlay(overlay_.get());
  }

 private:
  std::unique_ptr<AdOverlay> overlay_;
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

int play(const ScriptOptions& options, GameWindow& window, const Translations& translations) {
  GameSettings settings;
  if (auto e = apply_settings(settings, config_to_read(options.config_path), options.settings)) {
    std::cerr << *e << "\n";
    return 1;
  }
  Registry registry;
  register_game_components(registry);
  ScreenCatalog catalog;
  if (auto e = load_screens(catalog, registry, options.screen_dirs, false)) {
    std::cerr << *e << "\n";
    return 1;
  }

  const SystemLocale locale;
  const SystemClock clock(locale.decimal_separator() == ',');
  SeededRandom rng(std::random_device{}());
  StderrLog stderr_log;
  std::unique_ptr<FileLog> file_log;
  DebugLog* log = &stderr_log;
  if (options.log_path != "-") {
    const std::string path = options.log_path.empty() ? default_log_path() : options.log_path;
    std::string error;
    file_log = FileLog::open(path, error);
    if (!file_log) {
      std::cerr << "homerig: " << error << "\n";
      return 1;
    }
    log = file_log.get();
  }
  SdlAudio audio(assets_dir() + "/sounds", log);
  XdgBrowser browser(settings.get_int(SettingId::PlatformIsIphone) == 1);
  TimedAdsOptions ad_options;
  ad_options.failure_share = options.ad_load_failure_share;
  ad_options.seed = std::random_device{}();
  TimedAds ads(ad_options, [] {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
  });
  Box2dPhysics physics;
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
  services.context.log = log;
  services.context.animator = &window.animator();
  services.context.audio = &audio;
  services.context.browser = &browser;
  services.context.ads = &ads;
  services.context.physics = &physics;
  services.http = http.get();

  const std::string data_dir = options.data_dir.empty() ? default_data_dir() : options.data_dir;
  std::string error;
  auto session = GameSession::start(services, registry, catalog, data_dir, error);
  if (!session) {
    std::cerr << "homerig: " << error << "\n";
    return 1;
  }
  // Games on the same log append to it; this line tells them apart.
  log->line("-- homerig started on the profile " + data_dir);
  // A first start speaks the player's language, when the game has it; the settings screen
  // changes it from then on.
  if (session->store().ReadString(keys::kLanguage).empty()) {
    const std::string language = first_available_language(environment_languages(), translations);
    if (!language.empty()) session->store().WriteString(keys::kLanguage, language);
  }
  Runtime& runtime = session->runtime();
  // The welcome (the tour at the first launch, then the start-up the player chose), or the start
  // screen for a set of screens without one.
  if (auto e = runtime.open(catalog.find(kWelcomeScreen) ? kWelcomeScreen : 0)) {
    std::cerr << "homerig: " << *e << "\n";
    return 1;
  }
  AdOverlay overlay(ads);
  window.set_overlay(&overlay);
  PlayLoop loop(window, runtime);
  std::string reported;
  while (loop.pass()) {
    // A screen change to a missing screen leaves the player where they were; say why once.
    if (runtime.last_error() != reported) {
      reported = runtime.last_error();
      if (!reported.empty()) std::cerr << "homerig: " << reported << "\n";
    }
  }
  // The session closes its screens and waits for the store before the services it uses go.
  session.reset();
  window.set_overlay(nullptr);
  return 0;
}

}  // namespace

int run_window(const ScriptOptions& options) {
  // A catalogue a translator broke stops the game with its file and line, before any window.
  Translations translations;
  if (auto e = load_translations(assets_dir() + "/translations", translations)) {
    std::cerr << "homerig: " << *e << "\n";
    return 1;
  }
  auto window = open_window();
  if (!window) return kNoDisplay;
  window->set_translations(&translations);
  if (options.script_path.empty()) return play(options, *window, translations);
  WindowScriptDisplay display(*window);
  ScriptOptions with_display = options;
  with_display.display = &display;
  const int status = run_script(with_display);
  // The script's ad networks have gone with it.
  window->set_overlay(nullptr);
  return status;
}

}  // namespace homerig
