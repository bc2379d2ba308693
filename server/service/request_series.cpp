/*
 * Keeps per-slot request counts in a ring and turns them into an hour of chart points. record()
 * finds the slot from the time, clears it if it still holds an older number, and then adds to its
 * atomics; last_hour() walks the slot numbers up to now and takes only slots that hold exactly the
 * number wanted, so leftovers from an earlier round are not shown.
 */
#include "service/request_series.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace homerig {

RequestSeries::RequestSeries() = default;

// Four buckets double the time: bucket 0 ends at 20 µs, bucket 4 at 40 µs, and bucket 78, the last
// finite one, at about 14.8 s.
double RequestSeries::bucket_edge(std::size_t i) {
  if (i + 1 >= kBuckets) return std::numeric_limits<double>::infinity();
  return kFirstEdge * std::exp2(static_cast<double>(i) / 4.0);
}

void RequestSeries::record(double now, int status, double seconds) {
  const auto number = static_cast<std::int64_t>(std::floor(now / kSlotSeconds));
  if (number < 0) return;
  // For example, now = 1234567 gives number 123456 and ring place 336.
  Slot& slot = slots_[static_cast<std::size_t>(number) % kSlots];
  if (slot.number.load(std::memory_order_acquire) != number) {
    std::lock_guard lock(restart_);
    // Read again under the lock, since another thread may have restarted the slot in the meantime;
    // clearing it twice would lose that thread's counts.
    const std::int64_t held = slot.number.load(std::memory_order_relaxed);
    if (held > number) return;  // a request that finished an hour late
    if (held != number) {
      slot.requests.store(0, std::memory_order_relaxed);
      slot.errors.store(0, std::memory_order_relaxed);
      slot.refused.store(0, std::memory_order_relaxed);
      for (auto& b : slot.latency) b.store(0, std::memory_order_relaxed);
      // Stored last and with release, so that a thread that sees the new number with acquire also
      // sees the cleared counts.
      slot.number.store(number, std::memory_order_release);
    }
  }
  slot.requests.fetch_add(1, std::memory_order_relaxed);
  if (status >= 500) {
    slot.errors.fetch_add(1, std::memory_order_relaxed);
  } else if (status >= 400) {
    slot.refused.fetch_add(1, std::memory_order_relaxed);
  }
  std::size_t bucket = 0;
  // Zero and negative times stay in bucket 0 and never reach the logarithm. 30 µs gives 4 *
  // log2(1.5) = 2.34, rounded up to bucket 3, which ends at about 33.6 µs.
  if (seconds > kFirstEdge) {
    const double steps = std::ceil(4.0 * std::log2(seconds / kFirstEdge));
    bucket =
        steps >= static_cast<double>(kBuckets - 1) ? kBuckets - 1 : static_cast<std::size_t>(steps);
    // The edges are powers of two apart in steps of a quarter: correct a rounding that put the
    // time just past its bucket's edge.
    while (bucket > 0 && seconds <= bucket_edge(bucket - 1)) --bucket;
    while (bucket + 1 < kBuckets && seconds > bucket_edge(bucket)) ++bucket;
  }
  slot.latency[bucket].fetch_add(1, std::memory_order_relaxed);
}

std::vector<RequestSeries::Point> RequestSeries::last_hour(std::span<const RequestSeries> parts,
                                                           double now) {
  const auto newest = static_cast<std::int64_t>(std::floor(now / kSlotSeconds));
  std::vector<Point> points;
  points.reserve(kSlots);
  for (std::int64_t number = newest - static_cast<std::int64_t>(kSlots) + 1; number <= newest;
       ++number) {
    Point p;
    p.start = number * kSlotSeconds;
    std::array<std::uint64_t, kBuckets> counts{};
    std::uint64_t total = 0;
    for (const RequestSeries& part : parts) {
      // Slot numbers before the epoch have no place in the ring, and -1 would match slots that
      // hold nothing. The point is still added, with zeros, so the result has kSlots points.
      if (number < 0) break;
      const Slot& slot = part.slots_[static_cast<std::size_t>(number) % kSlots];
      if (slot.number.load(std::memory_order_acquire) != number) continue;
      p.requests += slot.requests.load(std::memory_order_relaxed);
      p.errors += slot.errors.load(std::memory_order_relaxed);
      p.refused += slot.refused.load(std::memory_order_relaxed);
      for (std::size_t i = 0; i < kBuckets; ++i) {
        const std::uint64_t n = slot.latency[i].load(std::memory_order_relaxed);
        counts[i] += n;
        total += n;
      }
    }
    // The smallest bucket with at least 99 % of the requests at or below it.
    std::uint64_t below = 0;
    for (std::size_t i = 0; i < kBuckets && total > 0; ++i) {
      below += counts[i];
      // Whole numbers avoid rounding: of 200 requests, 198 must be at or below the bucket.
      if (below * 100 >= total * 99) {
        // Past the last edge there is none to name: the last one stands for "at least".
        p.p99_seconds = bucket_edge(std::min(i, kBuckets - 2));
        break;
      }
    }
    points.push_back(p);
  }
  return points;
}

}  // namespace homerig
