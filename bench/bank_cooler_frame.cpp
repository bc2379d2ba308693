// One frame of a screen holding the bank and the cooler with their labels, the fill bar and the
// balance and rate displays, a house and a PC owned and owing. At 60 frames a second both ticks
// run once in sixty frames; the second benchmark makes every frame a tick of both. The clock
// stands still: a long run would otherwise pass a whole day, charge it and take the house, and
// the frames measured would no longer be alike.
#include <benchmark/benchmark.h>

#include "host/headless_game.h"

namespace {

constexpr const char* kScreen = R"({"index": 1, "name": "bank and cooler", "objects": [
  {"id": "house_debt", "kind": "text"}, {"id": "pc_debt", "kind": "text"},
  {"id": "pay_house", "kind": "button", "on_tap": "bank.PayForHouse"},
  {"id": "pay_pc", "kind": "button", "on_tap": "bank.PayForPC"},
  {"id": "panel", "kind": "panel"},
  {"id": "fan_bar", "kind": "bar"}, {"id": "fan_left", "kind": "text"}, {"id": "fan_price", "kind": "text"},
  {"id": "restart", "kind": "button", "on_tap": "fan.Click"},
  {"id": "dollars", "kind": "text"}, {"id": "rate", "kind": "text"}],
 "components": [
  {"id": "bank", "type": "Bank", "fields": {"Information": "house_debt", "Information_PC": "pc_debt", "Scene": 2}},
  {"id": "bank_open", "type": "Bank_Animation", "fields": {"Object": "panel"}},
  {"id": "fan", "type": "Cooler", "fields": {"Scene": 2, "bar": "fan_bar", "Text": "fan_price",
     "Information": "fan_left"}},
  {"id": "dollars_show", "type": "Balance_Dollars", "fields": {"Text": "dollars"}},
  {"id": "rate_show", "type": "ProfitSecShow", "fields": {"Text": "rate"}}]})";

// A tier 7 PC in the first house, both debts at two unpaid days, stamped now; the cooler running.
void set_up(homerig::HeadlessGame& game, benchmark::State& state) {
  if (auto e = game.load(kScreen)) state.SkipWithError(e->c_str());
  game.clock.set(homerig::CivilTime{2026, 3, 1, 10, 0, 0, 0});
  homerig::PrefStore& st = game.store();
  const std::int32_t now = 157543200;
  st.WriteInt("pc1", 1);
  st.WriteInt("pc7", 1);
  st.WriteInt("house1", 1);
  st.WriteInt("balancedollars", 123456);
  st.WriteFloat("profitsec", 0.021f);
  st.WriteInt("fan_timer", 1 << 30);  // never over while the benchmark runs
  st.WriteInt("time1", now);
  st.WriteInt("pc_time", now);
  st.WriteInt("house_time", now);
  st.WriteInt("Check_PC", 2);
  st.WriteInt("debit_pc", 832);
  st.WriteInt("Check_House", 2);
  st.WriteInt("debit_house", 1120);
  if (auto e = game.open(1)) state.SkipWithError(e->c_str());
}

// The frames measured were alike only if nothing was charged or stopped meanwhile.
void check_unchanged(homerig::HeadlessGame& game, benchmark::State& state) {
  const homerig::PrefStore& st = game.store();
  if (st.ReadInt("Check_PC") != 2 || st.ReadInt("Check_House") != 2 || st.ReadInt("house1") != 1 ||
      st.ReadFloat("profitsec") != 0.021f)
    state.SkipWithError("the debts or the rate changed during the run");
}

void BM_BankCoolerFrame(benchmark::State& state) {
  homerig::HeadlessGame game;
  set_up(game, state);
  for (auto _ : state) game.runtime().frame(1.0f / 60.0f);
  check_unchanged(game, state);
}
BENCHMARK(BM_BankCoolerFrame);

void BM_BankCoolerTickEveryFrame(benchmark::State& state) {
  homerig::HeadlessGame game;
  set_up(game, state);
  for (auto _ : state) game.runtime().frame(1.0f);
  check_unchanged(game, state);
}
BENCHMARK(BM_BankCoolerTickEveryFrame);

}  // namespace
