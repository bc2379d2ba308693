// The operator console's reads at 10 000, 100 000 and 1 000 000 players: the economy's whole
// reading (every player and four of its mirrored values, in pieces of 5 000), which the console
// runs in the background, and one page view of each kind once the figures are kept. Each
// database is filled once by SQL: every player named, with a tier, dollars, bitcoin, a streak and
// twenty other mirrored values (about as many as the game keeps), a company for one in ten, and
// a transfer an hour for one in a hundred over two days.
//
//   bench_console [--benchmark_filter=Sqlite]
#include "console/economy.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/filled_storage.h"
#include "console/console_service.h"

namespace homerig {
namespace {

// The fills below write this same number out as 1700000000, so the two must change together.
// Players are created up to ten days (864 000 s) before it and last seen up to two days (172 800
// s) before it, and it is also the time handed to the code under test.
constexpr std::int64_t kNow = 1'700'000'000;

// fill_sql passes this through snprintf: the %d becomes the number of players and each %% a single
// %. The recursion stops at i + 1 < N, so N players get codes 1 000 000 to 1 000 000 + N - 1. The
// remainder is taken inside abs(), because SQLite's random() is signed and its abs() fails on the
// smallest 64-bit integer. Players go in first, since the other statements select from them.
constexpr const char* kFillSqlite = R"sql(
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %d)
INSERT INTO players (code, install, name, profit, profit_reached, created, seen)
  SELECT 1000000 + i, 'i' || i, 'p' || i, abs(random() %% 100000) / 4.0, 0,
         1700000000 - abs(random() %% 864000), 1700000000 - abs(random() %% 172800) FROM n;
INSERT INTO mirror (code, key, value) SELECT code, 'pc', abs(random() %% 21) FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'balancedollars', abs(random() %% 10000000) FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'balance', abs(random() %% 1000000) / 100.0 FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'times', abs(random() %% 30) FROM players;
WITH RECURSIVE k(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM k WHERE j < 19)
INSERT INTO mirror (code, key, value) SELECT code, 'other' || j, '12345' FROM players, k;
UPDATE players SET company = 'c' || code WHERE code %% 10 = 0;
INSERT INTO companies (code, founded, capital)
  SELECT code, 0, abs(random() %% 1000000) FROM players WHERE code %% 10 = 0;
INSERT INTO transfers (sender, receiver, amount, created, number)
  SELECT code, code + 1, 100, 1700000000 - abs(random() %% 172800), 1 FROM players WHERE code %% 100 = 0;
)sql";

// The same rows made with PostgreSQL's functions. generate_series includes both ends, hence %d - 1
// here and 0 to 19 for the twenty other values. random() stays below 1, so floor(random() * 21)
// gives tiers 0 to 20.
constexpr const char* kFillPostgres = R"sql(
INSERT INTO players (code, install, name, profit, profit_reached, created, seen)
  SELECT 1000000 + i, 'i' || i, 'p' || i, floor(random() * 100000) / 4.0, 0,
         1700000000 - floor(random() * 864000), 1700000000 - floor(random() * 172800)
  FROM generate_series(0, %d - 1) AS i;
INSERT INTO mirror (code, key, value) SELECT code, 'pc', floor(random() * 21)::text FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'balancedollars', floor(random() * 10000000)::text FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'balance', (floor(random() * 1000000) / 100.0)::text FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'times', floor(random() * 30)::text FROM players;
INSERT INTO mirror (code, key, value) SELECT code, 'other' || j, '12345' FROM players, generate_series(0, 19) AS j;
UPDATE players SET company = 'c' || code WHERE code %% 10 = 0;
INSERT INTO companies (code, founded, capital)
  SELECT code, 0, floor(random() * 1000000) FROM players WHERE code %% 10 = 0;
INSERT INTO transfers (sender, receiver, amount, created, number)
  SELECT code, code + 1, 100, 1700000000 - floor(random() * 172800), 1 FROM players WHERE code %% 100 = 0;
)sql";

// Filled on the first call for a backend and size; later benchmarks get the same open database,
// with whatever an earlier one wrote to it. "console" begins the SQLite file's name, as in
// console-10000.db.
Storage* database(const std::string& backend, int players) {
  return bench::filled_database(backend, players, "console", kFillSqlite, kFillPostgres);
}

void whole_reading(benchmark::State& state, const std::string& backend) {
  const int players = static_cast<int>(state.range(0));
  Storage* storage = database(backend, players);
  // Filling happens before the timed loop, so its seconds are not measured.
  if (storage == nullptr) return state.SkipWithError("no database");
  for (auto _ : state) {
    // New figures for each iteration, so that no reading adds to the one before.
    EconomyFigures figures;
    if (const auto error = compute_economy(*storage, kNow, figures)) {
      return state.SkipWithError(error.message().c_str());
    }
    // A reading that missed players would look fast for the wrong reason, so a wrong count fails
    // the benchmark.
    if (figures.players != players) return state.SkipWithError("players missed");
  }
  // The library multiplies this by the iterations and divides by the measured time: 3 readings of
  // 10 000 players in 0.5 s show as 60 000 players/s.
  state.counters["players/s"] = benchmark::Counter(static_cast<double>(players),
                                                   benchmark::Counter::kIsIterationInvariantRate);
}

// One GET of the console's JSON endpoints, signed in, with the economy's figures kept.
void page_view(benchmark::State& state, const std::string& backend, const std::string& target) {
  const int players = static_cast<int>(state.range(0));
  Storage* storage = database(backend, players);
  if (storage == nullptr) return state.SkipWithError("no database");
  Metrics metrics;
  // Must match the token in the sign-in body below.
  AdminToken token("t");
  ConsoleSetup setup;
  setup.files_dir = bench::scratch().string();
  // An hour outlasts the timed loop, so the figures awaited below should not fall due again during
  // it.
  setup.economy_age = std::chrono::seconds(3600);
  ConsoleService console(*storage, metrics, token, nullptr, setup);
  // The console's clock stands at the fill's time; by the real clock every player would have been
  // last seen long ago.
  console.unix_now = [] { return kNow; };
  HttpIn in;
  in.method = "POST";
  in.target = "/console/api/session";
  in.body = "token=t";
  in.peer = "127.0.0.1";
  const HttpOut signed_in = console.handle(in);
  for (const auto& [name, value] : signed_in.headers) {
    // Keeps only the name=value pair: "a=b; Path=/" becomes "a=b". Without a semicolon find gives
    // npos and the whole value is kept.
    if (name == "Set-Cookie") in.cookie = value.substr(0, value.find(';'));
  }
  in.method = "GET";
  // The same request object serves for the sign-in and the views, so the form body must go before
  // the GETs.
  in.body.clear();
  in.target = "/console/api/economy";
  // The figures first, so that what is timed is the page view alone.
  while (console.handle(in).body.find("\"figures\":null") != std::string::npos) {
    // The figures are computed in the background, so this asks again every 20 ms. The test is for
    // that exact text: a reply without it ends the wait.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  in.target = target;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const HttpOut out = console.handle(in);
    // An error page may be quicker than a real one, so the first one ends the benchmark with its
    // body as the message.
    if (out.status != 200) return state.SkipWithError(out.body.c_str());
    bytes += out.body.size();
  }
  benchmark::DoNotOptimize(bytes);
}

// Initialising this constant registers the benchmarks before main() runs. No database is touched
// here; each is filled when a selected benchmark first needs it.
const int kRegistered = [] {
  const char* backends[] = {"Sqlite",
#ifdef HOMERIG_POSTGRES
                            "Postgres"
#endif
  };
  // Player 1001234 is i = 1234 and exists at both sizes below. The name p12345 exists only at 1
  // 000 000, since 10 000 players end at p9999.
  const std::pair<const char*, const char*> views[] = {
      {"Economy", "/console/api/economy"},         {"Overview", "/console/api/overview"},
      {"Search", "/console/api/players?q=p12345"}, {"Player", "/console/api/players/1001234"},
      {"Leaderboard", "/console/api/leaderboard"},
  };
  for (const char* backend : backends) {
    // The count is fixed at three because one reading covers every player; otherwise the library
    // would choose how often to repeat it.
    benchmark::RegisterBenchmark(
        (std::string(backend) + "/WholeReading").c_str(),
        [b = std::string(backend)](benchmark::State& s) { whole_reading(s, b); })
        ->Arg(10'000)
        ->Arg(100'000)
        ->Arg(1'000'000)
        ->Iterations(3)
        ->Unit(benchmark::kMillisecond);
    for (const auto& [name, target] : views) {
      // The lambda holds its own copies of the strings, as it runs long after this loop and its
      // arrays are gone.
      benchmark::RegisterBenchmark((std::string(backend) + "/PageView/" + name).c_str(),
                                   [b = std::string(backend), t = std::string(target)](
                                       benchmark::State& s) { page_view(s, b, t); })
          ->Arg(10'000)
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
  // Benchmarks hold plain pointers into this map, so it is cleared only after they have all run.
  homerig::bench::filled_databases().clear();
  return 0;
}
