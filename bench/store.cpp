// PrefStore costs on the frame thread (reads, writes, a frame's writes and its hand-off) and the
// time a frame takes to become durable in the SQLite profile.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/pref_store.h"
#include "platform/sqlite/sqlite_store_backend.h"

namespace homerig {
namespace {

// Key names shaped like the game's numbered families ("CPU_upgrade_PC12", ...), so hashing costs
// what it costs in play.
std::vector<std::string> make_keys(int count) {
  static const char* const kFamilies[] = {
      "CPU_upgrade_PC",          "Mother_Board_upgrade_PC",      "Power_Supply_upgrade_PC",
      "Graphic_Card_upgrade_PC", "CPU_Upgrade_PC_Cost",          "Mother_Board_Upgrade_PC_Cost",
      "Friend_Score_",           "Power_Supply_upgrade_PC_Cost",
  };
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) {
    keys.push_back(kFamilies[i % 8] + std::to_string(i / 8 + 1));
  }
  return keys;
}

class TempProfile {
 public:
  TempProfile() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "homerig-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) {
      dir_ = pattern;
    }
  }
  ~TempProfile() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::unique_ptr<StoreBackend> open() {
    std::string error;
    return SqliteStoreBackend::open(dir_ / "profile.db", error);
  }

 private:
  std::filesystem::path dir_;
};

// A store holding a played profile's worth of keys of all three types.
void fill(PrefStore& store) {
  for (const std::string& key : make_keys(1000)) {
    store.WriteInt(key, 3);
  }
  store.WriteInt("balancedollars", 125000);
  store.WriteFloat("profit_information", 1234.5678f);
  store.WriteString("name", "Вася_2000");
  store.end_frame();
}

void BM_ReadInt(benchmark::State& state) {
  PrefStore store;
  fill(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ReadInt("Mother_Board_Upgrade_PC_Cost12"));
  }
}
BENCHMARK(BM_ReadInt);

void BM_ReadFloat(benchmark::State& state) {
  PrefStore store;
  fill(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ReadFloat("profit_information"));
  }
}
BENCHMARK(BM_ReadFloat);

void BM_ReadString(benchmark::State& state) {
  PrefStore store;
  fill(store);
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.ReadString("name").size());
  }
}
BENCHMARK(BM_ReadString);

// The same key again within one frame: map update plus batch replacement.
void BM_WriteInt(benchmark::State& state) {
  PrefStore store;
  fill(store);
  std::int32_t value = 0;
  for (auto _ : state) {
    store.WriteInt("balancedollars", ++value);
  }
}
BENCHMARK(BM_WriteInt);

void BM_WriteString(benchmark::State& state) {
  PrefStore store;
  fill(store);
  for (auto _ : state) {
    store.WriteString("name", "Вася_2000");
  }
}
BENCHMARK(BM_WriteString);

// N writes of distinct existing keys and the end of the frame, memory only.
void BM_FrameMemory(benchmark::State& state) {
  const auto keys = make_keys(static_cast<int>(state.range(0)));
  PrefStore store;
  fill(store);
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) {
      store.WriteInt(key, value);
    }
    store.end_frame();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameMemory)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// The same with the SQLite writer behind the store: what the frame thread pays, the commit running
// on the writer thread meanwhile. The queue is drained now and then, outside the timing.
void BM_FrameSqlite(benchmark::State& state) {
  const auto keys = make_keys(static_cast<int>(state.range(0)));
  TempProfile profile;
  PrefStore store(profile.open());
  fill(store);
  store.flush();
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) {
      store.WriteInt(key, value);
    }
    store.end_frame();
    if (value % 256 == 0) {
      state.PauseTiming();
      store.flush();
      state.ResumeTiming();
    }
  }
  store.flush();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameSqlite)->Arg(1)->Arg(10)->Arg(100)->Arg(1000);

// A frame made durable: writes, end_frame and flush, so one SQLite transaction per iteration.
void BM_CommittedFrame(benchmark::State& state) {
  const auto keys = make_keys(static_cast<int>(state.range(0)));
  TempProfile profile;
  PrefStore store(profile.open());
  fill(store);
  store.flush();
  std::int32_t value = 0;
  for (auto _ : state) {
    ++value;
    for (const std::string& key : keys) {
      store.WriteInt(key, value);
    }
    store.flush();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CommittedFrame)->Arg(1)->Arg(10)->Arg(100)->Arg(1000)->UseRealTime();

}  // namespace
}  // namespace homerig
