#include "platform/headless/headless_game.h"

#include "ui/game_registry.h"

namespace homerig {

HeadlessGame::HeadlessGame() : HeadlessGame(&register_game_components) {}

HeadlessGame::HeadlessGame(void (*registry_setup)(Registry&)) {
  registry_setup(registry);
  store_ = std::make_unique<PrefStore>();
  build_runtime();
}

HeadlessGame::~HeadlessGame() { runtime_.reset(); }

void HeadlessGame::build_runtime() {
  // The old runtime goes first, because it was given raw pointers to the link and timers replaced
  // below.
  runtime_.reset();
  link_ = std::make_unique<ServerLink>(http, settings, "test-install-secret");
  timers_ = std::make_unique<Timers>();
  Context ctx;
  ctx.store = store_.get();
  ctx.clock = &clock;
  ctx.locale = &locale;
  ctx.rng = &rng;
  ctx.log = &log;
  ctx.settings = &settings;
  ctx.server = link_.get();
  ctx.animator = &animator;
  ctx.audio = &audio;
  ctx.browser = &browser;
  ctx.timers = timers_.get();
  runtime_ = std::make_unique<Runtime>(ctx, registry, catalog, &http);
}

std::optional<std::string> HeadlessGame::load(const std::string& screen_json) {
  return catalog.load_text(screen_json, "test screen", registry);
}

std::optional<std::string> HeadlessGame::open(int index) { return runtime_->open(index); }

void HeadlessGame::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    // The clock moves before the frame runs, so game code sees the new time.
    clock.advance(dt);
    runtime_->frame(dt);
  }
}

std::optional<std::string> HeadlessGame::tap(const std::string& id) { return runtime_->tap(id); }

std::optional<std::string> HeadlessGame::type(const std::string& id, const std::string& text) {
  return runtime_->edit(id, text);
}

void HeadlessGame::restart() { build_runtime(); }

const std::string& HeadlessGame::text(const std::string& id) const {
  // Static, since the caller receives a reference that must outlive this call.
  static const std::string missing = "<no such object>";
  ScreenObject* o = runtime_->find(id);
  return o ? o->text() : missing;
}

}  // namespace homerig
