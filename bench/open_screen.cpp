// Opening a screen: the live objects and components built from each built-in screen's
// definition, fields set and taps bound. Components' on_open is left out: it is their own work,
// not the runtime's.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "host/headless_game.h"

namespace {

void BM_BuildBuiltInScreens(benchmark::State& state) {
  homerig::HeadlessGame game;
  if (auto e = game.catalog.load_dir(std::string(HOMERIG_ASSETS_DIR) + "/screens", game.registry))
    state.SkipWithError(e->c_str());
  std::vector<std::unique_ptr<homerig::Component>> long_lived;
  const homerig::Context& context = game.runtime().context();
  for (auto _ : state) {
    for (const auto& [index, def] : game.catalog.all()) {
      homerig::LiveScreen screen(def, game.registry, context, long_lived);
      benchmark::DoNotOptimize(screen.roots().data());
    }
  }
  state.counters["screens"] = static_cast<double>(game.catalog.size());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(game.catalog.size()));
}
BENCHMARK(BM_BuildBuiltInScreens);

}  // namespace
