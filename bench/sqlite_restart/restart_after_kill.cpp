// The open after a kill, as a server restarted by its service manager meets it: a child process
// opens the database, commits `transactions` write transactions (each rewrites one of 50 players'
// mirror values of 12 kB, a few pages) and kills itself; each iteration then opens a copy of what
// it left (the database and its WAL), which reads the WAL back before it answers. The figure must
// not grow with the transactions: the WAL a running server leaves behind is bounded.
//
//   bench_sqlite_restart [--benchmark_filter=...]
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "storage/sqlite/sqlite_storage.h"

namespace homerig {
namespace {

namespace fs = std::filesystem;

const fs::path kScratch = [] {
  auto d = fs::temp_directory_path() / ("homerig-bench-restart-" + std::to_string(::getpid()));
  fs::create_directories(d);
  return d;
}();

// The files a server killed after `transactions` commits leaves; false when the child failed.
bool killed_after(const fs::path& db, int transactions) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::string error;
    auto storage = SqliteStorage::open(db.string(), error);
    if (!storage) ::_exit(1);
    for (int i = 0; i < transactions; ++i) {
      const std::string value(std::size_t{12} * 1024, static_cast<char>('a' + i % 26));
      const auto failed = storage->transact(TxMode::Write, [&](StorageTx& tx) {
        tx.set_mirror(1000000 + i % 50, "balancedollars", value);
        return true;
      });
      if (failed) ::_exit(1);
    }
    ::raise(SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

void BM_OpenAfterKill(benchmark::State& state) {
  const int transactions = static_cast<int>(state.range(0));
  const fs::path left = kScratch / ("killed-" + std::to_string(transactions) + ".db");
  if (!killed_after(left, transactions)) {
    state.SkipWithError("the writing child failed");
    return;
  }
  const fs::path wal = left.string() + "-wal";
  std::error_code ec;
  state.counters["wal_MB"] = static_cast<double>(fs::file_size(wal, ec)) / (1024.0 * 1024.0);
  const fs::path copy = kScratch / "opened.db";
  for (auto _ : state) {
    state.PauseTiming();
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(copy.string() + suffix, ec);
    fs::copy_file(left, copy);
    fs::copy_file(wal, copy.string() + "-wal");
    state.ResumeTiming();
    std::string error;
    auto storage = SqliteStorage::open(copy.string(), error, false);
    if (!storage) {
      state.SkipWithError(error.c_str());
      break;
    }
    state.PauseTiming();
    storage.reset();  // its clean close checkpoints the copy: not part of the figure
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenAfterKill)->Arg(2'000)->Arg(20'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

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
