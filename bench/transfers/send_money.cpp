// "/Send_money.php" as the server runs it (the route's one write transaction on a SQLite file),
// with 0, 5 000 and 50 000 transfers waiting for the receiver. Its check of what the receiver can
// still take in must not grow with them. The waiting transfers are made by one SQL statement;
// each benchmark sends 200 more of its own.
//
//   bench_transfers
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "open_storage.h"
#include "service/router.h"
#include "wire/form_codec.h"

namespace homerig {
namespace {

const std::filesystem::path kScratch = [] {
  auto d = std::filesystem::temp_directory_path() /
           ("homerig-bench-transfers-" + std::to_string(::getpid()));
  std::filesystem::create_directories(d);
  return d;
}();

HandlerReply ask(const Router& router, Storage& storage, const std::string& path,
                 const std::string& body, const std::string& install) {
  return dispatch(*router.find(path), *decode_form(body),
                  RequestContext{install, "127.0.0.1", 1'700'000'000}, storage);
}

void BM_SendMoney(benchmark::State& state) {
  const auto waiting = static_cast<int>(state.range(0));
  const auto path = kScratch / ("waiting-" + std::to_string(waiting) + ".db");
  std::string error;
  auto storage = open_storage("sqlite:" + path.string(), error);
  if (!storage) {
    state.SkipWithError(error.c_str());
    return;
  }
  const Router router;
  ask(router, *storage, "/CheckEm.php", "code=1000001", "s");
  ask(router, *storage, "/CheckEm.php", "code=1000002", "r");
  ask(router, *storage, "/Get_Money_Bit.php", "code=1000001&balance=2000000000&bitcoin=1", "s");
  storage->transact(TxMode::Write, [](StorageTx& tx) {
    tx.add_friends(1000001, 1000002);
    return true;
  });
  // The waiting transfers, and (where the schema keeps it) their sum.
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  char sql[512];
  std::snprintf(sql, sizeof sql,
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %d) "
                "INSERT INTO transfers (sender, receiver, amount, created, number) "
                "SELECT 1000001, 1000002, 1, 0, i FROM n WHERE %d > 0",
                waiting, waiting);
  sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "INSERT INTO waiting_dollars (receiver, dollars) SELECT receiver, SUM(amount) "
               "FROM transfers WHERE delivered = 0 GROUP BY receiver",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  for (auto _ : state) {
    const auto reply = ask(router, *storage, "/Send_money.php", "code=1000002&dollars=1", "s");
    if (reply.status != 200) {
      state.SkipWithError(reply.body.c_str());
      break;
    }
  }
}
BENCHMARK(BM_SendMoney)
    ->Arg(0)
    ->Arg(5'000)
    ->Arg(50'000)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace homerig

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(homerig::kScratch, ec);
  return 0;
}
