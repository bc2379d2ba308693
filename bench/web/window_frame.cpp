// One full frame of the home screen of a mining player in the desktop window: a logic step and a
// draw of the whole window, read back so the renderer's work is done. The browser's figure for the
// same frame is bench/web/figures.mjs's (the page's timeFrames), the two side by side in
// docs/web.md. Needs a display (xvfb-run gives one); without one it skips.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "host/assets.h"
#include "host/headless_game.h"
#include "window/game_window.h"

namespace {

void BM_HomeFullFrame(benchmark::State& state) {
  std::string error;
  auto window = homerig::GameWindow::open(homerig::assets_dir(), error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  homerig::HeadlessGame game;
  if (auto e = game.catalog.load_dir(homerig::assets_dir() + "/screens", game.registry)) {
    state.SkipWithError(e->c_str());
    return;
  }
  // The player of the browser's figure: named, one PC mining, dollars and bitcoin to show.
  homerig::PrefStore& store = game.store();
  store.WriteString("name", "neo");
  store.WriteInt("Tutorial", 1);
  store.WriteInt("pc1", 1);
  store.WriteFloat("profitsec", 0.0002f);
  store.WriteFloat("balance", 60.0f);
  store.WriteInt("balancedollars", 39400);
  if (auto e = game.open(4)) {
    state.SkipWithError(e->c_str());
    return;
  }
  homerig::Runtime& runtime = game.runtime();
  SDL_Renderer* renderer = SDL_GetRenderer(window->sdl_window());
  constexpr float kStep = 1.0f / 60.0f;
  for (auto _ : state) {
    runtime.frame(kStep);
    window->advance(runtime, kStep);
    window->repaint_all();
    window->draw(runtime, false);
    std::uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
  }
}
BENCHMARK(BM_HomeFullFrame)->Unit(benchmark::kMillisecond);

}  // namespace
