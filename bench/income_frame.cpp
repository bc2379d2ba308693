// One frame of a screen holding every income component: the tick countdown, three displays, the
// running balance, the PC screen's pop-ups, the promo field.
#include <benchmark/benchmark.h>

#include "host/headless_game.h"

namespace {

// Fields refer to objects by their id, so an object renamed here must be renamed in the components
// too. Both Balance entries share one type but write to different texts, and the second also sets
// checker.
constexpr const char* kScreen = R"({"index": 1, "name": "all income", "objects": [
  {"id": "b", "kind": "text"}, {"id": "b2", "kind": "text"}, {"id": "d", "kind": "text"},
  {"id": "r", "kind": "text"}, {"id": "t", "kind": "text"}, {"id": "field", "kind": "input"},
  {"id": "cl", "kind": "text"}, {"id": "cr", "kind": "text"}, {"id": "m1", "kind": "image"},
  {"id": "l1", "kind": "text"}, {"id": "l2", "kind": "text"}],
 "components": [
  {"id": "starts", "type": "Starts"}, {"id": "away", "type": "Away_profit"},
  {"id": "profit", "type": "Profit"},
  {"id": "bal", "type": "Balance", "fields": {"Text": "b"}},
  {"id": "bal2", "type": "Balance", "fields": {"Text": "b2", "checker": 2}},
  {"id": "dol", "type": "Balance_Dollars", "fields": {"Text": "d"}},
  {"id": "rate", "type": "ProfitSecShow", "fields": {"Text": "r"}},
  {"id": "tap", "type": "ProfitShow", "fields": {"Text": "t"}},
  {"id": "promo", "type": "CheckPomocode", "fields": {"Field": "field"}},
  {"id": "pc", "type": "Aimation_Manager_Text", "fields": {"CoinLeft": "cl", "CoinRight": "cr",
     "Model1": ["m1"], "Lines": ["l1", "l2"]}}]})";

void BM_IncomeScreenFrame(benchmark::State& state) {
  homerig::HeadlessGame game;
  if (auto e = game.load(kScreen)) state.SkipWithError(e->c_str());
  // The store is filled before open, so that components reading it as the screen opens already
  // find these values.
  game.store().WriteInt("pc1", 1);
  game.store().WriteInt("fan_timer", 7200);
  game.store().WriteFloat("profitsec", 0.25f);
  game.store().WriteFloat("balance", 12345.678f);
  game.open(1);
  for (auto _ : state) {
    // Clock and frame move by the same sixtieth of a second, so sixty iterations make one second
    // of play. Work done once a second lands in about one iteration of sixty and is averaged over
    // them.
    game.clock.advance(1.0 / 60.0);
    game.runtime().frame(1.0f / 60.0f);
  }
}
BENCHMARK(BM_IncomeScreenFrame);

}  // namespace
