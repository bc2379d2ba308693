/*
 * Counts requests and connections and writes the totals out as Prometheus text. A finished request
 * is booked in the shard its thread drew, under that shard's lock, and in the RequestSeries of the
 * same index; readers go over the shards one after another, lock each for a moment and add them
 * up. The counters outside the shards are atomics and need no lock. A reading is therefore not one
 * instant: a request that finishes meanwhile may show in one figure and not yet in another.
 */
#include "service/metrics.h"

#include <chrono>
#include <cstdio>

namespace homerig {
namespace {

// The HELP and TYPE lines that open a family; every family has both.
void family(std::string& out, const char* name, const char* type, const char* help) {
  out += "# HELP ";
  out += name;
  out += ' ';
  out += help;
  out += "\n# TYPE ";
  out += name;
  out += ' ';
  out += type;
  out += '\n';
}

template <typename T>
void sample(std::string& out, const char* name, T value) {
  out += name;
  out += ' ';
  out += std::to_string(value);
  out += '\n';
}

// The wall clock, not a steady one: the start time is exported as Unix time, and the slots of
// RequestSeries are numbered from the same epoch.
double unix_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Metrics::Metrics() : start_time_(unix_seconds()) {}

Metrics::Shard& Metrics::own_shard() {
  // A thread keeps the shard it drew first, for every Metrics (a process has one).
  thread_local const std::size_t drawn = next_shard_.fetch_add(1, std::memory_order_relaxed);
  // With more than kShards threads the shards are shared: the 17th thread draws 16 and lands on
  // shard 0 again. That is why even a thread's own shard has to be locked.
  return shards_[drawn % kShards];
}

void Metrics::request_finished(const std::string& path, int status, double seconds) {
  // Undoes the one added by request_started(), so the two must be called in pairs or the gauge
  // drifts.
  in_flight_.fetch_sub(1, std::memory_order_relaxed);
  Shard& shard = own_shard();
  // The shard's position in shards_ picks the series, so threads that share a shard also share a
  // series. record() does its own synchronising and runs before the shard is locked.
  series_[static_cast<std::size_t>(&shard - shards_.data())].record(unix_seconds(), status,
                                                                    seconds);
  // Finds the first edge not below the time: 0.003 s passes 0.0005, 0.001 and 0.0025 and stops at
  // index 3 (0.005). A time above 1.0 s ends at index 10, the extra place of the histogram.
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  std::lock_guard lock(shard.mutex);
  auto it = shard.requests.find(path);
  if (it == shard.requests.end())
    it = shard.requests.emplace(path, std::map<int, std::uint64_t>{}).first;
  ++it->second[status];
  ++shard.histogram[bucket];
  shard.duration_sum += seconds;
  ++shard.duration_count;
}

Metrics::Snapshot Metrics::snapshot() const {
  Snapshot s;
  s.start_time = start_time_;
  s.in_flight = in_flight_.load();
  s.connections_open = connections_open_.load();
  s.rate_limited = rate_limited_.load();
  s.storage_errors = storage_errors_.load();
  for (const Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    // duration_count grows by one per finished request, so it gives the total without a walk
    // through the maps.
    s.requests += shard.duration_count;
  }
  return s;
}

std::string Metrics::prometheus_text() const {
  std::string out;
  char line[256];
  family(out, "homerig_build_info", "gauge", "The version of this homerig-server, as a label.");
  out += "homerig_build_info{version=\"" HOMERIG_VERSION "\"} 1\n";
  family(out, "process_start_time_seconds", "gauge",
         "Start time of the process since the Unix epoch, in seconds.");
  std::snprintf(line, sizeof line, "process_start_time_seconds %.3f\n", start_time_);
  out += line;

  // Ordered by path and then status, so the lines keep the same order from one scrape to the next.
  std::map<std::pair<std::string, int>, std::uint64_t> requests;
  std::array<std::uint64_t, kBuckets.size() + 1> histogram{};
  double duration_sum = 0;
  std::uint64_t duration_count = 0;
  for (const Shard& shard : shards_) {
    std::lock_guard lock(shard.mutex);
    for (const auto& [path, counts] : shard.requests) {
      for (const auto& [status, count] : counts) requests[{path, status}] += count;
    }
    for (std::size_t i = 0; i < histogram.size(); ++i) histogram[i] += shard.histogram[i];
    duration_sum += shard.duration_sum;
    duration_count += shard.duration_count;
  }
  family(out, "homerig_requests_total", "counter", "Requests answered by the game listener.");
  for (const auto& [key, count] : requests) {
    std::snprintf(line, sizeof line, "homerig_requests_total{path=\"%s\",status=\"%d\"} %llu\n",
                  key.first.c_str(), key.second, static_cast<unsigned long long>(count));
    out += line;
  }
  family(out, "homerig_request_duration_seconds", "histogram", "Time from request read to reply.");
  // The shards count each request in one bucket only, while Prometheus wants each "le" bucket to
  // include the smaller ones: counts of 3, 2 and 0 are written as 3, 5 and 5.
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += histogram[i];
    std::snprintf(line, sizeof line, "homerig_request_duration_seconds_bucket{le=\"%g\"} %llu\n",
                  kBuckets[i], static_cast<unsigned long long>(cumulative));
    out += line;
  }
  // The +Inf bucket must equal the count. It does, because a histogram place and duration_count
  // are raised under the same lock and read under it too.
  std::snprintf(line, sizeof line,
                "homerig_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n"
                "homerig_request_duration_seconds_sum %.6f\n"
                "homerig_request_duration_seconds_count %llu\n",
                static_cast<unsigned long long>(duration_count), duration_sum,
                static_cast<unsigned long long>(duration_count));
  out += line;

  family(out, "homerig_requests_in_flight", "gauge", "Game requests being answered now.");
  sample(out, "homerig_requests_in_flight", in_flight_.load());
  family(out, "homerig_rate_limited_total", "counter",
         "Game requests refused with 429 by the rate limits.");
  sample(out, "homerig_rate_limited_total", rate_limited_.load());
  family(out, "homerig_storage_errors_total", "counter",
         "Game requests answered 500 because the database failed.");
  sample(out, "homerig_storage_errors_total", storage_errors_.load());

  family(out, "homerig_connections_open", "gauge", "Connections open on both listeners.");
  sample(out, "homerig_connections_open", connections_open_.load());
  family(out, "homerig_connections_shed_total", "counter",
         "Idle connections closed to make room for new ones.");
  sample(out, "homerig_connections_shed_total", connections_shed_.load());
  family(out, "homerig_connections_refused_total", "counter",
         "New connections closed at once: the connection cap was reached with none idle.");
  sample(out, "homerig_connections_refused_total", connections_refused_.load());
  family(out, "homerig_accept_errors_total", "counter",
         "Failed accepts, such as when the process is out of descriptors.");
  sample(out, "homerig_accept_errors_total", accept_errors_.load());
  return out;
}

}  // namespace homerig
