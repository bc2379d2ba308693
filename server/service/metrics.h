#pragma once
// Counters of the game listener and the connections, written out in the Prometheus text format,
// with the build's version and the process's start time. Thread-safe.

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "service/request_series.h"

namespace homerig {

class Metrics {
 public:
  Metrics();

  void request_started() { in_flight_.fetch_add(1, std::memory_order_relaxed); }
  // path is the route's path, or "other" for an unknown one (so label values stay bounded).
  void request_finished(const std::string& path, int status, double seconds);
  void rate_limited() { rate_limited_.fetch_add(1, std::memory_order_relaxed); }
  void storage_error() { storage_errors_.fetch_add(1, std::memory_order_relaxed); }

  // The connections of both listeners.
  void connection_opened() { connections_open_.fetch_add(1, std::memory_order_relaxed); }
  void connection_closed() { connections_open_.fetch_sub(1, std::memory_order_relaxed); }
  // An idle connection closed to make room for a new one.
  void connection_shed() { connections_shed_.fetch_add(1, std::memory_order_relaxed); }
  // A new connection closed at once: the cap was reached and no connection was idle.
  void connection_refused() { connections_refused_.fetch_add(1, std::memory_order_relaxed); }
  void accept_failed() { accept_errors_.fetch_add(1, std::memory_order_relaxed); }

  std::string prometheus_text() const;

  // The counters as they stand, for the console.
  struct Snapshot {
    double start_time = 0;  // unix seconds
    std::int64_t in_flight = 0;
    std::int64_t connections_open = 0;
    std::uint64_t requests = 0;
    std::uint64_t rate_limited = 0;
    std::uint64_t storage_errors = 0;
  };
  Snapshot snapshot() const;
  // The game listener's requests of the last hour, slot by slot, as of `now` (unix seconds).
  std::vector<RequestSeries::Point> last_hour(double now) const {
    return RequestSeries::last_hour(series_, now);
  }

 private:
  static constexpr std::array<double, 10> kBuckets = {0.0005, 0.001, 0.0025, 0.005, 0.01,
                                                      0.025,  0.05,  0.1,    0.5,   1.0};
  const double start_time_;  // unix seconds
  std::atomic<std::int64_t> in_flight_{0};
  std::atomic<std::uint64_t> rate_limited_{0};
  std::atomic<std::uint64_t> storage_errors_{0};
  std::atomic<std::int64_t> connections_open_{0};
  std::atomic<std::uint64_t> connections_shed_{0};
  std::atomic<std::uint64_t> connections_refused_{0};
  std::atomic<std::uint64_t> accept_errors_{0};
  // The request counts, kept apart per thread (each thread writes its own shard, under a lock
  // nobody else wants while it does) and added up when they are read.
  struct Shard {
    mutable std::mutex mutex;
    std::map<std::string, std::map<int, std::uint64_t>, std::less<>> requests;  // path, status
    std::array<std::uint64_t, kBuckets.size() + 1> histogram{};
    double duration_sum = 0;
    std::uint64_t duration_count = 0;
  };
  static constexpr std::size_t kShards = 16;
  Shard& own_shard();
  std::array<Shard, kShards> shards_;
  // The last hour's slots, kept apart per shard as the counts are, and added up when read.
  std::array<RequestSeries, kShards> series_;
  std::atomic<std::size_t> next_shard_{0};
};

}  // namespace homerig
