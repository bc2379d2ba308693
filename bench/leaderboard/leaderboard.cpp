// The leaderboard's four reads, each as the server runs it (one read transaction through the
// storage interface), at 10 000, 100 000 and 1 000 000 named players: a player's place, the rows
// at places 1 to 5, the distance to the next place up, and a friend's place. Each database is
// filled once by one SQL statement and then opened as the server opens it, which loads the
// index of places.
//
//   bench_leaderboard [--benchmark_filter=Sqlite]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "open_storage.h"
#include "wire/index.h"
#ifdef HOMERIG_POSTGRES
#include <pqxx/nontransaction>

#include "throwaway_postgres.h"
#endif

namespace homerig {
extern std::map<std::pair<std::string, int>, std::unique_ptr<Storage>> filled;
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

std::string fill_sql(const char* pattern, int players) {
  char sql[1024];
  std::snprintf(sql, sizeof sql, pattern, players);
  return sql;
}

// Made before `cleanup` and so destroyed after it: the folder's name outlives its removal.
const std::filesystem::path kScratch = [] {
  auto d =
      std::filesystem::temp_directory_path() / ("homerig-bench-lb-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}();

const std::filesystem::path& scratch() { return kScratch; }

struct Cleanup {
  ~Cleanup() {
    std::error_code ec;
    std::filesystem::remove_all(kScratch, ec);
  }
} cleanup;

std::unique_ptr<Storage> filled_sqlite(int players) {
  const std::string path = (scratch() / ("lb-" + std::to_string(players) + ".db")).string();
  std::string error;
  open_storage("sqlite:" + path, error, IfMissing::Create).reset();  // the schema
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  if (sqlite3_exec(db, fill_sql(kFillSqlite, players).c_str(), nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    std::fprintf(stderr, "fill: %s\n", sqlite3_errmsg(db));
  }
  sqlite3_close(db);
  auto storage = open_storage("sqlite:" + path, error, IfMissing::Refuse);
  if (!storage) std::fprintf(stderr, "%s\n", error.c_str());
  return storage;
}

#ifdef HOMERIG_POSTGRES
std::unique_ptr<Storage> filled_postgres(int players) {
  std::string error;
  auto* server = ThrowawayPostgres::get(error);
  if (server == nullptr) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return nullptr;
  }
  const std::string url = server->fresh_database(error);
  open_storage(url, error).reset();  // the schema
  {
    pqxx::connection c(url);
    pqxx::nontransaction tx(c);
    tx.exec(fill_sql(kFillPostgres, players));
    tx.exec("ANALYZE");
  }
  auto storage = open_storage(url, error);
  if (!storage) std::fprintf(stderr, "%s\n", error.c_str());
  return storage;
}
#endif

// One filled database per backend and size, kept for every benchmark on it; closed by main()
// before the PostgreSQL server stops.
}  // namespace
std::map<std::pair<std::string, int>, std::unique_ptr<Storage>> filled;
namespace {

Storage* database(const std::string& backend, int players) {
  auto& slot = filled[{backend, players}];
  if (!slot) {
#ifdef HOMERIG_POSTGRES
    slot = backend == "Postgres" ? filled_postgres(players) : filled_sqlite(players);
#else
    slot = filled_sqlite(players);
#endif
  }
  return slot.get();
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
  homerig::filled.clear();
  return 0;
}
