// main() of the browser game: the same components, screens, translations and rules as the desktop
// game, on the browser host (src/web/): the window's drawing on a canvas, the store in IndexedDB,
// fetch to the server the page came from, the page's keyboard, lifecycle and Back.
//
// Everything lives on the heap: the page's loop takes over once main() returns.
#include <SDL.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>

#include "app/ad_overlay.h"
#include "engine/settings.h"
#include "engine/translation.h"
#include "host/assets.h"
#include "host/game_files.h"
#include "host/game_registry.h"
#include "host/game_session.h"
#include "platform/box2d/box2d_physics.h"
#include "platform/headless/headless_services.h"
#include "platform/os/system_clock.h"
#include "platform/sim_ads/timed_ads.h"
#include "web/browser_calls.h"
#include "web/fetch_http_client.h"
#include "web/indexed_db_store.h"
#include "web/page_loop.h"
#include "web/page_probe.h"
#include "web/page_services.h"
#include "window/game_window.h"
#include "window/sdl_audio.h"
#include "wire/keys.h"

namespace homerig {
namespace {

constexpr int kWelcomeScreen = 1;

struct WebGame {
  GameSettings settings;
  Registry registry;
  ScreenCatalog catalog;
  Translations translations;
  BrowserLocale locale;
  std::unique_ptr<SystemClock> clock;
  SeededRandom rng{std::random_device{}()};
  ConsoleLog log;
  std::unique_ptr<GameWindow> window;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<TabBrowser> browser;
  std::unique_ptr<TimedAds> ads;
  Box2dPhysics physics;
  FetchHttpClient http;
  HostServices services;
  std::unique_ptr<PrefStore> store;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<AdOverlay> overlay;
  std::unique_ptr<PageLoop> loop;
};

WebGame* g_game = nullptr;

std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

// A message on the page's console and in the page itself (index.html shows it), for a game that
// cannot start.
int stop(const std::string& message) {
  std::fprintf(stderr, "homerig: %s\n", message.c_str());
  homerig_game_error(message.c_str());
  return 1;
}

double seconds_now() { return homerig_now_seconds(); }

int start() {
  auto game = std::make_unique<WebGame>();
  WebGame& g = *game;
  if (auto e = load_translations(assets_dir() + "/translations", g.translations)) return stop(*e);
  // The site's settings go through the desktop's config reader, from a file of the page's own.
  const std::string config = "/tmp/settings.json";
  if (FILE* f = std::fopen(config.c_str(), "w")) {
    const std::string json = taken(homerig_settings_json());
    std::fwrite(json.data(), 1, json.size(), f);
    std::fclose(f);
  }
  if (auto e = apply_settings(g.settings, config, {})) return stop(*e);
  g.settings.set(SettingId::ServerBaseUrl, taken(homerig_page_origin()));
  register_game_components(g.registry);
  if (auto e = load_screens(g.catalog, g.registry, {}, false)) return stop(*e);

  std::string error;
  g.window = GameWindow::open(assets_dir(), error);
  if (!g.window) return stop(error);
  g.window->set_translations(&g.translations);
  g.clock = std::make_unique<SystemClock>(g.locale.decimal_separator() == ',');
  g.audio = std::make_unique<SdlAudio>(assets_dir() + "/sounds", &g.log);
  g.browser = std::make_unique<TabBrowser>(g.settings.get_int(SettingId::PlatformIsIphone) == 1);
  TimedAdsOptions ad_options;
  ad_options.seed = std::random_device{}();
  g.ads = std::make_unique<TimedAds>(ad_options, seconds_now);

  g.services.context.settings = &g.settings;
  g.services.context.clock = g.clock.get();
  g.services.context.locale = &g.locale;
  g.services.context.rng = &g.rng;
  g.services.context.log = &g.log;
  g.services.context.animator = &g.window->animator();
  g.services.context.audio = g.audio.get();
  g.services.context.browser = g.browser.get();
  g.services.context.ads = g.ads.get();
  g.services.context.physics = &g.physics;
  g.services.http = &g.http;

  g.store = std::make_unique<PrefStore>(std::make_unique<IndexedDbStore>());
  // The first start speaks the browser's language when the game has it (Russian).
  if (g.store->ReadString(keys::kLanguage).empty() && browser_language().rfind("ru", 0) == 0) {
    g.store->WriteString(keys::kLanguage, "ru");
  }
  g.session = std::make_unique<GameSession>(g.services, g.registry, g.catalog, *g.store,
                                            IndexedDbStore::install_secret());
  g.log.line("-- homerig started in the browser");
  Runtime& runtime = g.session->runtime();
  if (auto e = runtime.open(g.catalog.find(kWelcomeScreen) ? kWelcomeScreen : 0)) return stop(*e);
  g.overlay = std::make_unique<AdOverlay>(*g.ads);
  g.window->set_overlay(g.overlay.get());
  g.loop = std::make_unique<PageLoop>(*g.window, runtime, *g.store, *g.audio);
  homerig_page_setup();
  set_page_probe(&runtime, g.store.get(), g.overlay.get());
  g_game = game.release();
  homerig_started();
  return 0;
}

}  // namespace
}  // namespace homerig

// The page's loop (homerig_web.js) calls this for each pass; the milliseconds until the next, or
// -1 for the next animation frame.
extern "C" EMSCRIPTEN_KEEPALIVE int homerig_pass() {
  return homerig::g_game ? homerig::g_game->loop->pass() : 100;
}

// Returns once the game runs: the page's loop drives it from here on.
int main() { return homerig::start(); }
