/*
 * Runs the game for tests over one registry, catalog and store that outlast each session. The
 * constructor fills the registry before restart() builds the first session from it. Screens go
 * into the catalog, while opening, taps, edits and frames go to the current session's runtime.
 */
#include "host/headless_game.h"

#include "host/game_registry.h"

namespace homerig {

HeadlessGame::HeadlessGame() : HeadlessGame(&register_game_components) {}

HeadlessGame::HeadlessGame(void (*registry_setup)(Registry&)) {
  registry_setup(registry);
  restart();
}

HeadlessGame::~HeadlessGame() { session_.reset(); }

std::optional<std::string> HeadlessGame::load(const std::string& screen_json) {
  return catalog.load_text(screen_json, "test screen", registry);
}

std::optional<std::string> HeadlessGame::open(int index) { return runtime().open(index); }

void HeadlessGame::frames(int count, float dt) {
  for (int i = 0; i < count; ++i) {
    // frames(3, 1.0f) runs its frames at 1, 2 and 3 seconds past the starting time.
    clock.advance(dt);
    runtime().frame(dt);
  }
}

std::optional<std::string> HeadlessGame::tap(const std::string& id) { return runtime().tap(id); }

std::optional<std::string> HeadlessGame::type(const std::string& id, const std::string& text) {
  return runtime().edit(id, text);
}

void HeadlessGame::restart() {
  // The old session must end before the next is made, since both use the same store_ and services.
  session_.reset();
  ads.reset();
  session_ =
      std::make_unique<GameSession>(services(), registry, catalog, store_, "test-install-secret");
}

const std::string& HeadlessGame::text(const std::string& id) const {
  // Static because a reference to it is returned.
  static const std::string missing = "<no such object>";
  ScreenObject* o = object(id);
  return o ? o->text() : missing;
}

}  // namespace homerig
