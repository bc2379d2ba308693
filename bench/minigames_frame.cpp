// A frame of the mini-games on their built-in screens: the flying game with its figure and ten live
// pipe pairs (each with its own component, the world's physics step and its contacts included),
// and the tap-sequence game's ten instances during a level.
#include <benchmark/benchmark.h>

#include <string>

#include "host/headless_game.h"
#include "minigames/flying.h"

namespace {

constexpr int kFlying = 50;
constexpr int kMemory = 52;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPipes = 10;
// The spawner adds a pair every 2 s: the screen opens again before the first one comes, so
// every frame measured has exactly the ten pairs.
constexpr int kFramesPerOpening = 110;

// The screens' uploads go out every second or so: each gets its reply at the next frame, as from a
// server that keeps up, so no flow is left waiting.
class Server {
 public:
  void answer(homerig::HeadlessGame& game) {
    const auto& sent = game.http.sent();
    for (; answered_ < sent.size(); ++answered_) game.http.reply(sent[answered_].path, "1");
  }

 private:
  std::size_t answered_ = 0;
};

bool load_built_in(homerig::HeadlessGame& game, benchmark::State& state) {
  if (auto e = game.catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game.registry)) {
    state.SkipWithError(e->c_str());
    return false;
  }
  return true;
}

// The flying screen opened with its first pair, and nine more spread across the screen (some
// pass through the figure, as they do in play).
void open_with_ten_pipes(homerig::HeadlessGame& game) {
  game.open(kFlying);
  homerig::LiveScreen& screen = *game.runtime().screen();
  const auto& spawner = *static_cast<homerig::Game_*>(screen.component("game"));
  for (int i = 1; i < kPipes; ++i)
    screen.bodies().spawn(spawner.pipes.get(), {4.5f - 0.9f * static_cast<float>(i), 0.0f});
}

void BM_FlyingFrame(benchmark::State& state) {
  homerig::HeadlessGame game;
  if (!load_built_in(game, state)) return;
  game.store().WriteFloat("profitsec", 0.5f);
  open_with_ten_pipes(game);
  Server server;
  int frame = 0;
  std::size_t copies = 0;
  for (auto _ : state) {
    if (++frame == kFramesPerOpening) {
      state.PauseTiming();
      open_with_ten_pipes(game);
      frame = 1;
      state.ResumeTiming();
    }
    if (frame % 20 == 0) game.tap("flap");
    game.frames(1, kFrame);
    server.answer(game);
    copies += game.runtime().screen()->bodies().live_copies();
  }
  state.counters["pipes"] =
      benchmark::Counter(static_cast<double>(copies), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FlyingFrame);

void BM_TapSequenceFrame(benchmark::State& state) {
  homerig::HeadlessGame game;
  if (!load_built_in(game, state)) return;
  game.open(kMemory);
  game.tap("play");
  Server server;
  for (auto _ : state) {
    game.frames(1, kFrame);
    server.answer(game);
  }
}
BENCHMARK(BM_TapSequenceFrame);

}  // namespace
