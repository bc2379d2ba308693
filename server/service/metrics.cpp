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

double unix_seconds() {
  return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

Metrics::Metrics() : start_time_(unix_seconds()) {}

void Metrics::request_finished(const std::string& path, int status, double seconds) {
  in_flight_.fetch_sub(1, std::memory_order_relaxed);
  series_.record(unix_seconds(), status, seconds);
  std::lock_guard lock(mutex_);
  ++requests_[{path, status}];
  std::size_t bucket = 0;
  while (bucket < kBuckets.size() && seconds > kBuckets[bucket]) ++bucket;
  ++histogram_[bucket];
  duration_sum_ += seconds;
  ++duration_count_;
}

Metrics::Snapshot Metrics::snapshot() const {
  Snapshot s;
  s.start_time = start_time_;
  s.in_flight = in_flight_.load();
  s.connections_open = connections_open_.load();
  s.rate_limited = rate_limited_.load();
  s.storage_errors = storage_errors_.load();
  std::lock_guard lock(mutex_);
  s.requests = duration_count_;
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

  family(out, "homerig_requests_total", "counter", "Requests answered by the game listener.");
  {
    std::lock_guard lock(mutex_);
    for (const auto& [key, count] : requests_) {
      std::snprintf(line, sizeof line, "homerig_requests_total{path=\"%s\",status=\"%d\"} %llu\n",
                    key.first.c_str(), key.second, static_cast<unsigned long long>(count));
      out += line;
    }
    family(out, "homerig_request_duration_seconds", "histogram",
           "Time from request read to reply.");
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
  }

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
