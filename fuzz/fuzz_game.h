#pragma once
// The game on the headless platform for one fuzz input: an in-memory store and a session over a
// registry and screens that the target builds once per process and keeps. HeadlessGame, made for
// tests, registers every component again each time, which cost more than most inputs' frames.
//
// `registry` and `catalog` must outlive the game.

#include <optional>
#include <string>

#include "host/game_session.h"
#include "host/headless_platform.h"

namespace homerig::fuzz {

class FuzzGame : public HeadlessPlatform {
 public:
  FuzzGame(const Registry& registry, const ScreenCatalog& catalog)
      : session_(services(), registry, catalog, store_, "fuzz-install-secret") {}

  std::optional<std::string> open(int index) { return session_.runtime().open(index); }
  std::optional<std::string> tap(const std::string& id) { return session_.runtime().tap(id); }
  std::optional<std::string> type(const std::string& id, const std::string& text) {
    return session_.runtime().edit(id, text);
  }
  // N frames, each moving the clock on by dt first.
  void frames(int count, float dt) {
    for (int i = 0; i < count; ++i) {
      clock.advance(dt);
      session_.runtime().frame(dt);
    }
  }

 private:
  PrefStore store_;  // before the session, which writes to it until it closes
  GameSession session_;
};

}  // namespace homerig::fuzz
