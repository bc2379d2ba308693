#include "service/metrics.h"

#include <cstdio>

namespace homerig {

void Metrics::request_finished(const std::string& path, int status, double seconds) {
  in_flight_.fetch_sub(1, std::memory_order_relaxed);
  std::lock_guard lock(mutex_);
  ++requests_[{path, status}];
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  ++histogram_[bucket];
  duration_sum_ += seconds;
  ++duration_count_;
}

std::string Metrics::prometheus_text() const {
  std::string out;
  char line[256];
  out += "# HELP homerig_requests_total Requests answered by the game listener.\n";
  out += "# TYPE homerig_requests_total counter\n";
  std::lock_guard lock(mutex_);
  for (const auto& [key, count] : requests_) {
    std::snprintf(line, sizeof line, "homerig_requests_total{path=\"%s\",status=\"%d\"} %llu\n",
                  key.first.c_str(), key.second, static_cast<unsigned long long>(count));
    out += line;
  }
  out += "# HELP homerig_request_duration_seconds Time from request read to reply.\n";
  out += "# TYPE homerig_request_duration_seconds histogram\n";
  std::uint64_t cumulative = 0;
  for (std::size_t i = 0; i < kBuckets.size(); ++i) {
    cumulative += histogram_[i];
    std::snprintf(line, sizeof line, "homerig_request_duration_seconds_bucket{le=\"%g\"} %llu\n",
                  kBuckets[i], static_cast<unsigned long long>(cumulative));
    out += line;
  }
  std::snprintf(line, sizeof line,
                "homerig_request_duration_seconds_bucket{le=\"+Inf\"} %llu\n"
                "homerig_request_duration_seconds_sum %.6f\n"
                "homerig_request_duration_seconds_count %llu\n",
                static_cast<unsigned long long>(duration_count_), duration_sum_,
                static_cast<unsigned long long>(duration_count_));
  out += line;
  std::snprintf(line, sizeof line,
                "# TYPE homerig_requests_in_flight gauge\nhomerig_requests_in_flight %lld\n"
                "# TYPE homerig_rate_limited_total counter\nhomerig_rate_limited_total %llu\n"
                "# TYPE homerig_storage_errors_total counter\nhomerig_storage_errors_total %llu\n",
                static_cast<long long>(in_flight_.load()),
                static_cast<unsigned long long>(rate_limited_.load()),
                static_cast<unsigned long long>(storage_errors_.load()));
  out += line;
  return out;
}

}  // namespace homerig
