#pragma once
// The game listener's requests over the last hour, at a fixed resolution, for the console's
// charts: per slot of ten seconds, the requests answered, those answered with a server error
// (5xx) or a refusal (4xx), and the time they took as a histogram from which a slot's p99 is read.
// Fixed memory (a ring of slots); recording takes no lock but when a slot starts anew. Thread-safe.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace homerig {

class RequestSeries {
 public:
  static constexpr std::int64_t kSlotSeconds = 10;
  static constexpr std::size_t kSlots = 360;  // one hour
  // Latency buckets: bucket i holds times up to kFirstEdge * 2^(i/4); the last one the rest.
  static constexpr std::size_t kBuckets = 80;
  static constexpr double kFirstEdge = 20e-6;

  RequestSeries();

  // One request answered at `now` (unix seconds) with `status` after `seconds`. A request of a
  // slot already overwritten by a newer one is dropped.
  void record(double now, int status, double seconds);

  struct Point {
    std::int64_t start = 0;  // unix seconds the slot began
    std::uint64_t requests = 0;
    std::uint64_t errors = 0;   // status 500 and above
    std::uint64_t refused = 0;  // status 400 to 499
    // The upper edge of the bucket holding the 99th percentile (of the last finite bucket for
    // slower ones); 0 when the slot had no request.
    double p99_seconds = 0;
  };
  // The kSlots slots that end with the one holding `now`, oldest first.
  std::vector<Point> last_hour(double now) const { return last_hour({this, 1}, now); }
  // The same of several series (one per thread, say), added up slot by slot: a slot's p99 is
  // read from the histograms added together.
  static std::vector<Point> last_hour(std::span<const RequestSeries> parts, double now);

  // The upper edge of latency bucket i (infinity for the last).
  static double bucket_edge(std::size_t i);

 private:
  struct Slot {
    std::atomic<std::int64_t> number{-1};  // now / kSlotSeconds of the slot held; -1: none
    std::atomic<std::uint64_t> requests{0};
    std::atomic<std::uint64_t> errors{0};
    std::atomic<std::uint64_t> refused{0};
    std::array<std::atomic<std::uint32_t>, kBuckets> latency{};
  };
  std::array<Slot, kSlots> slots_;
  std::mutex restart_;  // taken only to start a slot anew
};

}  // namespace homerig
