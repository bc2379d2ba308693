// The leaderboard's four reads, each as the server runs it (one read transaction through the
// storage interface), at 10 000, 100 000 and 1 000 000 named players: a player's place, the rows
// at places 1 to 5, the distance to the next place up, and a friend's place. Each database is
// filled once by one SQL statement and then opened as the server opens it, which loads the
// index of places.
//
//   bench_leaderboard [--benchmark_filter=Sqlite]
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <string>

#include "bench/filled_storage.h"
#include "wire/index.h"

namespace homerig {
namespace {

// Player i: code 1 000 000 + i, named, a profit drawn from few values (ties are common), reached
// at a time drawn too; every player's first friend is the next player.
constexpr const char* kFillSqlite = R"sql(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d)
INSERT INTO players (code, install, name, profit, profit_reached, created)
  SELECT 1000000 + i, 'i' || i, 'p' || i, abs(random() %% 100000) / 4.0, abs(random() %% 1000), 0 FROM n;
INSERT INTO friends (owner, friend) SELECT code, code + 1 FROM players;
)sql";

constexpr const char* kFillPostgres = R"sql(
INSERT INTO players (code, install, name, profit, profit_reached, created)
  SELECT 1000000 + i, 'i' || i, 'p' || i, floor(random() * 100000) / 4.0, floor(random() * 1000), 0
  FROM generate_series(0, %d - 1) AS i;
INSERT INTO friends (owner, friend) SELECT code, code + 1 FROM players;
)sql";

Storage* database(const std::string& backend, int players) {
  return bench::filled_database(backend, players, "lb", kFillSqlite, kFillPostgres);
}

enum class Read { Place, TopFive, DistanceToNext, FriendsPlace };

void run(benchmark::State& state, const std::string& backend, Read what) {
  const int players = static_cast<int>(state.range(0));
  Storage* storage = database(backend, players);
  if (storage == nullptr) {
    state.SkipWithError("no database");
    return;
  }
  std::mt19937 rng(1);
  std::int64_t sink = 0;
  for (auto _ : state) {
    const std::int32_t code = 1000000 + static_cast<std::int32_t>(rng() % index_of(players - 1));
    const auto error = storage->transact(TxMode::Read, [&](StorageTx& tx) {
      switch (what) {
        case Read::Place:
          sink += tx.place_of(code);
          break;
        case Read::TopFive:
          for (std::int64_t place = 1; place <= 5; ++place) sink += tx.at_place(place)->code;
          break;
        case Read::DistanceToNext: {
          const std::int64_t place = tx.place_of(code);
          if (place > 1) sink += static_cast<std::int64_t>(tx.at_place(place - 1)->profit);
          break;
        }
        case Read::FriendsPlace:
          sink += tx.place_of(*tx.friend_at(code, 0));
          break;
      }
      return true;
    });
    if (error) state.SkipWithError(error.message().c_str());
  }
  benchmark::DoNotOptimize(sink);
}

const int kRegistered = [] {
  const std::pair<const char*, Read> reads[] = {{"Place", Read::Place},
                                                {"TopFive", Read::TopFive},
                                                {"DistanceToNext", Read::DistanceToNext},
                                                {"FriendsPlace", Read::FriendsPlace}};
  const char* backends[] = {"Sqlite",
#ifdef HOMERIG_POSTGRES
                            "Postgres"
#endif
  };
  for (const char* backend : backends) {
    for (const auto& [name, what] : reads) {
      benchmark::RegisterBenchmark((std::string(backend) + "/" + name).c_str(),
                                   [backend = std::string(backend),
                                    what = what](benchmark::State& s) { run(s, backend, what); })
          ->Arg(10'000)
          ->Arg(100'000)
          ->Arg(1'000'000)
          ->Unit(benchmark::kMicrosecond);
    }
  }
  return 0;
}();

}  // namespace
}  // namespace homerig

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  homerig::bench::filled_databases().clear();
  return 0;
}
