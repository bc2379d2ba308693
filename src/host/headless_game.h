#pragma once
// The whole game on the headless platform with an in-memory store, for component tests:
//
//   HeadlessGame game;
//   game.load(R"({"index": 1, "name": "t", "objects": [...], "components": [...]})");
//   game.open(1);
//   game.frames(3, 1.0f);
//   EXPECT_EQ(game.store().ReadFloat("balance"), 3.0f);
//
// Every service is a public member so a test can set the clock, script the server or read the log.

#include <memory>
#include <optional>
#include <string>

#include "host/game_session.h"
#include "host/headless_platform.h"

namespace homerig {

class HeadlessGame : public HeadlessPlatform {
 public:
  // Registers every game component unless `registry_setup` is given, which then registers what
  // the test needs.
  HeadlessGame();
  explicit HeadlessGame(void (*registry_setup)(Registry&));
  ~HeadlessGame();

  // Loads screen JSON; fails the calling test through the returned error text.
  std::optional<std::string> load(const std::string& screen_json);
  std::optional<std::string> open(int index);
  // N frames, each moving the clock on by dt first.
  void frames(int count, float dt);
  std::optional<std::string> tap(const std::string& id);
  std::optional<std::string> type(const std::string& id, const std::string& text);
  // Closes the runtime and starts a new one over the same store (as a restart keeps the disk),
  // with fresh ad networks.
  void restart();

  ScreenObject* object(const std::string& id) const { return session_->runtime().find(id); }
  const std::string& text(const std::string& id) const;
  PrefStore& store() { return store_; }
  Runtime& runtime() { return session_->runtime(); }

  Registry registry;
  ScreenCatalog catalog;

 private:
  PrefStore store_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace homerig
